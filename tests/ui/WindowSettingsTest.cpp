/*
 * Checks that the main dialog's size and place, column widths and view options survive a save
 * followed by a restore through the user's INI settings. SetUp points QSettings' user-scope INI
 * path at a fresh temporary folder, so each test starts with no settings and never touches the
 * real ones. A test saves from one Window, then restores into a new Window as the next run would.
 * Missing or damaged settings must give the first-start state, and a later save must still
 * round-trip.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>

#include "Columns.h"
#include "CommandIds.h"
#include "MainDialog.h"
#include "ReportView.h"
#include "ScriptedPrompts.h"
#include "ViewFlags.h"
#include "WindowSettings.h"

namespace {
// The prompts and clipboard are declared before the dialog so they exist when the dialog takes
// their addresses.
struct Window {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog dialog{&prompts, &clipboard};

    // Reads every column's header width in column order, so whole layouts compare in one
    // EXPECT_EQ.
    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int c = 0; c < ListControl::kColumns; ++c)
            widths.push_back(dialog.View()->header()->sectionSize(c));
        return widths;
    }
};

// Only the first three columns have a width on first start; the rest start at width 0.
const std::vector<int> kFirstStartWidths = {150, 150, 100, 0, 0, 0, 0};

void ExpectFirstStart(Window& w) {
    EXPECT_EQ(w.Widths(), kFirstStartWidths);
    EXPECT_EQ(w.dialog.ViewFlags, 0u);
    EXPECT_EQ(w.dialog.size(), QSize(640, 480));
    for (int id = ID_VIEW_FULLPATH; id <= ID_VIEW_CREATED; ++id)
        EXPECT_FALSE(w.dialog.Action(id)->isChecked());
}

class Settings : public testing::Test {
  protected:
    QTemporaryDir home;
    void SetUp() override {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    }
};

TEST_F(Settings, LiveInTheUsersConfigFolder) {
    EXPECT_EQ(UserSettings()->fileName(), home.path() + "/Morvantix/Morvantix.ini");
}

TEST_F(Settings, NothingKeptGivesTheFirstStart) {
    Window w;
    RestoreWindowSettings(w.dialog, *UserSettings());
    ExpectFirstStart(w);
}

// Size and place, column widths and the four view options come back in the
// next run.
TEST_F(Settings, WindowColumnsAndViewOptionsComeBack) {
    {
        Window w;
        w.dialog.setGeometry(120, 90, 900, 600);
        w.dialog.OnCommand(ID_VIEW_SIZE);
        w.dialog.OnCommand(ID_VIEW_CREATED);
        w.dialog.View()->header()->resizeSection(ColCurrentName, 260);  // dragged
        w.dialog.View()->header()->resizeSection(ColSize, 95);
        SaveWindowSettings(w.dialog, *UserSettings());
    }
    Window w;
    RestoreWindowSettings(w.dialog, *UserSettings());
    EXPECT_EQ(w.dialog.size(), QSize(900, 600));
    EXPECT_EQ(w.dialog.pos(), QPoint(120, 90));
    // Index 6 holds 120 although the test never sized that column, so turning on ID_VIEW_CREATED
    // gave its column that width and the save kept it.
    EXPECT_EQ(w.Widths(), std::vector<int>({260, 150, 100, 0, 95, 0, 120}));
    EXPECT_EQ(w.dialog.ViewFlags, (1u << ColSize) | (1u << ColCreated));
    EXPECT_FALSE(w.dialog.Action(ID_VIEW_FULLPATH)->isChecked());
    EXPECT_TRUE(w.dialog.Action(ID_VIEW_SIZE)->isChecked());
    EXPECT_TRUE(w.dialog.Action(ID_VIEW_CREATED)->isChecked());
}

// A damaged file, or values of the wrong kind, are ignored, and the next save
// writes a good file again.
TEST_F(Settings, DamagedSettingsAreIgnored) {
    const QString file = UserSettings()->fileName();
    // sizeof binary - 1 drops the literal's closing NUL but keeps the embedded one.
    static const char binary[] = "\x00\xff\xfe[[[=\n\x01garbage\n[list\ncolumnWidths=";
    const QByteArray damaged[] = {
        QByteArray(binary, sizeof binary - 1),
        "[window]\ngeometry=@ByteArray(not a geometry)\n"
        "[list]\ncolumnWidths=150, -3, 100, 0, 0, 0, 0\n"
        "[view]\nfullPath=yes\nsize=1\nmodified=maybe\ncreated=\n",
        "[list]\ncolumnWidths=999999, 150, 100, 0, 0, 0, 0\n",
        "[list]\ncolumnWidths=150, 150\n",
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // The settings folder may not exist yet, since nothing has been saved in this home.
        QDir().mkpath(home.path() + "/Morvantix");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        Window w;
        RestoreWindowSettings(w.dialog, *UserSettings());
        ExpectFirstStart(w);

        // Toggling one option and saving must rewrite the damaged file so the next restore reads
        // it.
        w.dialog.OnCommand(ID_VIEW_FULLPATH);
        SaveWindowSettings(w.dialog, *UserSettings());
        Window next;
        RestoreWindowSettings(next.dialog, *UserSettings());
        EXPECT_EQ(next.dialog.ViewFlags, 1u << ColFullPath);
    }
}
}  // namespace
