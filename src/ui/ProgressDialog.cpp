#include "ProgressDialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>

ProgressDialog::ProgressDialog(QWidget* window, QLabel* status, std::function<void()> whenDone)
    : m_window(window), m_status(status), m_whenDone(std::move(whenDone)) {
    // The window's loop answers whenever it is about to wait, and again when
    // it wakes to handle what came (a key that starts a command, say).
    if (auto* loop = QAbstractEventDispatcher::instance()) {
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, window,
                         [this] { Answered(); });
        QObject::connect(loop, &QAbstractEventDispatcher::awake, window, [this] { Answered(); });
    }
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::Report(const QString& text, std::int64_t done, std::int64_t total,
                            bool stoppable) {
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(
            text, stoppable ? QStringLiteral("취소") : QString(), 0, 0, m_window);
        if (!stoppable)
            m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowTitle(QStringLiteral("Morvantix"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    // Counts beyond the range of the bar's int are scaled down.
    const int scale = total > 1000000000 ? 1000 : 1;
    m_dialog->setMaximum(static_cast<int>(total / scale));
    m_dialog->setLabelText(text);
    m_dialog->setValue(static_cast<int>(std::min(done, total) / scale));
    m_status->setText(text);
    // Paints and the dialog's own buttons; the main window is blocked meanwhile.
    QApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void ProgressDialog::Finish() {
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_dialog.reset();
    if (m_whenDone)
        m_whenDone();
}
