#include "QtPrompts.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include "ChecklistDialog.h"
#include "FolderPicker.h"
#include "InputDialog.h"
#include "MessageDialog.h"
#include "Progress.h"
#include "TemplateDialog.h"

QString ApplicationTitle() {
    return QStringLiteral("Morvantix");
}

void QtPrompts::CloseProgress() {
    if (m_progress)
        m_progress->Finish();
}

int QtPrompts::MessageBox(const QString& text, Buttons buttons, const QString& caption) {
    CloseProgress();
    MessageDialog box(m_owner, caption.isEmpty() ? ApplicationTitle() : caption, text, buttons);
    return box.Run();
}

int QtPrompts::RunInput(InputRequest& request) {
    CloseProgress();
    // Owned by the window so that it opens over it, not wherever the desktop likes.
    InputDialog dialog(m_owner);
    dialog.SetTexts(request.m_strPrompt, request.m_strLabel1, request.m_strLabel2);
    dialog.SetValues(request.m_strValue1, request.m_strValue2);
    dialog.m_options = request.m_options;
    dialog.m_nOption = request.m_nOption;
    const int result = dialog.DoModal();
    if (result == IDOK) {
        request.m_strValue1 = dialog.m_strValue1;
        request.m_strValue2 = dialog.m_strValue2;
        request.m_nOption = dialog.m_nOption;
    }
    return result;
}

int QtPrompts::RunChecklist(ChecklistRequest& request) {
    CloseProgress();
    ChecklistDialog dialog(m_owner);
    dialog.m_strPrompt = request.m_strPrompt;
    dialog.m_items = request.m_items;
    dialog.m_checked = request.m_checked;
    dialog.m_bProposals = request.m_bProposals;
    const int result = dialog.DoModal();
    if (result == IDOK)
        request.m_checked = dialog.m_checked;
    return result;
}

std::optional<QStringList> QtPrompts::OpenFiles(const QString& title, const QString& filter,
                                                bool several) {
    CloseProgress();
    QFileDialog dialog(nullptr, title, StartFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    NoteFile(dialog.selectedFiles().back());
    return dialog.selectedFiles();
}

std::optional<QString> QtPrompts::SaveFile(const QString& title, const QString& filter,
                                           const QString& defaultSuffix) {
    CloseProgress();
    QFileDialog dialog(nullptr, title, StartFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);  // the overwrite question is the dialog's own
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    NoteFile(dialog.selectedFiles().front());
    return dialog.selectedFiles().front();
}

std::optional<QString> QtPrompts::PickFolder(const QString& title) {
    CloseProgress();
    FolderPicker picker(title, QString(), m_owner);
    if (picker.DoModal() != IDOK)
        return std::nullopt;
    return picker.GetPath();
}

int QtPrompts::RunTemplate(TemplateRequest& request) {
    CloseProgress();
    TemplateDialog dialog(request, m_owner);
    return dialog.DoModal();
}

void QtPrompts::NoteFile(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0)
        m_lastFolder = slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString QtPrompts::StartFolder() const {
    // Not the folder the program was started from: that is rarely where the
    // user's files are.
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

void QtClipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
