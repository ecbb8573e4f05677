#include "QtPrompts.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include "FolderPicker.h"
#include "InputDialog.h"

QString ApplicationTitle() {
    return QStringLiteral("Morvantix");
}

int QtPrompts::MessageBox(const QString& text, Buttons buttons, const QString& caption) {
    QMessageBox box(m_owner);
    box.setWindowTitle(caption.isEmpty() ? ApplicationTitle() : caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    // Korean button texts, whatever translations the system has.
    const std::pair<QMessageBox::StandardButton, const char*> kTexts[] = {
        {QMessageBox::Ok, "확인"},
        {QMessageBox::Cancel, "취소"},
        {QMessageBox::Yes, "예(&Y)"},
        {QMessageBox::No, "아니요(&N)"}};
    for (const auto& [button, text] : kTexts)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Ok:
            return IDOK;
        default:
            return buttons == Buttons::YesNo ? IDNO : IDCANCEL;
    }
}

int QtPrompts::RunInput(InputRequest& request) {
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

std::optional<QStringList> QtPrompts::OpenFiles(const QString& title, const QString& filter,
                                                bool several) {
    QFileDialog dialog(nullptr, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtPrompts::SaveFile(const QString& title, const QString& filter,
                                           const QString& defaultSuffix) {
    QFileDialog dialog(nullptr, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);  // the overwrite question is the dialog's own
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> QtPrompts::PickFolder(const QString& title) {
    FolderPicker picker(title, QString(), m_owner);
    if (picker.DoModal() != IDOK)
        return std::nullopt;
    return picker.GetPath();
}

void QtClipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
