#pragma once

#include <QByteArray>
#include <QString>

// The largest journal read: well above any plan (one record holds at most
// 256 MiB) and the moves done after it.
inline constexpr qint64 kMaxJournalBytes = qint64{2} << 30;

// One journal file on disk: created exclusively or opened for appending, held
// with an exclusive lock while open so that a second running program leaves
// it alone, written by appending only, and made durable on request. Virtual
// so that tests can stop the program at any write.
class JournalFile {
  public:
    JournalFile() = default;
    virtual ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Creates `path`, which must not exist yet. 0 or an errno value.
    virtual int Create(const QString& path);
    // Opens an existing file for reading and appending; EWOULDBLOCK when
    // another process holds it. Only a regular file of at most
    // kMaxJournalBytes is opened, else kNotRegularFile or kFileTooLarge
    // (RegularFile.h; ReadProblem says them in Korean); ELOOP for a link.
    virtual int Open(const QString& path);
    // Appends all of `bytes`. 0 or an errno value.
    virtual int Append(const QByteArray& bytes);
    // Cuts the file back to its first `size` bytes (a torn record after them),
    // so that what is appended next follows a whole record. 0 or an errno value.
    virtual int CutTo(qint64 size);
    // Makes what was appended durable.
    virtual int Sync();
    // Makes the file's own entry in its folder durable (after Create).
    virtual int SyncFolder();
    // The whole content, from the start, at most kMaxJournalBytes.
    virtual QByteArray ReadAll();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const QString& Path() const { return m_path; }

  protected:
    int m_fd = -1;  // on Windows a C runtime descriptor over the file's handle
    QString m_path;
};
