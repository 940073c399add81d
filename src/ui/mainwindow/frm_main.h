#pragma once

#include "core/model/intake.h"
#include "ui/mainwindow/header_sorter.h"
#include "ui/mainwindow/kvl_base_form.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QHeaderView;
class QLabel;
class QMimeData;
class QScrollArea;
class QSplitter;
class QStandardItemModel;

namespace kvl {

class TDetailArea;
class THeaderLayout;
class TDtmAction;
class TIniFile;
class TKvlFileList;
class TKvlLineHighlighter;
class TKvlSynEdit;
class TStatusPanel;
class TTreeFrame;
enum class TEditCommand;

// The main window: the text area in which every line stands for one entry of
// the file list, kept in step with the list in both directions; the gutter
// icons and the detail columns beside the lines under a header whose
// sections sort the list; the folder tree at the left; the status bar; and
// the intake of paths from the command line, drops and the tree.
class TFrmMain : public TKvlBaseForm {
    Q_OBJECT

public:
    // Header section IDs (logical indexes), kept while the user reorders them.
    enum TSectionID { siName = 0, siFullPath, siEditName, siSize, siLastWrite, siType };

    // arguments: the command line (the program first), whose paths are taken
    // in by AfterCreate. module: the command module, which puts its cool bar,
    // menus and shortcuts into the window before the window loads its layout
    // (not owned; it outlives the window).
    explicit TFrmMain(TKvlFileList& list,
                      const QStringList& arguments = QCoreApplication::arguments(),
                      TDtmAction* module = nullptr, QWidget* parent = nullptr);
    ~TFrmMain() override;

    void AfterCreate() override;
    // The command module whose commands the text area's editing rules use.
    void SetDtmAction(TDtmAction* module);
    int ShowMsg(const QString& text, TMsgDlgType type,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok) override;

    // Whether the lines may be sorted; else says why (a line count that
    // differs from the list's, or no files).
    bool ReadyToSort();
    // The one intake of paths, one per line. A folder given alone stands for
    // its entries unless expandFolder is off. Relative paths are taken from
    // the working folder only with fromWorkingFolder (the program's own
    // command line); else, or when that folder has no name, they are left
    // out with a message.
    void AddFiles(const QString& paths, bool expandFolder = true, bool fromWorkingFolder = false);
    // Takes in the items of a folder (and its subfolders, with recursive)
    // whose legacy names are to be repaired.
    void AddLegacyFolder(const QString& folder, TLegacyEncoding encoding, bool recursive);
    // A second instance handed over its command line (a delimited list with
    // the delimiter " "): the window comes to the front, and the paths are
    // added as command-line paths are, once no hold is left (a commit or
    // rollback in progress, or the start-up itself, holds them back).
    void FormDoubleCreate(const QString& param);
    // Outside input (handed-over paths, the external editor's saves) waits
    // while a hold lasts; IntakeReleased tells when the last one ends.
    void BeginIntakeHold();
    void EndIntakeHold();
    bool IntakeHeld() const { return m_intakeHolds > 0; }
    // Pushes the edits of the text into the file list; listsText: the text
    // area has just been given the list's own text (a line count that
    // differs tells of line breaks inside lines).
    void ApplyTextToList(bool listsText = false);
    // Pushes the lines the editor reports changed since the last push.
    void PushChangedLines();
    // Counts the lines by status after a push (incremental: of the changed
    // lines only) and enables the commit from the counts.
    void TallyStatuses(bool incremental);
    // Rewrites the whole text from the file list.
    void FileListChanged();
    // Whether the window follows the list's change notification (the commit
    // dialog takes it over while it is open).
    void AttachListListener(bool attach);
    void UpdateSelectionInfo();
    // section: the logical index of the header section whose divider moves,
    // or -1 for the full layout.
    void ArrangeColumns(int section = -1);
    void DrawLeftArea();
    void DrawRightArea();
    // Both areas, the left one when it shows.
    void DrawAreas();
    // Widens the name and full-path columns to the first lines' texts.
    void FitNameColumns();

    // View states that the commands switch.
    bool DetailVisible() const { return m_detailVisible; }
    void SetDetailVisible(bool on);
    bool AllFullPath() const { return m_allFullPath; }
    void SetAllFullPath(bool on) { m_allFullPath = on; }
    // Shows or hides the folder tree and its splitter.
    void SetTreeVisible(bool on);

    // No line has a problem and at least one is a rename.
    bool CanCommit() const { return m_canCommit; }
    // Why the commit is disabled (empty while it is enabled).
    QString CommitRefusal() const { return m_commitRefusal; }
    // The first line whose status keeps the commit back, or -1.
    int FirstProblemLine() const;
    // The text has as many lines as the list has entries.
    bool EditEnabled() const { return m_editEnabled; }
    // Before edits not committed would be lost: with ConfirmClose on and
    // such edits in the text, asks the question; true when going on is fine.
    bool ConfirmDiscardEdits(const QString& question);

    // The files of the selected lines, as a drag out of the gutter hands them.
    QMimeData* GutterDragData() const;
    bool DraggingOut() const { return m_draggingOut; }

