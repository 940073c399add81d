#pragma once

#include "ui/settings/m_form.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeView;

namespace kvl {

class TFrmMain;
class TIniFile;
class TInputSupportButton;
class TKvlSynEdit;
class TReplaceResultModel;
struct TPreviewFill;

// The find/replace dialog: a window beside the main window in which the user
// enters a search text (a wildcard pattern or a regular expression) and a
// replacement with variables, previews the lines of the text area that would
// change, and applies the checked or the selected rows to the text area as
// one undoable edit. Created on first use and kept until the program ends;
// its settings and histories live in the ini section "FrmReplace".
class TFrmReplace : public TMForm<QDialog> {
    Q_OBJECT

public:
    // What the search covers (the items of RgrSelection).
    enum TScope { rsSelection = 0, rsWhole = 1 };
    static constexpr int kHistoryCount = 20;

    explicit TFrmReplace(TFrmMain* window);
    ~TFrmReplace() override;

    TKvlSynEdit* Editor() const;
    TScope Scope() const;
    void SetScope(TScope scope);
    // Whether the rows may be applied.
    bool PreviewValid() const { return m_previewValid; }

    QComboBox* CmbSearch() const { return m_cmbSearch; }
    QComboBox* CmbReplace() const { return m_cmbReplace; }
    TInputSupportButton* IsbSearch() const { return m_isbSearch; }
    TInputSupportButton* IsbReplace() const { return m_isbReplace; }
    TInputSupportButton* IsbReplaceForRE() const { return m_isbReplaceForRE; }
    QPushButton* BtnSearch() const { return m_btnSearch; }
    QPushButton* BtnReplace() const { return m_btnReplace; }
    QCheckBox* ChkIgnoreCases() const { return m_chkIgnoreCases; }
    QCheckBox* ChkUseRE() const { return m_chkUseRE; }
    QTreeView* LsvReplace() const { return m_lsvReplace; }
    TReplaceResultModel* Results() const { return m_results; }
    QCheckBox* ChkAllSelectOrNot() const { return m_chkAllSelectOrNot; }
    QAction* ActReplaceOne() const { return m_actReplaceOne; }
    QAction* ActJump() const { return m_actJump; }
    QMenu* PumReplace() const { return m_pumReplace; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void CreateControls();
    void LoadSettings(const TIniFile& ini) override;
    void SaveSettings(TIniFile& ini) const override;

    void FormActivate();
    void BtnSearchClick();
    void CmbChange();
    void ChkUseREClick();
    void BtnReplaceClick();
    void ActReplaceOneExecute();
    void LsvReplaceSelectItem();
    void LsvReplaceDblClick();
    void ActJumpExecute();
    void LsvReplaceChange();
    void ChkAllSelectOrNotClick();
    void ActFormCloseExecute();
    bool eventFilter(QObject* watched, QEvent* e) override;

    // Fills the result list from the search and the replacement.
    void MakePreview();
    // A preview of many files with metadata fills as their readings arrive
    // from another thread: the rows of the lines read so far are listed,
    // and the preview becomes valid when all are. The preview button stops
    // it meanwhile, as does any change of the texts or the text area.
    void StartFill(std::unique_ptr<TPreviewFill> fill);
    void FillPreview();
    void CancelFill();
    void SetPreviewValid(bool valid);
    // Replaces the lines of the rows in the text area in one undo step and
    // removes the rows.
    void ApplyRows(const QList<int>& rows);
    // The selected rows, in row order.
    QList<int> SelectedRows() const;
    // The row ActJump selects: the current row when it is selected, else the
    // first selected one; -1 without one.
    int JumpRow() const;
    void AddHistory(QComboBox* combo);

    QPointer<TFrmMain> m_window;
    QComboBox* m_cmbSearch;
    QComboBox* m_cmbReplace;
    TInputSupportButton* m_isbSearch;
    TInputSupportButton* m_isbReplace;
    TInputSupportButton* m_isbReplaceForRE;
    QPushButton* m_btnSearch;
    QPushButton* m_btnReplace;
    QCheckBox* m_chkIgnoreCases;
    QCheckBox* m_chkUseRE;
    QGroupBox* m_rgrSelection;
    QButtonGroup* m_scopeButtons;
    QGroupBox* m_grbSearchResult;
    QTreeView* m_lsvReplace;
    TReplaceResultModel* m_results;
    QCheckBox* m_chkAllSelectOrNot;
    QAction* m_actReplaceOne;
    QAction* m_actJump;
    QAction* m_actFormClose;
    QMenu* m_pumReplace;

    std::unique_ptr<TPreviewFill> m_fill;
    bool m_previewValid = false;
    // The whole text of the text area when the preview became valid.
    QString m_previewSnapshot;
};

} // namespace kvl
