#include "NativePath.h"
#include "PathPieces.h"

namespace {

constexpr char16_t kRawFirst = 0xDC80, kRawLast = 0xDCFF;

bool IsRaw(char16_t c) {
    return c >= kRawFirst && c <= kRawLast;
}

// Length of the valid UTF-8 sequence at `p`, or 0 when the byte there does
// not start one (overlong forms, surrogates and values past U+10FFFF are invalid).
int ValidSequence(const unsigned char* p, const unsigned char* end, char32_t* out) {
    const unsigned char b = p[0];
    int length;
    char32_t value, minimum;
    if (b < 0x80) {
        *out = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, value = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, value = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, value = b & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *out = value;
    return length;
}

void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Walks the text as the characters EncodeNativePath writes: a raw byte, a
// character, or U+FFFD for a surrogate that is neither paired nor raw.
template <typename Visit>
void ForEachUnit(QStringView text, Visit visit) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0xD800 || c > 0xDFFF) {
            visit(false, char32_t(c));
        } else if (IsRaw(c)) {
            visit(true, char32_t(c - 0xDC00));
        } else if (c <= 0xDBFF && i + 1 < n && text[i + 1].isLowSurrogate()) {
            visit(false, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            visit(false, char32_t(0xFFFD));
        }
    }
}

}  // namespace

QString DecodeNativePath(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    // Plain ASCII, by far the most common name, needs no walk of its own.
    const auto* scan = p;
    while (scan != end && *scan < 0x80)
        ++scan;
    if (scan == end)
        return QString::fromLatin1(bytes.data(), bytes.size());

    // Never more units than bytes: written in place, then cut to size.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype written = scan - p;
    for (qsizetype i = 0; i < written; ++i)
        out[i] = p[i];
    p = scan;
    while (p != end) {
        char32_t c;
        const int length = ValidSequence(p, end, &c);
        if (length == 0) {
            out[written++] = char16_t(0xDC00 + *p);
            ++p;
            continue;
        }
        if (c >= 0x10000) {
            out[written++] = QChar::highSurrogate(c);
            out[written++] = QChar::lowSurrogate(c);
        } else {
            out[written++] = char16_t(c);
        }
        p += length;
    }
    text.truncate(written);
    return text;
}

QByteArray EncodeNativePath(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    ForEachUnit(text, [&](bool raw, char32_t c) {
        if (raw)
            out += char(c);
        else
            AppendUtf8(out, c);
    });
    return out;
}

// The same bytes as EncodeNativePath, written unit by unit: it runs for
// every name of every move and journal record, so it walks the text once
// with no call per character.
qsizetype EncodeNativeInto(QStringView text, char* out, qsizetype capacity) {
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype length = 0;
    const auto fits = [&](int count) { return length + count < capacity; };  // and the zero
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            if (!fits(1))
                return -1;
            out[length++] = char(c);
        } else if (c < 0x800) {
            if (!fits(2))
                return -1;
            out[length++] = char(0xC0 | (c >> 6));
            out[length++] = char(0x80 | (c & 0x3F));
        } else if (IsRaw(c)) {
            if (!fits(1))
                return -1;
            out[length++] = char(c - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            if (!fits(4))
                return -1;
            const char32_t u = QChar::surrogateToUcs4(c, units[++i]);
            out[length++] = char(0xF0 | (u >> 18));
            out[length++] = char(0x80 | ((u >> 12) & 0x3F));
            out[length++] = char(0x80 | ((u >> 6) & 0x3F));
            out[length++] = char(0x80 | (u & 0x3F));
        } else {
            // A surrogate neither paired nor raw is written as U+FFFD.
            const char16_t w = c >= 0xD800 && c <= 0xDFFF ? char16_t(0xFFFD) : c;
            if (!fits(3))
                return -1;
            out[length++] = char(0xE0 | (w >> 12));
            out[length++] = char(0x80 | ((w >> 6) & 0x3F));
            out[length++] = char(0x80 | (w & 0x3F));
        }
    }
    if (length >= capacity)
        return -1;
    out[length] = 0;
    return length;
}

qsizetype NativeLength(QStringView text) {
    qsizetype length = 0;
    ForEachUnit(text, [&](bool raw, char32_t c) {
        length += raw || c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    });
    return length;
}

bool HasRawBytes(QStringView text) {
    for (QChar c : text)
        if (IsRaw(c.unicode()))
            return true;
    return false;
}

bool NamesMayHoldBackslash() {
    return true;
}

QString DisplayPath(const QString& text) {
    if (!HasRawBytes(text))
        return text;
    QString shown = text;
    for (QChar& c : shown)
        if (IsRaw(c.unicode()))
            c = QChar(0xFFFD);
    return shown;
}

qsizetype WholePathRootSize(QStringView path) {
    return path.startsWith(u'/') ? 1 : 0;
}

QString PathInProgramForm(QString typed) {
    return typed;
}
