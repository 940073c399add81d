#pragma once

#include <QString>
#include <QTreeView>
#include <QWidget>

class QFileSystemModel;
class QToolButton;

namespace kvl {

class TButtonEdit;

// The tree of folders: a QTreeView that tells a change of its current folder
// made by the user (a click, a key) from one the model makes as folders come
// and go on disk.
class TFolderTreeView : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;

    // An event of the user's is being handled.
    bool InUserInput() const { return m_userInput > 0; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_userInput = 0;
};

// The folder tree beside the text: the path box BedPath with its "⇒" button
// and the "×" button SbtHide above StvMain, the tree of the file system's
// folders (files are never listed), rooted at "/" with the home folder
// selected at start. Choosing another folder, in the tree or by the path box,
// raises OnPathChange; a receiver that does not take the folder calls
// RefusePathChange during the signal, and the tree goes back to the folder
// it showed before.
class TTreeFrame : public QWidget {
    Q_OBJECT

public:
    explicit TTreeFrame(QWidget* parent = nullptr);

    TFolderTreeView* StvMain() const { return m_stvMain; }
    TButtonEdit* BedPath() const { return m_bedPath; }
    QToolButton* SbtHide() const { return m_sbtHide; }
    // The folder chosen last, without a trailing separator ("/" for the root).
    QString Path() const { return m_path; }
    void RefusePathChange() { m_refused = true; }

signals:
    // The "×" button was pressed.
    void OnHide();
    void OnPathChange(const QString& newPath);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void StvMainChange();
    void BedPathChange();
    void BedPathButtonClick();
    // Makes folder the chosen one and raises OnPathChange; refused, the
    // folder chosen before stays.
    void ChangePath(const QString& folder);
    // Scrolls the chosen folder into view after the model's current changes,
    // while the start's reveal is pending.
    void RevealChosenLater();
    // Shows the folder as the tree's current item, raising nothing.
    void ShowInTree(const QString& folder);
    // The existing folder the path box names, absolute and without a
    // trailing separator; empty when it names none.
    QString TypedFolder() const;

    QFileSystemModel* m_model;
    TFolderTreeView* m_stvMain;
    TButtonEdit* m_bedPath;
    QToolButton* m_sbtHide;
    QString m_path;
    bool m_refused = false;
    bool m_changePosted = false;
    // The mouse press that focused the path box is still to end.
    bool m_selectOnRelease = false;
    // The chosen folder is still to be scrolled into view as the tree loads.
    bool m_revealPending = true;
    bool m_revealQueued = false;
};

} // namespace kvl