    TKvlFileList& FileList() const { return m_list; }
    TKvlSynEdit* Editor() const { return m_edit; }
    QHeaderView* Header() const { return m_header; }
    TTreeFrame* TreeFrame() const { return m_treeFrame; }
    QSplitter* SplTree() const { return m_splTree; }
    THeaderSorter* HeaderSorter() const { return m_sorter; }
    TDetailArea* LeftArea() const { return m_leftArea; }
    TDetailArea* RightArea() const { return m_rightArea; }
    TStatusPanel* StatusPanel() const { return m_panel0; }
    QLabel* StatusPanel1() const { return m_panel1; }
    // The text a detail column shows for an entry.
    QString ColumnText(int id, int index) const;
    // The text of the gutter hint over a point of the gutter; empty when the
    // point lies on no entry.
    QString GutterHint(const QPoint& gutterPos) const;

signals:
    void IntakeReleased();
    void CanCommitChanged(bool canCommit);
    void CommitRefusalChanged(const QString& reason);
    void EditEnabledChanged(bool enabled);

protected:
    void LoadSettings(const TIniFile& ini) override;
    void SaveSettings(TIniFile& ini) const override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Typical texts of the detail columns, by section ID, for their widths.
    QStringList SampleColumnTexts() const;
    // The hint over the empty text area shows while there is no text.
    void UpdateEmptyHint();
    void CreateHeader();
    void CreateEditor();
    void SetTreeFrameWidth(int width);
    void AddHandedOverPaths();
    // The sorted items an intake adds, once its questions are answered;
    // nothing when the user cancels or a folder cannot be listed.
    std::optional<TIntakeItems> IntakeItems(const QString& paths, bool expandFolder,
                                            bool fromWorkingFolder = false);
    // With a legacy encoding, the lines of names that keep legacy bytes
    // show those names repaired.
    void AddItems(TIntakeItems items, TLegacyEncoding legacy = TLegacyEncoding::None);
    void TreeFrameHide();
    void TreeFramePathChange(const QString& newPath);
    void ListOnChange();
    void SyeMainChange();
    void SyeMainStatusChange(int updated);
    void SyeMainProcessCommand(TEditCommand command);
    void SyeMainCommandProcessed(TEditCommand command);
    void SyeMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                          const QPoint& pos);
    // Deletes the text of a column selection and leaves a zero-width one at
    // the caret column over the same lines.
    void DeleteColumnSelectionText();
    // Back to normal selection mode with only the caret.
    void ReleaseColumnMode();
    // Unchecks ActBlockSelecting through its handler.
    void UncheckBlockSelecting();
    void SyeMainGutterPaint(QPainter* painter, int line, const QRect& cell);
    void SyeMainGutterDblClick();
    void SyeMainGutterPrepareDrag();
    void HdrMainSectionTrack(int section);
    void HdrMainSectionEndDrag();
    void HdsMainChanged(int index, THSDirection direction);
    void FormResize();
    void DrawGutterIcons(int from, int to);
    void DrawArea(TDetailArea* area, int firstPos, int lastPos);
    void DrawColumn(QPainter& painter, int id, int originX);
    void SetCanCommit(bool on);
    void SetEditEnabled(bool on);
    // 0-based lines of the selection's begin and end.
    void SelectionLines(int& begin, int& end) const;

    TKvlFileList& m_list;
    QStringList m_arguments;
    TTreeFrame* m_treeFrame;
    QSplitter* m_splTree;
    QScrollArea* m_sbxMain;
    QWidget* m_box;
    QHeaderView* m_header;
    QStandardItemModel* m_headerModel;
    TDetailArea* m_leftArea;
    TKvlSynEdit* m_edit;
    TDetailArea* m_rightArea;
    TStatusPanel* m_panel0;
    QLabel* m_panel1;
    QLabel* m_emptyHint;
    THeaderSorter* m_sorter;
    THeaderLayout* m_headerLayout;
    TKvlLineHighlighter* m_highlighter = nullptr;
    QPointer<TDtmAction> m_dtmAction;

    int m_selIconFirst = -1;
    int m_selIconLast = -1;
    bool m_lastMismatch = false;
    bool m_applying = false;
    // The list's change stamp when the text was last pushed into it.
    quint64 m_pushedStamp = ~quint64(0);
    // Each line's status as last counted, and the lines of each status.
    std::vector<quint8> m_lineStatuses;
    std::array<int, 256> m_statusCounts{};
    bool m_recountStatuses = true;
    bool m_draggingOut = false;
    // A typed text runs inside the undo group of the column typing rule.
    bool m_colInsGroup = false;
    bool m_detailVisible = true;
    bool m_allFullPath = false;
    bool m_canCommit = false;
    QString m_commitRefusal;
    // The folder the title names: the one the listed items share.
    QString m_titleFolder;
    // The name columns have their widths: from the stored layout or fitted
    // to the first files.
    bool m_nameColumnsFitted = false;
    bool m_editEnabled = true;
    // Handed-over paths waiting for the holds to end; the start-up holds them
    // until AfterCreate has run.
    QStringList m_handedOver;
    int m_intakeHolds = 1;
    bool m_addingHandedOver = false;
};

// Holds outside input back for its life (handed-over paths, the external
// editor's saves).
class TIntakeHold {
public:
    explicit TIntakeHold(TFrmMain* window);
    ~TIntakeHold();
    TIntakeHold(const TIntakeHold&) = delete;
    TIntakeHold& operator=(const TIntakeHold&) = delete;

private:
    QPointer<TFrmMain> m_window;
};

} // namespace kvl
