#include "NativePath.h"
#include "PathPieces.h"

// Windows names are UTF-16 units, and a QString holds them exactly as they
// are, unpaired surrogates too: the text is the name. The bytes, where the
// program wants bytes (the journal), are the units in generalized UTF-8
// (WTF-8): UTF-8 that also writes an unpaired surrogate as its three bytes,
// so that every name comes back unit for unit.

namespace {

bool IsUnpaired(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// Calls `visit` with the bytes of each code point of the text (a pair is
// one, an unpaired surrogate another); stops when `visit` says false.
template <typename Visit>
void ForEachCodePoint(QStringView text, Visit visit) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        char bytes[4];
        int count;
        if (c < 0x80) {
            bytes[0] = char(c), count = 1;
        } else if (c < 0x800) {
            bytes[0] = char(0xC0 | (c >> 6)), bytes[1] = char(0x80 | (c & 0x3F)), count = 2;
        } else if (c < 0x10000) {
            bytes[0] = char(0xE0 | (c >> 12)), bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = char(0x80 | (c & 0x3F)), count = 3;
        } else {
            bytes[0] = char(0xF0 | (c >> 18)), bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = char(0x80 | ((c >> 6) & 0x3F)), bytes[3] = char(0x80 | (c & 0x3F));
            count = 4;
        }
        if (!visit(bytes, count))
            return;
    }
}

}  // namespace

QString DecodeNativePath(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    QString text;
    text.reserve(bytes.size());
    while (p != end) {
        const unsigned char b = *p;
        int length;
        char32_t value, minimum;
        if (b < 0x80) {
            text += QChar(char16_t(b));
            ++p;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, value = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, value = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, value = b & 0x07, minimum = 0x10000;
        } else {
            length = 0, value = 0, minimum = 0;
        }
        bool valid = length > 0 && end - p >= length;
        for (int i = 1; valid && i < length; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // Surrogates are allowed: they are the unpaired units of a name.
        if (!valid || value < minimum || value > 0x10FFFF) {
            text += QChar(QChar::ReplacementCharacter);  // no name of ours has it
            ++p;
            continue;
        }
        if (value >= 0x10000) {
            text += QChar(QChar::highSurrogate(value));
            text += QChar(QChar::lowSurrogate(value));
        } else {
            text += QChar(char16_t(value));
        }
        p += length;
    }
    return text;
}

QByteArray EncodeNativePath(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    ForEachCodePoint(text, [&](const char* bytes, int count) {
        out.append(bytes, count);
        return true;
    });
    return out;
}

qsizetype EncodeNativeInto(QStringView text, char* out, qsizetype capacity) {
    qsizetype length = 0;
    bool fits = true;
    ForEachCodePoint(text, [&](const char* bytes, int count) {
        if (length + count >= capacity)
            return fits = false;
        for (int i = 0; i < count; ++i)
            out[length++] = bytes[i];
        return true;
    });
    if (!fits)
        return -1;
    out[length] = 0;
    return length;
}

qsizetype NativeLength(QStringView text) {
    // Windows' limits (255 for a name, 32,767 for a path) count UTF-16 units.
    return text.size();
}

bool HasRawBytes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsUnpaired(text, i))
            return true;
    return false;
}

bool NamesMayHoldBackslash() {
    return false;
}

QString DisplayPath(const QString& text) {
    if (!HasRawBytes(text))
        return text;
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsUnpaired(text, i))
            shown[i] = QChar(QChar::ReplacementCharacter);
    return shown;
}

qsizetype WholePathRootSize(QStringView path) {
    const auto letter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (path.size() >= 3 && letter(path[0].unicode()) && path[1] == u':' && path[2] == u'/')
        return 3;
    if (!path.startsWith(u"//"))
        return 0;
    const qsizetype serverEnd = path.indexOf(u'/', 2);
    if (serverEnd <= 2 || serverEnd + 1 >= path.size() || path[serverEnd + 1] == u'/')
        return 0;  // no server, or no share
    const qsizetype shareEnd = path.indexOf(u'/', serverEnd + 1);
    return shareEnd < 0 ? path.size() : shareEnd + 1;
}

QString PathInProgramForm(QString typed) {
    return typed.replace(u'\\', kPathSeparator);
}
