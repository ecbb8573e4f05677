#pragma once

#include <unicode/ucnv.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// An ICU converter that stops at the first byte or character it cannot map,
// where the default would put a substitute in and go on. It keeps state while
// it works: one for each thread.
class StrictConverter {
  public:
    explicit StrictConverter(const char* name);
    ~StrictConverter();
    StrictConverter(const StrictConverter&) = delete;
    StrictConverter& operator=(const StrictConverter&) = delete;

    std::optional<QString> Decode(const QByteArray& bytes) const;
    std::optional<QByteArray> Encode(const QString& text) const;

    // Each character of the bytes with how many bytes it took, in order;
    // false when some byte sequence is no character of the code page.
    bool ForEachCharacter(const QByteArray& bytes,
                          const std::function<void(char32_t, int)>& visit) const;

  private:
    UConverter* m_converter = nullptr;
};
