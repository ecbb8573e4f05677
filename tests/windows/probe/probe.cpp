// Shows that the Windows build's libraries link into one program and work
// under Wine: ICU's trimmed data (Korean order, the code pages), Qt's ICU
// codecs and static plugins, Exiv2, TagLib and libavformat. Built for Linux
// too, so scripts/windows-probe.sh can compare the lines that must agree.
#include <taglib/taglib.h>
#include <taglib/tstring.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>
#include <exiv2/exiv2.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonObject>
#include <QLabel>
#include <QPluginLoader>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace {

// Writes the line's UTF-8 bytes unchanged, then a newline, so each report is exactly one output
// line.
void Print(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// The program's collation settings (src/list/CompareText.cpp) under "ko".
void PrintKoreanOrder() {
    UErrorCode status = U_ZERO_ERROR;
    // ucol_open may set only a warning, such as a fallback to a default locale, which U_FAILURE
    // does not count; the next line prints the locale actually used so such a fallback shows.
    std::unique_ptr<UCollator, decltype(&ucol_close)> c(ucol_open("ko", &status), ucol_close);
    if (U_FAILURE(status)) {
        Print(QStringLiteral("collation: ucol_open(ko) failed: %1").arg(u_errorName(status)));
        return;
    }
    Print(QStringLiteral("collation locale: %1")
              .arg(ucol_getLocaleByType(c.get(), ULOC_ACTUAL_LOCALE, &status)));
    // Normalization makes precomposed and conjoining forms compare equal, as checked at the end.
    // Secondary strength ignores case, so "apple" and "Apple" compare equal and stable_sort keeps
    // their input order, apple first. Non-ignorable makes the "_" in "_a" weigh as a character
    // instead of being skipped.
    ucol_setAttribute(c.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(c.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(c.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    std::vector<QString> names = {u"한글"_qs,  u"Zebra"_qs,  u"가나다"_qs, u"漢字"_qs,
                                  u"apple"_qs, u"사진10"_qs, u"사진2"_qs,  u"ㄱ"_qs,
                                  u"Apple"_qs, u"나비"_qs,   u"2023"_qs,   u"_a"_qs};
    auto compare = [&](const QString& a, const QString& b) {
        // QString's UTF-16 units are passed with explicit lengths, so no terminator is needed; the
        // result is negative, zero or positive.
        return ucol_strcoll(c.get(), reinterpret_cast<const UChar*>(a.utf16()), a.size(),
                            reinterpret_cast<const UChar*>(b.utf16()), b.size());
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
    QStringList order(names.begin(), names.end());
    Print(QStringLiteral("collation ko: %1").arg(order.join(u" < ")));
    // Conjoining jamo and the precomposed syllables are the same name.
    const QString nfd = QString::fromUtf16(u"\u1112\u1161\u11AB\u1100\u1173\u11AF");
    // Prints 0 when the two spellings collate as equal.
    Print(QStringLiteral("collation NFD 한글 vs NFC 한글: %1").arg(compare(nfd, u"한글"_qs)));
}

// For example, the bytes B0 A1 C7 print as "B0 A1 C7".
QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Strict conversion, as src/korean/BrokenHangul.cpp converts.
QString IcuDecode(const char* name, const QByteArray& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> cnv(ucnv_open(name, &status), ucnv_close);
    if (U_FAILURE(status))
        return QStringLiteral("cannot open (%1)").arg(u_errorName(status));
    // The stop callback makes any illegal or incomplete sequence end the conversion with a failing
    // status, so the cut input's trailing half syllable is reported as rejected instead of being
    // replaced.
    ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Sizes the buffer at two UTF-16 units per input byte plus two spare; for example, 3 bytes
    // give 8 units.
    QString text(bytes.size() * 2 + 2, QChar());
    const int32_t length =
        ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QStringLiteral("rejected (%1)").arg(u_errorName(status));
    // Drops the unused QChar() fill beyond what ICU wrote.
    text.truncate(length);
    // Prints the converter's own name, which can differ from the alias that was asked for.
    return QStringLiteral("\"%1\" (%2)").arg(text, ucnv_getName(cnv.get(), &status));
}

bool IcuEncodes(const char* name, const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> cnv(ucnv_open(name, &status), ucnv_close);
    // If ucnv_open failed, status already holds the failure and these calls leave it, so the
    // result is false. Text whose encoding overflows the 16-byte buffer also reads as not
    // encodable.
    ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char bytes[16];
    ucnv_fromUChars(cnv.get(), bytes, sizeof bytes, reinterpret_cast<const UChar*>(text.utf16()),
                    int32_t(text.size()), &status);
    return U_SUCCESS(status);
}

void PrintCodePages() {
    const QByteArray cp949 = QByteArray::fromHex("C7D1B1DB2E6A7067");  // 한글.jpg
    const QByteArray cut = QByteArray::fromHex("B0A1C7");              // 가 and half a syllable
    Print(QStringLiteral("CP949 %1 -> %2").arg(Hex(cp949), IcuDecode("windows-949", cp949)));
    Print(QStringLiteral("CP949 %1 -> %2").arg(Hex(cut), IcuDecode("windows-949", cut)));
    Print(QStringLiteral("EUC-KR %1 -> %2").arg(Hex(cp949), IcuDecode("EUC-KR", cp949)));
    Print(QStringLiteral("ibm-437 82 -> %1").arg(IcuDecode("ibm-437", "\x82")));
    Print(QStringLiteral("windows-1252 E9 -> %1").arg(IcuDecode("windows-1252", "\xE9")));
    // 똠 is in CP949's extension, not in KS X 1001.
    Print(QStringLiteral("encodes 똠: CP949 %1, EUC-KR %2")
              .arg(IcuEncodes("windows-949", u"똠"_qs))
              .arg(IcuEncodes("EUC-KR", u"똠"_qs)));
    // Stateless decodes each call on its own. The decoder is valid only when Qt's build knows
    // CP949, so this line shows whether that codec came in.
    QStringDecoder qt("CP949", QStringDecoder::Flag::Stateless);
    Print(QStringLiteral("Qt CP949 decoder: valid %1, \"%2\"")
              .arg(qt.isValid())
              .arg(qt.isValid() ? QString(qt.decode(cp949)) : QString()));
}

void PrintVersions() {
    Print(QStringLiteral("Qt %1, ICU %2").arg(qVersion(), U_ICU_VERSION));
    QStringList plugins;
    // Collects the class name of each plugin linked statically, sorted so that link order does not
    // change the line.
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        plugins << plugin.metaData().value(u"className"_qs).toString();
    plugins.sort();
    Print(QStringLiteral("Qt static plugins: %1").arg(plugins.join(u", ")));

    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = "한글 제목";
    std::string packet;
    // encode returns 0 on success, and finding the title in the packet checks that the UTF-8 text
    // survived.
    const bool xmpWorks =
        Exiv2::XmpParser::encode(packet, xmp) == 0 && packet.find("한글 제목") != std::string::npos;
    Print(QStringLiteral("Exiv2 %1: XMP %2, BMFF %3")
              .arg(QString::fromStdString(Exiv2::versionString()))
              .arg(xmpWorks ? "works" : "missing")
              .arg(Exiv2::enableBMFF(true) ? "on" : "off"));

    // size() counts characters: 5 here, while the UTF-8 source holds 13 bytes.
    const TagLib::String title("한글 제목", TagLib::String::UTF8);
    Print(QStringLiteral("TagLib %1.%2.%3: \"%4\" is %5 characters")
              .arg(TAGLIB_MAJOR_VERSION)
              .arg(TAGLIB_MINOR_VERSION)
              .arg(TAGLIB_PATCH_VERSION)
              .arg(QString::fromStdString(title.to8Bit(true)))
              .arg(title.size()));

    // av_demuxer_iterate advances the opaque cursor until it returns null. The names are printed
    // only when there are ten or fewer, which keeps a full build's line short.
    QStringList demuxers;
    void* opaque = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&opaque))
        demuxers << QString::fromLatin1(format->name);
    // Debian's own build has hundreds; the Windows build only the program's.
    Print(QStringLiteral("libavformat %1 (FFmpeg %2): %3 demuxers%4")
              .arg(QString::fromLatin1(AV_STRINGIFY(LIBAVFORMAT_VERSION)))
              .arg(QString::fromLatin1(av_version_info()))
              .arg(demuxers.size())
              .arg(demuxers.size() <= 10 ? u": "_qs + demuxers.join(u"; ") : QString()));
}

// A short clip written and read back through libavformat, under a Korean name.
void PrintVideoRoundTrip() {
    // The name is passed to libavformat as UTF-8 bytes.
    const QByteArray path =
        QDir::toNativeSeparators(QDir::temp().filePath(u"프로브-영상.mov"_qs)).toUtf8();
    AVFormatContext* out = nullptr;
    // With no format and no format name, the muxer is guessed from the ".mov" extension.
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, path.constData()) < 0)
        return Print(u"video: no muxer"_qs);
    AVStream* stream = avformat_new_stream(out, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    stream->codecpar->width = stream->codecpar->height = 16;
    // avformat_write_header may replace this time base, which is why each packet's times are
    // rescaled from 1/10 s.
    stream->time_base = {1, 10};
    av_dict_set(&out->metadata, "creation_time", "2024-05-01T05:30:12.000000Z", 0);
    bool written = avio_open(&out->pb, path.constData(), AVIO_FLAG_WRITE) >= 0 &&
                   avformat_write_header(out, nullptr) >= 0;
    // Twenty packets of one tenth of a second each give a two-second clip; any failed write stops
    // the loop and skips the trailer.
    for (int i = 0; written && i < 20; ++i) {
        AVPacket* packet = av_packet_alloc();
        av_new_packet(packet, 64);
        packet->stream_index = stream->index;
        packet->pts = packet->dts = av_rescale_q(i, {1, 10}, stream->time_base);
        packet->duration = av_rescale_q(1, {1, 10}, stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        written = av_interleaved_write_frame(out, packet) >= 0;
        av_packet_free(&packet);
    }
    written = written && av_write_trailer(out) >= 0;
    // pb was opened with avio_open, so it is closed here; freeing the context does not close it.
    avio_closep(&out->pb);
    avformat_free_context(out);

    AVFormatContext* in = nullptr;
    // When the write failed, the reopen is never tried.
    if (!written || avformat_open_input(&in, path.constData(), nullptr, nullptr) < 0) {
        Print(u"video: could not write and reopen the clip"_qs);
        return;
    }
    const AVDictionaryEntry* created = av_dict_get(in->metadata, "creation_time", nullptr, 0);
    // The duration is in AV_TIME_BASE units, so *1000/AV_TIME_BASE gives milliseconds: 2,000,000
    // becomes 2000.
    Print(QStringLiteral("video 프로브-영상.mov: %1, %2 ms, creation_time %3")
              .arg(QString::fromLatin1(in->iformat->name))
              .arg(in->duration * 1000 / AV_TIME_BASE)
              .arg(created ? created->value : "none"));
    avformat_close_input(&in);
    QFile::remove(QString::fromUtf8(path));
}

// A window with Hangul, grabbed from the screen into `shot`.
int ShowWindow(int argc, char** argv, const QString& shot) {
    // A QApplication exists only in this mode; the printed checks run without one.
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Morvantix 프로브"_qs);
    // The layout and its widgets are parented to the window, which frees them.
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(u"한글 이름: 가족사진_2024.jpg → 2024-05-01 여행.jpg"_qs));
    layout->addWidget(new QPushButton(u"이름 바꾸기"_qs));
    Print(QStringLiteral("style %1, font %2, NanumGothic %3")
              .arg(app.style()->name(), window.font().family())
              .arg(QFontDatabase::families().contains(u"NanumGothic"_qs) ? "found" : "missing"));
    window.resize(420, 120);
    window.show();
    // The 1.5 s delay lets the window show and paint before it is grabbed; quitting afterwards
    // makes exec return.
    QTimer::singleShot(1500, &app, [&] {
        const bool saved = window.screen()->grabWindow(window.winId()).save(shot);
        Print(QStringLiteral("window grabbed: %1").arg(saved ? shot : u"failed"_qs));
        app.quit();
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Silences libav's own log messages so they do not mix with the printed report.
    av_log_set_level(AV_LOG_QUIET);
    // Window mode needs exactly "--window" and an output path; any other arguments run the printed
    // checks.
    if (argc == 3 && std::string(argv[1]) == "--window")
        return ShowWindow(argc, argv, QString::fromLocal8Bit(argv[2]));
    PrintKoreanOrder();
    PrintCodePages();
    PrintVersions();
    PrintVideoRoundTrip();
    return 0;
}
