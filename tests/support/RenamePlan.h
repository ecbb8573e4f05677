#pragma once

#include <QStringList>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "TestDir.h"
#include "TestWorkspace.h"

// A folder of files with unique contents, listed in the order given; a name
// ending in '/' is a folder. Apply() confirms and reads the one report.
struct RenamePlan : TestWorkspace {
    TestDir dir;
    explicit RenamePlan(const QStringList& files, bool addFolders = false,
                        FileSystem* fileSystem = nullptr)
        : TestWorkspace(fileSystem) {
        QStringList paths;
        for (const QString& f : files) {
            if (f.endsWith('/'))
                paths.push_back(dir.Folder(f.chopped(1)));
            else
                paths.push_back(dir.File(f, "content of " + f.toUtf8()));
        }
        for (const QString& p : paths) {
            prompts.messageAnswers = {addFolders ? IDYES : IDNO};
            AddBatch(ws, {p});
        }
        prompts.messages.clear();
        prompts.messageAnswers.clear();
    }
    ApplyReport Apply() {
        prompts.messageAnswers = {IDOK, IDOK};
        return ApplyRenames(ws);
    }
    QString Report() const { return prompts.messages.back().text; }
    // One failure line of the report, with the reason in words.
    QString Line(const QString& from, const QString& to, const char* reason) const {
        return QStringLiteral("%1 -> %2 변경 실패 (%3).\n")
            .arg(dir / from, dir / to, QString::fromUtf8(reason));
    }
};
