/*
 * Encodes and decodes the list's text files and cuts decoded text into lines. Writing always gives
 * FF FE followed by UTF-16LE; reading takes that mark as UTF-16LE and otherwise tries UTF-8, then
 * CP949 or EUC-KR, then Latin-1. NextToken and NonEmptyLines split the decoded text.
 */
#include "TextFormat.h"

#include <QStringDecoder>

QByteArray EncodeTextFile(const QString& text) {
    QByteArray bytes;
    // Two bytes for the mark plus two for each UTF-16 unit.
    bytes.reserve(2 + text.size() * 2);
    bytes.append('\xff').append('\xfe');
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        // Low byte first: U+AC00 is written as 00 AC.
        bytes.append(static_cast<char>(unit & 0xff)).append(static_cast<char>(unit >> 8));
    }
    return bytes;
}

namespace {

QString DecodeUtf16Le(const QByteArray& bytes) {
    QString text;
    // A trailing odd byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
    const qsizetype units = (bytes.size() - 2) / 2;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
        const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString DecodeAnsi(QByteArrayView bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes = bytes.first(zero);
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    // hasError reports any invalid sequence, which sends the bytes on to the Korean code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder korean("CP949");
    // If Qt's codec backend lacks CP949 it tries EUC-KR; with neither, Latin-1 maps each byte to
    // one character.
    if (!korean.isValid())
        korean = QStringDecoder("EUC-KR");
    if (korean.isValid())
        return korean.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

QString DecodeTextFile(const QByteArray& bytes) {
    // Also covers a file holding only the two-byte mark.
    if (bytes.size() <= 2)
        return {};
    if (static_cast<unsigned char>(bytes[0]) == 0xff &&
        static_cast<unsigned char>(bytes[1]) == 0xfe)
        return DecodeUtf16Le(bytes);
    return DecodeAnsi(bytes);
}

qsizetype NextToken(const QString& text, qsizetype start, QString* token,
                    const QString& separator) {
    // Empty text gives an empty token and -1, so the NonEmptyLines loop runs once and keeps
    // nothing.
    if (text.isEmpty()) {
        token->clear();
        return -1;
    }
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) {
        *token = text.mid(start);
        return -1;
    }
    *token = text.mid(start, at - start);
    // For "a\nb" from 0: the separator is at 1, the token is "a" and 2 is returned; the next call
    // gives "b" and -1.
    return at + separator.size();
}

QStringList NonEmptyLines(const QString& text) {
    QStringList lines;
    QString token;
    qsizetype position = 0;
    do {
        position = NextToken(text, position, &token, QStringLiteral("\n"));
        // A byte-order mark inside the text is no part of a name.
        token.remove(QChar(0xfeff));
        // Trimming also removes the CR of CR LF lines.
        token = token.trimmed();
        if (!token.isEmpty())
            lines.push_back(token);
    } while (position != -1);
    return lines;
}
