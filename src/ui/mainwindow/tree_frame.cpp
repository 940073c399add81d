#include "ui/mainwindow/tree_frame.h"

#include "ui/widgets/button_edit.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvl {

namespace {

constexpr int kHideButtonSize = 20;
constexpr int kIndent = 20;

// A folder path as the tree gives it: no trailing separator but for "/".
QString WithoutTrailingSeparator(QString path) {
    // "/home/a//" becomes "/home/a", while "/" stays, so that paths can be compared as text.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Runs the handler of a user's event with the view marked as in user input.
class TUserInput {
public:
    // A count instead of a flag: if one handler runs inside another, the mark stays until the
    // outer one has ended.
    explicit TUserInput(int& depth) : m_depth(depth) { ++m_depth; }
    ~TUserInput() { --m_depth; }

private:
    int& m_depth;
};

} // namespace

// The base class changes the current item within its handler, so the mark has to be set around
// that call. The release and key handlers do the same.
void TFolderTreeView::mousePressEvent(QMouseEvent* e) {
    const TUserInput input(m_userInput);
    QTreeView::mousePressEvent(e);
}

void TFolderTreeView::mouseReleaseEvent(QMouseEvent* e) {
    const TUserInput input(m_userInput);
    QTreeView::mouseReleaseEvent(e);
}

void TFolderTreeView::keyPressEvent(QKeyEvent* e) {
    const TUserInput input(m_userInput);
    QTreeView::keyPressEvent(e);
}

TTreeFrame::TTreeFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TreeFrame"));
    auto* pnlPath = new QWidget(this);
    pnlPath->setObjectName(QStringLiteral("PnlPath"));
    m_bedPath = new TButtonEdit(pnlPath);
    m_bedPath->setObjectName(QStringLiteral("BedPath"));
    m_bedPath->Button()->setText(QStringLiteral("⇒"));
    m_bedPath->installEventFilter(this);
    m_sbtHide = new QToolButton(pnlPath);
    m_sbtHide->setObjectName(QStringLiteral("SbtHide"));
    m_sbtHide->setText(QStringLiteral("×"));
    m_sbtHide->setAutoRaise(true);
    m_sbtHide->setFixedSize(kHideButtonSize, kHideButtonSize);
    m_sbtHide->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(pnlPath);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_bedPath, 1);
    row->addWidget(m_sbtHide);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QStringLiteral("/"));
    m_stvMain = new TFolderTreeView(this);
    m_stvMain->setObjectName(QStringLiteral("StvMain"));
    m_stvMain->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_stvMain->hideColumn(column);
    m_stvMain->setHeaderHidden(true);
    m_stvMain->setIndentation(kIndent);
    m_stvMain->setRootIsDecorated(false);
    m_stvMain->setUniformRowHeights(true);
    m_stvMain->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnlPath);
    column->addWidget(m_stvMain, 1);

    m_path = WithoutTrailingSeparator(QDir::homePath());
    ShowInTree(m_path);
    // The model reads and sorts the folders on the way to the chosen one
    // later, which moves the rows: the chosen folder is scrolled into view
    // again after each such change until the user has scrolled or clicked.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &TTreeFrame::RevealChosenLater);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TTreeFrame::RevealChosenLater);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TTreeFrame::RevealChosenLater);
    m_stvMain->viewport()->installEventFilter(this);
    m_stvMain->expand(m_model->index(QStringLiteral("/")));
    m_stvMain->expand(m_model->index(m_path));
    m_bedPath->setText(m_path);
    BedPathChange();

    connect(m_stvMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // A choice of the user's; it is answered once the tree has handled
        // the click or key, so that a question asked meanwhile finds the tree
        // at rest.
        if (!m_stvMain->InUserInput() || m_changePosted)
            return;
        m_changePosted = true;
        QMetaObject::invokeMethod(this, &TTreeFrame::StvMainChange, Qt::QueuedConnection);
    });
    connect(m_bedPath, &QLineEdit::textChanged, this, &TTreeFrame::BedPathChange);
    connect(m_bedPath->Button(), &QToolButton::clicked, this, &TTreeFrame::BedPathButtonClick);
    connect(m_sbtHide, &QToolButton::clicked, this, &TTreeFrame::OnHide);
}

