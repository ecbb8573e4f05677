// The fuzzers' corpora, replayed as ordinary tests on every build.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// Each is defined by FUZZ_TARGET as a function of this name when MORVANTIX_LIBFUZZER is not
// defined.
int FuzzTextReader(const unsigned char* data, size_t size);
int FuzzTransforms(const unsigned char* data, size_t size);
int FuzzPlanCheck(const unsigned char* data, size_t size);
int FuzzJournalReader(const unsigned char* data, size_t size);
int FuzzMediaReader(const unsigned char* data, size_t size);

namespace {
// Feeds each corpus file's bytes whole to the target and ignores its return value, so within the
// target only an abort or a crash fails a file.
void Replay(const char* corpus, int (*target)(const unsigned char*, size_t)) {
    const QDir dir(QStringLiteral(MORVANTIX_CORPUS_DIR "/") + corpus);
    const QStringList files = dir.entryList(QDir::Files);
    // An empty or missing folder fails the test rather than passing with nothing replayed.
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        target(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    }
}

// Each corpus folder is named for its target.
TEST(FuzzCorpus, TextReader) {
    Replay("text_reader", FuzzTextReader);
}
TEST(FuzzCorpus, Transforms) {
    Replay("transforms", FuzzTransforms);
}
TEST(FuzzCorpus, PlanCheck) {
    Replay("plan_check", FuzzPlanCheck);
}
TEST(FuzzCorpus, JournalReader) {
    Replay("journal_reader", FuzzJournalReader);
}
TEST(FuzzCorpus, MediaReader) {
    Replay("media_reader", FuzzMediaReader);
}
}  // namespace
