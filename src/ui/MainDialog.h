#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

#include "IconCache.h"
#include "ListControl.h"
#include "PlanMarks.h"
#include "PresetStep.h"
#include "Workspace.h"

class QAction;
class QKeyEvent;
class QLabel;
class QToolBar;
class Prompts;
class Clipboard;
class FileSystem;
class ReportView;
class ProgressDialog;
class FolderListingCache;

// The one window: the list between two toolbars, the menu bar, the status
// line, and the routing of every command and key.
class MainDialog : public QMainWindow {
    Q_OBJECT
  public:
    // Tests pass their own prompts, clipboard and file system; the program passes none.
    explicit MainDialog(Prompts* prompts = nullptr, Clipboard* clipboard = nullptr,
                        FileSystem* fs = nullptr);
    ~MainDialog() override;

    // Runs the handler of a command number, then refreshes the menu state.
    bool OnCommand(int id);
    // Keys the window takes before its controls see them; true when consumed.
    bool PreTranslateMessage(QKeyEvent* event);
    void UpdateMenuState();
    void UpdateItemCount(int count);
    // Progress text, or with an empty text the row count.
    void SetStatus(const QString& text);
    // Marks the rows whose planned change will fail and counts them into the
    // status line; dropListings reads the folders from the disk again.
    void RefreshMarks(bool dropListings = false);
    void RefreshOptionalColumn(int column);
    void DeleteSelectedRows();
    void LayoutControls();
    void OnCancel();
    void OnOK() {}
    void OnListDblClk();
    // Adds the local files of a drop as one batch.
    void DropPaths(const QStringList& paths);

    std::uint32_t ViewFlags = 0;

    ListControl& List() { return m_list; }
    Workspace& Ws() { return m_ws; }
    ReportView* View() const { return m_view; }
    QLabel* Status() const { return m_status; }
    QToolBar* ToolbarEdit() const { return m_toolbarEdit; }
    QToolBar* ToolbarList() const { return m_toolbarList; }
    QAction* Action(int id) const;
    QWidget* Client() const { return m_client; }
    // The name commands run on the list since it was last filled afresh.
    const StepSequence& Steps() const { return m_steps; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void OnInitDialog();
    void BuildMenus();
    QToolBar* BuildToolbar(int which);
    void RunHandler(int id);
    bool RunKeyRelease(int key, bool shift);
    void ScheduleMenuState();

    std::unique_ptr<Prompts> m_ownPrompts;
    std::unique_ptr<Clipboard> m_ownClipboard;
    ListControl m_list;
    IconCache m_icons;
    QWidget* m_client;
    QToolBar* m_toolbarEdit;
    QToolBar* m_toolbarList;
    ReportView* m_view;
    QLabel* m_status;
    std::map<int, QAction*> m_actions;
    std::unique_ptr<ProgressDialog> m_progress;
    Workspace m_ws;
    std::unique_ptr<FolderListingCache> m_folderNames;
    PlanSummary m_planSummary;
    StepSequence m_steps;
    bool m_menuStatePending = false;
    bool m_closing = false;
};
