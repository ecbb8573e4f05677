/*
 * Drives QtPrompts' Qt file dialogs through a ModalDriver callback that meets each modal window as
 * it opens, reads its labels and types a path as a user would. After the Korean translations are
 * installed, it checks that dialogs and the overwrite question speak Korean and open where the
 * last file was.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "ModalDriver.h"
#include "QtPrompts.h"
#include "QtTranslations.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Looks only for precomposed Hangul syllables, U+AC00 to U+D7A3; text made of loose jamo alone
// gives false.
bool HasHangul(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

// Types a path into the dialog's name field and presses Enter, as a user would.
void Type(QFileDialog* dialog, const QString& path) {
    // fileNameEdit is the object name Qt gives the name field in its own dialog widgets; without
    // it the assertion ends Type early.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
}

class FileDialogs : public testing::Test {
  protected:
    // The Korean translations are installed once for the whole suite, before any dialog opens.
    static void SetUpTestSuite() { ASSERT_TRUE(InstallQtKorean()); }
};

// Qt's own file dialog speaks Korean: its labels, and the overwrite question
// with its buttons.
TEST_F(FileDialogs, SpeakKorean) {
    TestDir d;
    const QString existing = d.File("names.txt");
    QtPrompts prompts(nullptr);
    QString lookIn, fileName, question;
    QStringList questionButtons;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            // The path names a file that already exists, so accepting it raises the overwrite
            // question handled in the next branch.
            Type(dialog, existing);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            for (QAbstractButton* b : box->buttons())
                questionButtons.push_back(b->text());
            box->button(QMessageBox::Yes)->click();
        }
    });
    const std::optional<QString> chosen =
        prompts.SaveFile(U("파일명 저장"), QStringLiteral("Text (*.txt)"), QStringLiteral("txt"));
    EXPECT_EQ(chosen, existing);
    EXPECT_TRUE(HasHangul(lookIn)) << lookIn.toStdString();
    EXPECT_TRUE(HasHangul(fileName)) << fileName.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("names.txt")));
    EXPECT_TRUE(HasHangul(question)) << question.toStdString();
    // The question offers exactly two buttons, and both must be labelled in Korean.
    ASSERT_EQ(questionButtons.size(), 2);
    EXPECT_TRUE(HasHangul(questionButtons[0]) && HasHangul(questionButtons[1]))
        << questionButtons.join('|').toStdString();
}

// The dialogs open at home at first, then where the last file was added or
// saved; never in the folder the program was started from.
TEST_F(FileDialogs, OpenWhereTheLastFileWas) {
    TestDir d;
    const QString photo = d.File("photos/1.jpg");
    const QString list = d / "lists/paths.txt";
    d.Folder("lists");
    QtPrompts prompts(nullptr);
    QStringList openedIn;
    int step = 0;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        openedIn.push_back(dialog->directory().absolutePath());
        // The first and third dialogs get the photo, the second gets the list path, so each
        // opening shows where the one before left off.
        Type(dialog, ++step == 2 ? list : photo);
    });
    ASSERT_TRUE(
        prompts.OpenFiles(U("이름 붙일 파일 불러오기"), QStringLiteral("All Files (*)"), true));
    ASSERT_TRUE(prompts.SaveFile(U("경로명 저장"), QStringLiteral("Text (*.txt)"), "txt"));
    ASSERT_TRUE(prompts.OpenFiles(U("경로목록 불러오기"), QStringLiteral("All Files (*)"), false));
    // Home for the first open, the photo's folder for the save, then the list's folder, since
    // saving also moves the start folder.
    EXPECT_EQ(openedIn, QStringList({QDir::homePath(), d / "photos", d / "lists"}));
}
}  // namespace
