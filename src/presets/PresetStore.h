#pragma once

#include <QString>
#include <QStringList>

#include "PresetStep.h"
#include "UserFolders.h"

// Saved presets, one file "<name>.json" each.
class PresetStore {
  public:
    explicit PresetStore(QString folder = DefaultPresetFolder()) : m_folder(std::move(folder)) {}
    const QString& Folder() const { return m_folder; }

    // Names of the saved presets, sorted.
    QStringList Names() const;
    QString PathOf(const QString& name) const;
    bool Exists(const QString& name) const;
    // Writes the preset whole or not at all; empty, or the problem in Korean.
    QString Save(const QString& name, const StepSequence& steps) const;
    bool Remove(const QString& name) const;

    // What is wrong with a name as a file name; empty when it can be used.
    static QString NameProblem(const QString& name);

  private:
    QString m_folder;
};

struct LoadedPreset {
    StepSequence steps;
    QString problem;  // not empty: the file cannot be used, in Korean
};
// The largest preset file read: a preset is a few steps of a few answers.
inline constexpr qint64 kMaxPresetBytes = qint64{1} << 20;
// A preset file, read and checked whole: a regular file of at most
// kMaxPresetBytes only, so that a FIFO or a link to a device is refused.
LoadedPreset LoadPresetFile(const QString& path);
