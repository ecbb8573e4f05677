/*
 * Routes the keyboard for the main window. The application-wide eventFilter passes every key event
 * of a widget in this window to PreTranslateMessage, and lays out the children when the client
 * area resizes. Key presses edit the list directly, or cancel or swallow Enter. Ctrl key releases
 * go to RunKeyRelease, which maps them to commands through OnCommand. List edits are followed by
 * RefreshMarks and UpdateMenuState, the same as commands.
 */
#include <QKeyEvent>

#include "CommandIds.h"
#include "ListEditing.h"
#include "MainDialog.h"

// Keys the window takes before its controls see them: list editing on key
// press, the Ctrl shortcuts on key release.
bool MainDialog::RunKeyRelease(int key, bool shift) {
    // Most shortcuts need rows; Ctrl+O adds files even to an empty list.
    const bool rows = m_list.GetItemCount() > 0;
    if (key == Qt::Key_O)
        return OnCommand(ID_ADD_FILES);
    if (rows) {
        switch (key) {
            case Qt::Key_S:
                return OnCommand(ID_APPLY_RENAMES);
            case Qt::Key_Z:
                return OnCommand(ID_RESTORE_NAMES);
            case Qt::Key_L:
                return OnCommand(ID_CLEAR_LIST);
            case Qt::Key_A:
                return OnCommand(ID_SORT_LIST);
            case Qt::Key_C:
                // Shift picks the path variant: Ctrl+Shift+C copies paths, Ctrl+C copies names.
                return OnCommand(shift ? ID_COPY_PATHS : ID_COPY_NAMES);
            case Qt::Key_X:
                return OnCommand(shift ? ID_SAVE_PATHS : ID_SAVE_NAMES);
            default:
                break;
        }
    }
    // Ctrl+Shift+V loads paths even into an empty list; plain Ctrl+V loads names only when there
    // are rows.
    if (key == Qt::Key_V) {
        if (shift)
            OnCommand(ID_LOAD_PATHS);
        else if (rows)
            OnCommand(ID_LOAD_NAMES);
        return true;  // consumed, also when nothing ran
    }
    // Returning false lets the focused control handle the key.
    return false;
}

bool MainDialog::PreTranslateMessage(QKeyEvent* event) {
    // Presses are matched without checking modifiers, so Ctrl+Delete also deletes. Less and
    // Greater cover layouts where these keys arrive shifted.
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
            case Qt::Key_Delete:
                DeleteSelectedRows();
                RefreshMarks();
                UpdateMenuState();
                return true;
            case Qt::Key_Comma:
            case Qt::Key_Less:
                MoveSelectedUp(m_ws);
                RefreshMarks();
                UpdateMenuState();
                return true;
            case Qt::Key_Period:
            case Qt::Key_Greater:
                MoveSelectedDown(m_ws);
                RefreshMarks();
                UpdateMenuState();
                return true;
            case Qt::Key_Escape:
                OnCancel();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // OnOK does nothing, so Return and Enter are just swallowed here.
                OnOK();
                return true;
            default:
                return false;
        }
    }
    // Shortcuts act on key release, and auto-repeated releases are skipped, so holding a shortcut
    // runs it once.
    if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat() &&
        (event->modifiers() & Qt::ControlModifier))
        return RunKeyRelease(event->key(), event->modifiers() & Qt::ShiftModifier);
    return false;
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event) {
    // m_client has no layout, so its resize triggers a manual layout; returning false lets the
    // resize carry on.
    if (watched == m_client && event->type() == QEvent::Resize) {
        LayoutControls();
        return false;
    }
    // window() == this keeps keys typed in other top-level windows, such as dialogs, out of this
    // routing.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
        return PreTranslateMessage(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}
