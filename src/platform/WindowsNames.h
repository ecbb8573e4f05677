#pragma once

#include <QStringView>
#include <atomic>
#include <cstdint>

// Names as Windows takes them: the names it refuses, and how it compares
// letter case. Plain functions, built on every system so that tests anywhere
// can try them; whether the program judges names this way is InForce().
namespace WindowsNames {

enum class Refusal : std::uint8_t {
    None,
    DeviceName,          // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any extension
    TrailingDotOrSpace,  // Windows drops them, so the name would not be the one planned
    Character,           // < > : " / \ | ? * or a control character
};

Refusal RefusalOf(QStringView name);

// Windows' upper case of one UTF-16 unit: a one-to-one table, as a volume's
// $UpCase holds it, so "ß" is never "SS" and the dotless "ı" stays itself.
char16_t Upcase(char16_t unit);

namespace detail {
extern std::atomic<bool> inForce;
}

// Whether names are judged as Windows judges them: the refused ones are
// plan problems, and names meet without regard to case. On in the Windows
// build only.
inline bool InForce() {
    return detail::inForce.load(std::memory_order_relaxed);
}

// For tests: Windows' rules through the real marking on any system, for the
// guard's lifetime.
class RulesForTest {
  public:
    explicit RulesForTest(bool on) : m_was(InForce()) { detail::inForce = on; }
    ~RulesForTest() { detail::inForce = m_was; }
    RulesForTest(const RulesForTest&) = delete;
    RulesForTest& operator=(const RulesForTest&) = delete;

  private:
    bool m_was;
};

}  // namespace WindowsNames
