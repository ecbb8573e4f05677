#include "ReportView.h"

#include <QHeaderView>
#include <QKeyEvent>

ReportView::ReportView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // keeps passes over many rows quick
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    const bool letter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
    if ((event->modifiers() & Qt::ControlModifier) && letter) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
