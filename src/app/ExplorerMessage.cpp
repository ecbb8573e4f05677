#include "ExplorerMessage.h"

#include <QtEndian>
#include <optional>

#include "NativePath.h"
#include "PathPieces.h"

namespace {

constexpr char kMagic[] = "MVX1";
constexpr qsizetype kMagicSize = 4;

void AppendNumber(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Reads numbers from the message, past its magic.
class Reader {
  public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    // Nullopt while more is needed.
    std::optional<quint32> Number() {
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        return value;
    }
    // Passes over `count` units; false while they have not all arrived.
    bool Skip(qsizetype count) {
        if ((m_bytes.size() - m_at) / 2 < count)
            return false;
        m_at += 2 * count;
        return true;
    }
    QString Units(qsizetype count) {
        QString text(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(m_bytes.data() + m_at + 2 * i));
        m_at += 2 * count;
        return text;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

  private:
    QByteArrayView m_bytes;
    qsizetype m_at = kMagicSize;
};

// A path Explorer (or a shell) could have handed over: whole, no NUL, and
// text the platform's own decoding would give for some name.
bool PlatformCouldGive(const QString& path) {
    return !path.contains(QChar(0)) && IsWholePath(path) &&
           DecodeNativePath(EncodeNativePath(path)) == path;
}

}  // namespace

QByteArray EncodeExplorerPaths(const QStringList& paths) {
    QByteArray out(kMagic, kMagicSize);
    AppendNumber(out, quint32(paths.size()));
    for (const QString& path : paths) {
        AppendNumber(out, quint32(path.size()));
        for (QChar unit : path) {
            char bytes[2];
            qToLittleEndian(unit.unicode(), bytes);
            out.append(bytes, 2);
        }
    }
    return out;
}

ExplorerMessage DecodeExplorerPaths(QByteArrayView bytes) {
    using State = ExplorerMessage::State;
    const ExplorerMessage refused{State::Refused, {}};
    const qsizetype magic = std::min(bytes.size(), kMagicSize);
    if (bytes.first(magic) != QByteArrayView(kMagic, magic) || bytes.size() > kMaxExplorerMessage)
        return refused;
    // The layout first, cheaply, as the bytes come in: nothing is decoded
    // before the whole message is there.
    Reader layout(bytes);
    const std::optional<quint32> count = layout.Number();
    if (!count)
        return {};
    // Each path takes at least a length and one unit.
    if (*count == 0 || *count > quint32(kMaxExplorerMessage / 6))
        return refused;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> units = layout.Number();
        if (!units)
            return {};
        if (*units == 0 || *units > quint32(kMaxExplorerPathUnits))
            return refused;
        if (!layout.Skip(qsizetype(*units)))
            return {};
    }
    if (!layout.AtEnd())
        return refused;

    Reader reader(bytes);
    reader.Number();
    ExplorerMessage message{State::Whole, {}};
    for (quint32 i = 0; i < *count; ++i) {
        QString path = reader.Units(qsizetype(*reader.Number()));
        if (!PlatformCouldGive(path))
            return refused;
        message.paths.push_back(std::move(path));
    }
    return message;
}
