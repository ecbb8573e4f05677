/*
 * A modal message box that picks its form by measuring the text against the screen. A short text
 * becomes a selectable label; a long or wide one goes into a read-only scrolling box sized within
 * shares of the screen. Each button ends the dialog with its own result code through done(), and
 * Run turns a plain reject into IDOK or IDCANCEL depending on the button set. An accessibility
 * factory, installed on first use, presents the box as an alert carrying its text, and showEvent
 * announces it.
 */
#include "MessageDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Beyond these a text no longer stands as a plain label.
constexpr int kLabelLines = 20;
// A widest line over this share of the screen width sends the text to the scrolling box.
constexpr double kLabelWidthShare = 0.6;
// The box takes at most these shares of the screen.
constexpr double kBoxWidthShare = 0.8;
constexpr double kBoxHeightShare = 0.6;
// Widths are measured on this many lines; a longer text scrolls anyway.
constexpr int kMeasuredLines = 2000;

// What assistive technology sees of the box: an alert whose value is its text.
class AccessibleMessage : public QAccessibleWidget {
  public:
    // The widget is given the AlertMessage role.
    explicit AccessibleMessage(MessageDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::AlertMessage) {}
    // The value is always the message; the name falls back to the message when the widget has no
    // name of its own.
    QString text(QAccessible::Text t) const override {
        const QString& message = static_cast<const MessageDialog*>(widget())->Text();
        if (t == QAccessible::Value)
            return message;
        const QString own = QAccessibleWidget::text(t);
        return t == QAccessible::Name && own.isEmpty() ? message : own;
    }
};

// Qt asks the factory for each object; only an exact MessageDialog gets the alert interface, and
// null leaves other objects to the default.
QAccessibleInterface* AccessibleMessageFactory(const QString& className, QObject* object) {
    if (auto* dialog = qobject_cast<MessageDialog*>(object);
        dialog && className == QLatin1String(MessageDialog::staticMetaObject.className()))
        return new AccessibleMessage(dialog);
    return nullptr;
}

QRect AvailableArea(QWidget* owner) {
    // Falls back from the owner's screen to the primary screen, then to a fixed 800×600 when there
    // is no screen.
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}
}  // namespace

MessageDialog::MessageDialog(QWidget* owner, const QString& caption, const QString& text,
                             Buttons buttons)
    : QDialog(owner), m_text(text), m_kind(buttons), m_buttons(new QDialogButtonBox(this)) {
    // A function-local static runs once, so the factory is installed on the first construction
    // only; the comma operator yields true.
    static const bool accessible = (QAccessible::installFactory(AccessibleMessageFactory), true);
    Q_UNUSED(accessible);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);

    const QRect area = AvailableArea(owner);
    const QFontMetrics metrics(font());
    // Newlines plus one, so "a\nb" counts 2, and a trailing newline adds an empty line.
    const qsizetype lineCount = text.count(u'\n') + 1;
    int widest = 0;
    qsizetype measured = 0;
    // Measuring stops after kMeasuredLines lines, which bounds the cost for huge texts.
    for (QStringView line : QStringView(text).split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
        if (++measured == kMeasuredLines)
            break;
    }
    // On a 1920-wide area, more than 20 lines or a line wider than 1152 px scrolls.
    m_scrolls = lineCount > kLabelLines || widest > area.width() * kLabelWidthShare;

    if (!m_scrolls) {
        auto* label = new QLabel(text, this);
        // Plain text, so any text that looks like markup is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMargin(8);
        layout->addWidget(label);
    } else {
        auto* box = new QPlainTextEdit(this);
        box->setReadOnly(true);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setPlainText(text);
        // The extra room the box needs around its text: frame, document margins and the vertical
        // scroll bar.
        const int chrome = 2 * box->frameWidth() + 2 * int(box->document()->documentMargin()) +
                           box->verticalScrollBar()->sizeHint().width();
        // On a 1920-wide area the width stays between 320 and 1536: widest 500 plus chrome 30
        // gives 530, and widest 100 rises to 320.
        const int width = std::clamp(widest + chrome, 320, int(area.width() * kBoxWidthShare));
        const qsizetype textHeight = lineCount * metrics.lineSpacing() + chrome;
        // 3000 lines of 16 px would be 48000 px, so on a 1000-tall area the height is capped at
        // 600 and the text scrolls.
        const int height =
            int(std::clamp<qsizetype>(textHeight, 120, qsizetype(area.height() * kBoxHeightShare)));
        box->setFixedSize(width, height);
        layout->addWidget(box);
    }

    switch (buttons) {
        case Buttons::Ok:
            AddButton("확인", IDOK, true);
            break;
        case Buttons::OkCancel:
            AddButton("확인", IDOK, true);
            AddButton("취소", IDCANCEL, false);
            break;
        case Buttons::YesNo:
            AddButton("예(&Y)", IDYES, true);
            AddButton("아니요(&N)", IDNO, false);
            break;
    }
    m_buttons->setCenterButtons(true);
    layout->addWidget(m_buttons);
    // The box takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::AddButton(const char* text, int result, bool isDefault) {
    QPushButton* button =
        m_buttons->addButton(QString::fromUtf8(text), QDialogButtonBox::ActionRole);
    // The default button answers Enter and starts with the focus.
    button->setDefault(isDefault);
    if (isDefault)
        button->setFocus();
    // done(result) makes exec return this button's code directly to Run.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Sent after the base showEvent, so the alert is raised once the box is shown.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

int MessageDialog::Run() {
    const int result = exec();
    // Esc and the close box reject: 확인 alone takes them as 확인, every other
    // box as 취소.
    if (result == QDialog::Rejected)
        return m_kind == Buttons::Ok ? IDOK : IDCANCEL;
    return result;
}
