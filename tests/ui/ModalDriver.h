#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on every modal dialog as it opens, the way a user at the real window
// would: by clicks and keys on the dialog itself.
class ModalDriver {
  public:
    explicit ModalDriver(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++opened;
            // Acted on outside the timer's own call, so that a dialog the act
            // opens in turn (a question over the dialog) is seen too.
            QTimer::singleShot(0, modal, [this, modal] { m_act(modal); });
        });
        m_timer.start(10);
    }
    int opened = 0;

  private:
    std::function<void(QWidget*)> m_act;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};
