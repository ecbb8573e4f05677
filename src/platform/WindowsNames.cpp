#include "WindowsNames.h"

#include <QChar>

namespace WindowsNames {

// The one switch between the systems' rules.
#ifdef _WIN32
std::atomic<bool> detail::inForce{true};
#else
std::atomic<bool> detail::inForce{false};
#endif

namespace {

bool IsRefusedCharacter(char16_t u) {
    switch (u) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'/':
        case u'\\':
        case u'|':
        case u'?':
        case u'*':
            return true;
        default:
            return u < 0x20;
    }
}

char16_t AsciiUpper(char16_t u) {
    return u >= u'a' && u <= u'z' ? u - 32 : u;
}

bool IsDeviceDigit(char16_t u) {
    // Windows reads the Latin-1 superscripts ¹ ² ³ as digits of COM and LPT.
    return (u >= u'1' && u <= u'9') || u == u'\u00B9' || u == u'\u00B2' || u == u'\u00B3';
}

bool IsDeviceName(QStringView name) {
    // Windows looks at the name before its first dot, spaces at its end left out:
    // "nul.tar.gz" and "CON .txt" are the devices.
    QStringView base = name.left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    auto is = [&](QStringView device) {
        for (qsizetype i = 0; i < device.size(); ++i)
            if (AsciiUpper(base[i].unicode()) != device[i].unicode())
                return false;
        return true;
    };
    if (base.size() == 3)
        return is(u"CON") || is(u"PRN") || is(u"AUX") || is(u"NUL");
    if (base.size() == 4)
        return (is(u"COM") || is(u"LPT")) && IsDeviceDigit(base[3].unicode());
    return false;
}

}  // namespace

Refusal RefusalOf(QStringView name) {
    for (const QChar c : name)
        if (IsRefusedCharacter(c.unicode()))
            return Refusal::Character;
    if (IsDeviceName(name))
        return Refusal::DeviceName;
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return Refusal::TrailingDotOrSpace;
    return Refusal::None;
}

char16_t Upcase(char16_t unit) {
    if (unit == u'\u0131')
        return unit;  // Windows keeps the dotless i apart from I
    const char32_t upper = QChar::toUpper(char32_t(unit));
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}

}  // namespace WindowsNames