void TTreeFrame::StvMainChange() {
    // Cleared first, so that a choice made while ChangePath is running can post a new call.
    m_changePosted = false;
    const QModelIndex current = m_stvMain->currentIndex();
    if (!current.isValid())
        return;
    const QString folder = WithoutTrailingSeparator(m_model->filePath(current));
    if (folder != m_path)
        ChangePath(folder);
}

void TTreeFrame::BedPathChange() {
    const QString typed = m_bedPath->text();
    // The button appears when the text differs from the current folder. A trailing separator does
    // not count: "/home/" equals "/home".
    m_bedPath->Button()->setVisible(WithoutTrailingSeparator(typed) != m_path);
}

void TTreeFrame::BedPathButtonClick() {
    const QString folder = TypedFolder();
    if (folder.isEmpty()) {
        QMessageBox::critical(this, tr("アドレス バー"),
                              tr("'%1'はディレクトリではありません。").arg(m_bedPath->text()));
        return;
    }
    if (folder != m_path)
        ChangePath(folder);
    else
        BedPathChange();
}

// The new folder is already in place while the signal runs, so receivers see it as current. A
// refusal has to set m_refused before the emit returns, as it is tested right after.
void TTreeFrame::ChangePath(const QString& folder) {
    const QString previous = m_path;
    m_path = folder;
    ShowInTree(folder);
    // Cleared so that a refusal from an earlier time cannot undo this change.
    m_refused = false;
    emit OnPathChange(folder);
    if (m_refused) {
        m_refused = false;
        // Path and tree go back, but the box keeps its text, so a typed address can be corrected.
        m_path = previous;
        ShowInTree(previous);
    } else {
        m_bedPath->setText(folder);
    }
    BedPathChange();
}

void TTreeFrame::RevealChosenLater() {
    if (!m_revealPending || m_revealQueued)
        return;
    // Once the changes of this turn of the event loop are in.
    m_revealQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_revealQueued = false;
        if (m_revealPending && m_stvMain->currentIndex().isValid())
            m_stvMain->scrollTo(m_stvMain->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

void TTreeFrame::ShowInTree(const QString& folder) {
    const QModelIndex index = m_model->index(folder);
    if (index.isValid()) {
        m_stvMain->setCurrentIndex(index);
        m_stvMain->scrollTo(index);
    } else {
        // A folder the tree does not list (a hidden one).
        m_stvMain->setCurrentIndex(QModelIndex());
    }
}

QString TTreeFrame::TypedFolder() const {
    QString typed = m_bedPath->text();
    // Replaces the "~" alone: "~/docs" becomes the home folder followed by "/docs". A form such as
    // "~name" is left as it is and fails the next test.
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        typed.replace(0, 1, QDir::homePath());
    // Relative paths are turned down, because they would depend on the working directory of the
    // process.
    if (!typed.startsWith(u'/'))
        return QString();
    const QFileInfo info(typed);
    return info.isDir() ? WithoutTrailingSeparator(info.absoluteFilePath()) : QString();
}

bool TTreeFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_stvMain->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Wheel)
            m_revealPending = false;
        else if (e->type() == QEvent::Resize)
            RevealChosenLater();
        return QWidget::eventFilter(watched, e);
    }
    if (watched != m_bedPath)
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        BedPathButtonClick();
        m_bedPath->selectAll();
        return true;
    }
    case QEvent::FocusIn:
        m_bedPath->selectAll();
        // A click that focuses the box would put the caret where it hit.
        m_selectOnRelease = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
        break;
    case QEvent::MouseButtonRelease:
        if (m_selectOnRelease) {
            m_selectOnRelease = false;
            m_bedPath->selectAll();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace kvl
