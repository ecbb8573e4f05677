/*
 * A small modal dialog that asks for up to two text values and an optional choice from a list. The
 * caller first fills the public strings through SetTexts, SetValues, m_options and m_nOption, then
 * calls DoModal. DoModal has OnInitDialog build the buttons, the layout and the focus from those
 * strings, then runs exec. When 확인 is pressed, OnOK copies the edits and the combo index back into
 * the same fields before accepting, so the caller reads the answers from them after IDOK. A label
 * that is empty hides its row, and an empty option list hides the combo.
 */
#include "InputDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Prompts.h"

// The child widgets are parented to the dialog, so Qt deletes them with it; they stay empty until
// OnInitDialog copies the stored strings into them.
InputDialog::InputDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompt(new QLabel(this)),
      m_value1(new QLineEdit(this)),
      m_value2(new QLineEdit(this)),
      m_label1(new QLabel(this)),
      m_label2(new QLabel(this)),
      m_comboOptions(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("입력창"));
    setModal(true);
}

// Only stores the strings; nothing is shown until OnInitDialog reads them, so these must be set
// before DoModal.
void InputDialog::SetTexts(const QString& prompt, const QString& label1, const QString& label2) {
    m_strPrompt = prompt;
    m_strLabel1 = label1;
    m_strLabel2 = label2;
}

void InputDialog::SetValues(const QString& value1, const QString& value2) {
    m_strValue1 = value1;
    m_strValue2 = value2;
}

void InputDialog::OnInitDialog() {
    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &InputDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_comboOptions->addItems(m_options);
    // With no options the index is -1 and the combo stays blank; otherwise m_nOption preselects an
    // entry, e.g. options {"a","b"} with m_nOption 1 shows "b".
    m_comboOptions->setCurrentIndex(m_options.isEmpty() ? -1 : m_nOption);
    m_comboOptions->setVisible(!m_options.isEmpty());

    m_prompt->setText(m_strPrompt);
    m_label1->setText(m_strLabel1);
    m_label2->setText(m_strLabel2);
    m_value1->setText(m_strValue1);
    m_value2->setText(m_strValue2);
    m_prompt->setMinimumWidth(300);
    m_value1->setMinimumWidth(240);
    m_value2->setMinimumWidth(240);
    // An empty label hides both the label and its edit, e.g. SetTexts(p, "Name", "") shows only
    // the first row.
    const bool show1 = !m_strLabel1.isEmpty(), show2 = !m_strLabel2.isEmpty();
    m_label1->setVisible(show1);
    m_value1->setVisible(show1);
    m_label2->setVisible(show2);
    m_value2->setVisible(show2);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_prompt, 0, 0, 1, 2);
    if (!show1 && !show2) {
        // The option list stands alone under the prompt, where the edits would be.
        m_comboOptions->setMinimumWidth(300);
        grid->addWidget(m_comboOptions, 1, 0, 1, 2);
    } else {
        grid->addWidget(m_value1, 1, 0);
        grid->addWidget(m_label1, 1, 1);
        grid->addWidget(m_value2, 2, 0);
        grid->addWidget(m_label2, 2, 1);
    }
    grid->addWidget(line, 3, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    // With edits shown, the combo sits left of the buttons; otherwise it already stands in row 1,
    // and a widget can be placed only once.
    if (show1 || show2)
        bottom->addWidget(m_comboOptions);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 4, 0, 1, 2);
    // The dialog takes exactly its layout's size hint, so hidden rows leave no blank space and the
    // user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Hidden widgets in this chain take no focus, so Tab skips them.
    setTabOrder(m_value1, m_value2);
    setTabOrder(m_value2, m_comboOptions);
    setTabOrder(m_comboOptions, ok);
    setTabOrder(ok, cancel);
    // The first visible field takes the focus with its text selected, so typing
    // replaces a prefilled value.
    QWidget* first = show1                  ? static_cast<QWidget*>(m_value1)
                     : show2                ? static_cast<QWidget*>(m_value2)
                     : !m_options.isEmpty() ? static_cast<QWidget*>(m_comboOptions)
                                            : static_cast<QWidget*>(ok);
    first->setFocus();
    // qobject_cast yields null for the combo or the button, so only an edit gets its text
    // selected.
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll();
}

// A hidden edit still returns its prefilled text, so its value comes back unchanged; with no
// options the choice is reported as -1.
void InputDialog::OnOK() {
    m_strValue1 = m_value1->text();
    m_strValue2 = m_value2->text();
    m_nOption = m_options.isEmpty() ? -1 : m_comboOptions->currentIndex();
    accept();
}

int InputDialog::DoModal() {
    OnInitDialog();
    // Esc, the close box and 취소 all reject, which becomes IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
