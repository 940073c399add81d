/*
 * Shows a list of files with check marks and renames the checked ones on a worker thread. StartRun
 * copies the rows, hands the entries over and returns; the worker calls PrepareRun to check and
 * plan the run, and its row images are drawn in batches by a timer. ThreadTerminated takes the
 * entries back, merges the worker's journal into the dialog's and applies the state the run ended
 * in. While m_workerActive is set the entries belong to the worker, so the rows paint from texts
 * they settled beforehand. m_runState decides what the buttons do, and m_suppressChange holds back
 * the reaction to changes of the rows.
 */
#include "ui/dialogs/frm_rename.h"

#include "core/logs/commit_transaction.h"
#include "core/model/file_entry.h"
#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/model/status.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "ui/dialogs/result_images.h"
#include "ui/dialogs/ui_thread.h"
#include "ui/settings/form_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kvl {

namespace {

// The number of result images at the head of m_images, which ClearRows keeps while it drops the
// entry icons behind them. It must not exceed the length of the list ResultImages returns.
constexpr int kResultImages = 4;
// How often the rows of a run are repainted (ms).
constexpr int kFlushInterval = 100;

// The order must match the header labels and both width tables. The detail columns that FitColumns
// measures run from ciFolder to the end, and kColumns counts them all.
enum TColumn { ciName, ciNewName, ciFolder, ciSize, ciLastWrite, kColumns };

// The all-select box: shown grayed when some rows are checked, but a click
// only ever checks or unchecks.
class TAllSelectBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // From the grayed state a click leads to checked, so it never has to pass through partial. Qt
    // calls this before it emits clicked, so ChkAllSelectClick already reads the new state.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// A row of an entry. It shows the image its Image names: the rows of a run
// change one number each, not an icon, and what the dialog reads of every row
// (its entry, its image, its texts) is a plain member, not a role looked up.
// Its name columns are taken from its entry as the row is made; its size and
// time columns keep the entry's reading as two numbers and are formatted when
// a view asks for them, which it does only for the rows it shows: formatting
// a date is most of what a row costs, and a long list is not formatted at
// once. The texts may also be left to be taken from the entry when they are
// next asked for (Invalidate), so the rows of a long list are written again
// one screen at a time.
class TRenameRowItem : public QTreeWidgetItem {
public:
    // icon: the image index of the entry's own file icon.
    TRenameRowItem(const QList<QIcon>* images, TKvlFile* entry, int icon)
        : m_images(images), m_entry(entry), m_icon(icon), m_image(icon) {
        // This reads the entry, so rows may be made only while no worker owns the entries.
        Write();
    }

    TKvlFile* Entry() const { return m_entry; }
    // Icon stays as it was at construction, while Image moves between it and the result images;
    // setting Image back to Icon removes a result from the row.
    int Icon() const { return m_icon; }
    int Image() const { return m_image; }
    // Shows a result image (or the icon); any image but the red cross drops
    // the reason of a failure. The view is not told: the caller repaints.
    void SetImage(int image) {
        m_image = image;
        if (image != riFailed)
            m_reason.clear();
    }
    // Why the row's rename failed (rows with the red cross only).
    const QString& Reason() const { return m_reason; }
    void SetReason(const QString& reason) { m_reason = reason; }

    // Answers the texts and the image from the members and leaves the other roles, such as the
    // check state and the status tip, to the base class. An image index out of range gives an
    // empty icon.
    QVariant data(int column, int role) const override {
        if (column == ciName && role == Qt::DecorationRole)
            return m_images->value(m_image);
        if (column == ciSize && role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // data is const for the view, yet a stale row must be written at its first request; the
        // cast allows that one late write.
        if (m_stale && (role == Qt::DisplayRole || role == Qt::EditRole))
            const_cast<TRenameRowItem*>(this)->Settle();
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QTreeWidgetItem::data(column, role);
        switch (column) {
        case ciName:
            return m_name;
        case ciNewName:
            return m_newName;
        case ciFolder:
            return m_folder;
        case ciSize:
            return SizeText();
        case ciLastWrite:
            return TimeText();
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

    // The texts are to be written from the entry when next asked for.
    void Invalidate() { m_stale = true; }
    // Writes the texts now when they are to be written.
    void Settle() {
        if (!m_stale)
            return;
        // Cleared together with the write, so the following requests cost nothing until the next
        // Invalidate.
        m_stale = false;
        Write();
    }

private:
    // The size the size column shows for an entry that is not there, and
    // for a folder.
    static constexpr qint64 kNothing = -2;
    // Both markers are negative, so no real file size can be mistaken for them; an empty file
    // shows 0.
    static constexpr qint64 kFolder = -1;

    // Takes the row's texts and reading from its entry.
    void Write() {
        const TKvlFile* e = m_entry;
        const QString& root = e->RootPath;
        const QString full = e->GetFullPath();
        const QString next = e->GetNewFullPath();
        // The extra 1 skips the separator behind the root: with the root C:/a, 4 characters long,
        // C:/a/b.txt is cut at 5 and shows b.txt. Without a root the full path is shown.
        m_name = root.isEmpty() ? full : full.mid(root.size() + 1);
        m_newName = root.isEmpty() ? next : next.mid(root.size() + 1);
        m_folder = root;
        // Exists is tested first, so the kind and size of an entry that is not there are not asked
        // for.
        m_size = !e->Exists ? kNothing : e->IsDirectory() ? kFolder : e->GetSize();
        m_time = e->Exists ? e->SearchRec.LastWriteTime : 0;
    }
    QString SizeText() const {
        if (m_size == kNothing)
            return QStringLiteral("-");
        return m_size == kFolder ? TFrmRename::tr("<フォルダ>") : QLocale().toString(m_size);
    }
    // Tests m_size and not m_time for a missing entry, because a time of 0 is also a valid moment.
    QString TimeText() const {
        if (m_size == kNothing)
            return QStringLiteral("-");
        // The reading is milliseconds since the epoch in UTC and becomes local time only here, for
        // display.
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(m_time, Qt::UTC).toLocalTime(),
                                  QLocale::ShortFormat);
    }

    // The dialog's own list, not a copy. Icons appended later do not disturb the row, since it
    // keeps an index and not a pointer to an element.
    const QList<QIcon>* m_images;
    // Not owned: the entry belongs to the file list and must outlive the row or be left unread.
    TKvlFile* m_entry;
    int m_icon;
    int m_image;
    QString m_reason;
    QString m_name, m_newName, m_folder;
    // The reading the size and time columns show: the size (or kNothing,
    // kFolder) and the raw last write time.
    qint64 m_size = kNothing;
    qint64 m_time = 0;
    // Set while the texts above are older than the entry; Settle clears it.
    bool m_stale = false;
};

// Every row of the dialog's list is a TRenameRowItem.
TRenameRowItem* RowItem(const QTreeWidget* view, int row) {
    // A row out of range gives null, which the cast keeps, so a caller that isn't sure of its row
    // number must test the result.
    return static_cast<TRenameRowItem*>(view->topLevelItem(row));
}

// Draws a row in its entry's status colour while the dialog allows it.
class TRenameRowDelegate : public QStyledItemDelegate {
public:
    explicit TRenameRowDelegate(TFrmRename* dialog)
        : QStyledItemDelegate(dialog), m_dialog(dialog) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        KVL_ASSERT_UI_THREAD();
        // The base class fills in the option from the item first; done later, it would overwrite
        // the colour.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_dialog->CustomDrawEnabled())
            return;
        // Reached only when custom drawing is allowed, because RowColor goes through RowEntry,
        // which must not be called while the worker owns the entries.
        const QColor colour = m_dialog->RowColor(index.row());
        if (colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    TFrmRename* m_dialog;
};

} // namespace

TFrmRename::TFrmRename(TKvlFileList* list, TRenameJournal* journal, QWidget* parent)
    : TFrmRenameBase(parent), m_fileList(list), m_journal(journal) {
    setObjectName(QStringLiteral("FrmRename"));
    setWindowTitle(tr("リネーム実行"));
    resize(579, 399);
    // The result images come first in the list; FillRows appends the entry icons behind them.
    m_images = ResultImages();
    m_flushTimer = new QTimer(this);
    m_flushTimer->setInterval(kFlushInterval);
    connect(m_flushTimer, &QTimer::timeout, this, &TFrmRename::FlushRowImages);
    CreateControls();
    FitColumns();
    connect(m_fileList, &TKvlFileList::OnChange, this, &TFrmRename::ListChanged);
    DoCreate();
}

// For a dialog that owns its list. The other constructor takes the bare pointer first; moving the
// unique_ptr afterwards does not change the address, so m_fileList stays valid.
TFrmRename::TFrmRename(std::unique_ptr<TKvlFileList> ownList, TRenameJournal* journal,
                       QWidget* parent)
    : TFrmRename(ownList.get(), journal, parent) {
    m_ownList = std::move(ownList);
}

TFrmRename::~TFrmRename() {
    // The worker uses the file list and calls back into this object, so it must have ended before
    // anything here is torn down.
    EndWorker();
    DoDestroy();
}

void TFrmRename::FitColumns() {
    // The detail columns as wide as their caption and a typical value (a
    // folder of a few levels, a size in the gigabytes, a date with its time),
    // and the dialog as wide as all columns, as far as the screen allows.
    QHeaderView* header = m_lsvRename->header();
    const QFontMetrics metrics = m_lsvRename->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                       2 * metrics.averageCharWidth();
    // The first two columns stay at 0 because the loop below starts at ciFolder. The sample number
    // has ten digits, and the sample date has two digits in day, month, hour, minute and second.
    const int content[kColumns] = {
        0, 0, 24 * metrics.averageCharWidth(),
        metrics.horizontalAdvance(QLocale().toString(qint64(9999999999))),
        metrics.horizontalAdvance(QLocale().toString(
            QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat))};
    for (int c = ciFolder; c < kColumns; ++c) {
        const int caption =
            header->fontMetrics().horizontalAdvance(m_lsvRename->headerItem()->text(c));
        // A column only grows: with a section of 50, a caption of 40, a content of 90 and a margin
        // of 20 it becomes 110, while a section already at 200 stays.
        header->resizeSection(
            c, std::max(header->sectionSize(c), std::max(caption, content[c]) + margin));
    }
    // What the dialog needs beside the columns: the list's frame and a
    // vertical scroll bar, and the margins of every box around the list (a
    // dialog not yet shown has laid nothing out).
    int chrome =
        2 * m_lsvRename->frameWidth() +
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_lsvRename->verticalScrollBar());
    // Climbs from the list's parent to the dialog and adds the left and right margins of each
    // level. It must stop at the dialog, or the margins of the owner window would be counted too.
    for (QWidget* box = m_lsvRename->parentWidget(); box; box = box->parentWidget()) {
        const QMargins own = box->contentsMargins();
        const QMargins inner = box->layout() ? box->layout()->contentsMargins() : QMargins();
        chrome += own.left() + own.right() + inner.left() + inner.right();
        if (box == this)
            break;
    }
    // Columns of 800 with 60 around them ask for 860, cut to the available width of the screen.
    // The dialog is only ever widened here, and its height is kept.
    const int wanted = std::min(header->length() + chrome, screen()->availableGeometry().width());
    if (wanted > width())
        resize(wanted, height());
}

void TFrmRename::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    m_splMain = new QSplitter(Qt::Vertical, this);
    m_splMain->setObjectName(QStringLiteral("SplMain"));
    m_splMain->setChildrenCollapsible(false);
    layout->addWidget(m_splMain);

    m_pnlLogs = new QWidget(m_splMain);
    m_pnlLogs->setObjectName(QStringLiteral("PnlLogs"));
    auto* logsLayout = new QVBoxLayout(m_pnlLogs);
    logsLayout->setContentsMargins(0, 0, 0, 0);
    m_grbLogs = new QGroupBox(tr("ログ履歴"), m_pnlLogs);
    m_grbLogs->setObjectName(QStringLiteral("GrbLogs"));
    logsLayout->addWidget(m_grbLogs);
    auto* grbLogsLayout = new QVBoxLayout(m_grbLogs);
    m_lsvLogs = new QTreeWidget(m_grbLogs);
    m_lsvLogs->setObjectName(QStringLiteral("LsvLogs"));
    m_lsvLogs->setColumnCount(1);
    m_lsvLogs->setHeaderLabels({tr("ログ名称")});
    m_lsvLogs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lsvLogs->setRootIsDecorated(false);
    m_lsvLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsvLogs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsvLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and reuse the height, which matters for long lists.
    m_lsvLogs->setUniformRowHeights(true);
    grbLogsLayout->addWidget(m_lsvLogs);

    m_pnlRename = new QWidget(m_splMain);
    m_pnlRename->setObjectName(QStringLiteral("PnlRename"));
    auto* renameLayout = new QVBoxLayout(m_pnlRename);
    renameLayout->setContentsMargins(0, 0, 0, 0);
    m_grbRename = new QGroupBox(tr("リネーム対象のファイル"), m_pnlRename);
    m_grbRename->setObjectName(QStringLiteral("GrbRename"));
    renameLayout->addWidget(m_grbRename);
    auto* grbRenameLayout = new QVBoxLayout(m_grbRename);
    m_lsvRename = new QTreeWidget(m_grbRename);
    m_lsvRename->setObjectName(QStringLiteral("LsvRename"));
    m_lsvRename->setColumnCount(kColumns);
    m_lsvRename->setHeaderLabels(
        {tr("ファイル名"), tr("新しいファイル名"), tr("フォルダ"), tr("サイズ"), tr("更新日時")});
    m_lsvRename->headerItem()->setTextAlignment(ciSize, Qt::AlignRight | Qt::AlignVCenter);
    m_lsvRename->header()->setSectionsMovable(true);
    m_lsvRename->header()->setStretchLastSection(false);
    // Starting widths; FitColumns may widen the last three afterwards.
    const int widths[kColumns] = {179, 178, 50, 50, 50};
    for (int c = 0; c < kColumns; ++c)
        m_lsvRename->header()->resizeSection(c, widths[c]);
    m_lsvRename->setRootIsDecorated(false);
    m_lsvRename->setUniformRowHeights(true);
    m_lsvRename->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsvRename->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lsvRename->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lsvRename->setAllColumnsShowFocus(true);
    m_lsvRename->setIconSize(QSize(16, 16));
    // The view's own dragging stays off because eventFilter starts the drags, with file URLs as
    // their data.
    m_lsvRename->setDragEnabled(false);
    // The view does not take ownership of a delegate; the dialog is its parent and deletes it.
    m_lsvRename->setItemDelegate(new TRenameRowDelegate(this));
    // Mouse and tool tip events reach the viewport and not the tree widget itself, so the filter
    // has to sit there.
    m_lsvRename->viewport()->installEventFilter(this);
    grbRenameLayout->addWidget(m_lsvRename);

    // Says which rename failed and why while the dialog is in the failed state.
    m_lblFailure = new QLabel(m_grbRename);
    m_lblFailure->setObjectName(QStringLiteral("LblFailure"));
    m_lblFailure->setWordWrap(true);
    m_lblFailure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette failurePalette = m_lblFailure->palette();
    failurePalette.setColor(QPalette::WindowText, StatusColor(stError));
    m_lblFailure->setPalette(failurePalette);
    m_lblFailure->hide();
    grbRenameLayout->addWidget(m_lblFailure);

    auto* bottom = new QHBoxLayout;
    m_chkAllSelect = new TAllSelectBox(tr("全アイテムを選択 / 選択解除(&A)"), m_grbRename);
    m_chkAllSelect->setObjectName(QStringLiteral("ChkAllSelect"));
    m_chkHideOther = new QCheckBox(tr("選択したログ以外のアイテムを隠す(&H)"), m_grbRename);
    m_chkHideOther->setObjectName(QStringLiteral("ChkHideOther"));
    m_btnOk = new QPushButton(tr("&Ok"), m_grbRename);
    m_btnOk->setObjectName(QStringLiteral("BtnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(tr("&Cancel"), m_grbRename);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // press it instead of Ok.
    m_btnCancel->setAutoDefault(false);
    bottom->addWidget(m_chkAllSelect);
    bottom->addWidget(m_chkHideOther);
    bottom->addStretch();
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnCancel);
    grbRenameLayout->addLayout(bottom);

    // Extra height goes to the file list; the log pane keeps its own.
    m_splMain->setStretchFactor(0, 0);
    m_splMain->setStretchFactor(1, 1);
    m_splMain->setSizes({193, 400});

    // Check marks, selection and current row all lead to the same recalculation, which reads the
    // whole list and needs no argument.
    connect(m_lsvRename, &QTreeWidget::itemChanged, this, [this] { LsvRenameChange(); });
    connect(m_lsvRename, &QTreeWidget::itemSelectionChanged, this, [this] { LsvRenameChange(); });
    connect(m_lsvRename, &QTreeWidget::currentItemChanged, this, [this] { LsvRenameChange(); });
    connect(m_lsvRename, &QTreeWidget::itemDoubleClicked, this, [this] { LsvRenameDblClick(); });
    // Bound to clicked and not to a state signal: LsvRenameChange sets this box from code, and
    // that must not check or uncheck the rows in turn.
    connect(m_chkAllSelect, &QCheckBox::clicked, this, [this] { ChkAllSelectClick(); });
    // The OK button and the all-select box follow the new rows.
    connect(m_chkHideOther, &QCheckBox::clicked, this, [this] {
        if (!m_fileList)
            return;
        // Fill suppresses the change signals and leaves the new rows unchecked, so the
        // recalculation has to be called by hand.
        Fill();
        LsvRenameChange();
    });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(m_btnCancel); });
}

void TFrmRename::ShowLogs(bool show) {
    m_pnlLogs->setVisible(show);
    // Handle 1 is the bar between the two panes; QSplitter keeps handle 0 hidden.
    m_splMain->handle(1)->setVisible(show);
}

void TFrmRename::Initialize() {
    // The rows must be there first, because ApplyState works out the Ok button from them.
    Fill();
    ApplyState(rsIdle);
}

void TFrmRename::LoadSettings(const TIniFile& ini) {
    TFrmRenameBase::LoadSettings(ini);
    LoadListViewLayout(ini, objectName(), m_lsvRename);
    // Setting the box from code does not emit clicked, so no rows are rebuilt here. The controls
    // must already exist when the settings are read.
    m_chkHideOther->setChecked(
        ini.ReadBool(objectName(), QStringLiteral("ChkHideOther_Checked"), false));
}

void TFrmRename::SaveSettings(TIniFile& ini) const {
    TFrmRenameBase::SaveSettings(ini);
    SaveListViewLayout(ini, objectName(), m_lsvRename);
    ini.WriteBool(objectName(), QStringLiteral("ChkHideOther_Checked"),
                  m_chkHideOther->isChecked());
}

// ---- rows

TKvlFile* TFrmRename::RowEntry(int row) const {
    KVL_ASSERT_UI_THREAD();
    // Guards the ownership rule of a run. Code that may run beside the worker can use RowImage and
    // RowChecked, which read the row alone.
    Q_ASSERT_X(!m_workerActive, Q_FUNC_INFO, "entry read while the worker owns it");
    const QTreeWidgetItem* item = m_lsvRename->topLevelItem(row);
    return item ? static_cast<const TRenameRowItem*>(item)->Entry() : nullptr;
}

int TFrmRename::RowImage(int row) const {
    const QTreeWidgetItem* item = m_lsvRename->topLevelItem(row);
    // -1 stands for a row that does not exist.
    return item ? static_cast<const TRenameRowItem*>(item)->Image() : -1;
}

bool TFrmRename::RowChecked(int row) const {
    const QTreeWidgetItem* item = m_lsvRename->topLevelItem(row);
    return item && item->checkState(ciName) == Qt::Checked;
}

void TFrmRename::SetRowsChecked(const std::function<bool(int row)>& checked) {
    {
        // With the model silent, a long list does not send one change per row. The view hears
        // nothing either, hence the repaint below, and a caller that needs the buttons updated
        // must call LsvRenameChange. The predicate is asked for a row before that row is written,
        // so it may read the old check mark.
        const QSignalBlocker quiet(m_lsvRename->model());
        for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row)
            m_lsvRename->topLevelItem(row)->setCheckState(ciName, checked(row) ? Qt::Checked
                                                                               : Qt::Unchecked);
    }
    m_lsvRename->viewport()->update();
}

QColor TFrmRename::RowColor(int row) const {
    // Unchecked rows keep the normal text colour, and so do checked ones that are about to change;
    // only the other statuses stand out.
    if (!RowChecked(row))
        return QColor();
    const TKvlFile* e = RowEntry(row);
    return e && e->Status != stChanging ? StatusColor(e->Status) : QColor();
}

QString TFrmRename::RowTip(int row) const {
    const QTreeWidgetItem* item = m_lsvRename->topLevelItem(row);
    const QString reason = item ? static_cast<const TRenameRowItem*>(item)->Reason() : QString();
    // The reason of a failure wins over the rest and is shown even when the row is no longer
    // checked.
    if (!reason.isEmpty())
        return reason;
    if (!RowChecked(row))
        return QString();
    const TKvlFile* e = RowEntry(row);
    if (!e)
        return QString();
    // After a failed run, a checked entry that is not there gets the text for a file already
    // renamed instead of its plain status message.
    if (m_runState == rsFailed && e->Status == stNotExists)
        return tr("リネーム済みのファイルです");
    return StatusMessageOf(e);
}

QStringList TFrmRename::DragPaths() const {
    QStringList paths;
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row) {
        if (!m_lsvRename->topLevelItem(row)->isSelected())
            continue;
        const TKvlFile* e = RowEntry(row);
        // Goes by the selection, not by the check marks, and leaves out entries that are not
        // there.
        if (e && e->Exists)
            paths.append(e->GetFullPath());
    }
    return paths;
}

void TFrmRename::ShowFailure(const TRenameJournal& journal) {
    // The three texts are filled in by one call, so a file name that itself contains %1 is not
    // taken for a placeholder.
    const QString text = tr("%1 を %2 にできませんでした: %3")
                             .arg(journal.FailedSource, journal.FailedTarget, journal.Reason);
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row) {
        TRenameRowItem* item = RowItem(m_lsvRename, row);
        // The row is found by its red cross, so the images of the run must have been flushed
        // before this is called.
        if (item->Image() == riFailed) {
            item->SetReason(text);
            item->setStatusTip(ciName, text);
        }
    }
    m_lblFailure->setText(text);
    m_lblFailure->show();
}

void TFrmRename::Fill() {
    // Without a filter every entry gets a row.
    FillRows();
}

void TFrmRename::FillRows(const std::function<bool(const TKvlFile*)>& take) {
    KVL_ASSERT_UI_THREAD();
    // Must come before the rows are made, since each row copies its texts and reading from its
    // entry at construction.
    if (!MainConfig().UseErrorCheck)
        m_fileList->RefreshAll();
    // A counter and not a flag, because ClearRows raises and lowers it again inside this section.
    ++m_suppressChange;
    m_lsvRename->setUpdatesEnabled(false);
    ClearRows();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_fileList->Count());
    for (int i = 0; i < m_fileList->Count(); ++i) {
        TKvlFile* e = m_fileList->GetEntry(i);
        // Skipped entries leave no gap, so a row number equals the index in the file list only
        // when nothing was filtered out.
        if (take && !take(e))
            continue;
        m_images.append(e->GetSmallIcon());
        // The icon was appended just before, so its index is the last one: behind four result
        // images the first row gets 4 and the second 5.
        auto* item = new TRenameRowItem(&m_images, e, int(m_images.size()) - 1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemNeverHasChildren);
        // A row without a stored check state would show no box at all.
        item->setCheckState(ciName, Qt::Unchecked);
        items.append(item);
    }
    // All rows go in by one insertion, so the view handles one change instead of one per row.
    m_lsvRename->addTopLevelItems(items);
    m_lsvRename->setUpdatesEnabled(true);
    --m_suppressChange;
}

void TFrmRename::ClearRows() {
    ++m_suppressChange;
    m_lsvRename->clear();
    // The rows are gone by now, so no row is left pointing at a removed icon.
    m_images.erase(m_images.begin() + kResultImages, m_images.end());
    --m_suppressChange;
}

void TFrmRename::UpdateRows() {
    KVL_ASSERT_UI_THREAD();
    Q_ASSERT_X(!m_workerActive, Q_FUNC_INFO, "rows written while the worker owns the entries");
    // Each row is written when the view (or anyone) next asks for its texts;
    // one repaint for every row.
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row)
        RowItem(m_lsvRename, row)->Invalidate();
    // This repaint makes the visible rows ask for their texts, and so be written; the others wait
    // until they are scrolled into view.
    m_lsvRename->viewport()->update();
}

void TFrmRename::SettleRows() {
    // Covers the rows out of view as well, because the user can scroll to them during a run.
    KVL_ASSERT_UI_THREAD();
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row)
        RowItem(m_lsvRename, row)->Settle();
}

// ---- state

void TFrmRename::LsvRenameChange() {
    KVL_ASSERT_UI_THREAD();
    // This also keeps the code below from reading entries during a run, since ApplyState leaves
    // the counter raised for its whole length.
    if (m_suppressChange > 0)
        return;
    const QList<TKvlFile*> entries = CheckedEntries();
    m_btnOk->setEnabled(CheckRows(entries));
    const qsizetype checked = entries.size();
    const int rows = m_lsvRename->topLevelItemCount();
    // Three of ten checked rows give the grayed state. Zero is tested first, so an empty list
    // shows the box unchecked although 0 equals the number of rows.
    m_chkAllSelect->setCheckState(checked == 0      ? Qt::Unchecked
                                  : checked == rows ? Qt::Checked
                                                    : Qt::PartiallyChecked);
}

void TFrmRename::ListChanged() {
    KVL_ASSERT_UI_THREAD();
    // Does nothing while changes are suppressed; the repaint still follows, since the row colours
    // come from the entries.
    LsvRenameChange();
    m_lsvRename->viewport()->update();
}

void TFrmRename::ChkAllSelectClick() {
    const bool check = m_chkAllSelect->checkState() == Qt::Checked;
    ++m_suppressChange;
    // The rows change as one step, followed by a single recalculation.
    SetRowsChecked([check](int) { return check; });
    --m_suppressChange;
    LsvRenameChange();
}

void TFrmRename::ApplyState(int code) {
    KVL_ASSERT_UI_THREAD();
    // ApplyState sets the controls for a state but leaves m_runState to its callers, except after
    // an abort. Running returns early with drawing, tips and change handling switched off; the
    // other states go on to switch them on again at the end.
    const TCaptions captions = IdleCaptions();
    bool keepLogsDisabled = false;
    if (code != rsFailed)
        m_lblFailure->hide();
    switch (code) {
    case rsIdle:
        // Only provisional: LsvRenameChange at the end enables or disables the button by the
        // checked rows.
        m_btnOk->setEnabled(true);
        setWindowTitle(captions.Window);
        m_btnOk->setText(captions.Ok);
        m_btnCancel->setText(captions.Cancel);
        m_grbRename->setTitle(captions.Group);
        break;
    case rsRunning: {
        setWindowTitle(captions.Running);
        m_btnOk->setEnabled(false);
        m_btnCancel->setText(tr("中止(&S)"));
        // Colours and tips read the entries, which now belong to the worker.
        m_customDraw = false;
        m_showTips = false;
        // Stays raised on purpose; the state that ends the run sets the counter back to 0.
        ++m_suppressChange;
        m_lsvLogs->setEnabled(false);
        QPalette palette = m_lsvLogs->palette();
        // Gives the log list the background of a button, so that it looks disabled as well.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        m_lsvLogs->setPalette(palette);
        return;
    }
    case rsFailed:
        setWindowTitle(tr("エラーが発生しました"));
        m_btnOk->setEnabled(true);
        m_btnOk->setText(tr("再実行(&R)"));
        m_btnCancel->setText(tr("取り消し(&U)"));
        // The log list stays locked after a failure, so no other log can be chosen before a retry
        // or an undo.
        keepLogsDisabled = true;
        break;
    case rsAborted:
        // An aborted run ends as an idle dialog. The state is set before the call because
        // CheckRows reads it.
        m_runState = rsIdle;
        ApplyState(rsIdle);
        return;
    default:
        break;
    }
    m_customDraw = true;
    m_showTips = true;
    // Set to 0 and not lowered by one, so a caller must close its own suppression before it calls
    // here; lowering it afterwards would leave -1, and the next suppression would have no effect.
    m_suppressChange = 0;
    LsvRenameChange();
    if (!keepLogsDisabled) {
        m_lsvLogs->setEnabled(true);
        // An empty palette removes the colour set for the run and returns to the inherited one.
        m_lsvLogs->setPalette(QPalette());
    }
    m_lsvRename->viewport()->update();
}

QList<TKvlFile*> TFrmRename::CheckedEntries() const {
    QList<TKvlFile*> entries;
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row) {
        if (RowChecked(row))
            entries.append(RowEntry(row));
    }
    return entries;
}

bool TFrmRename::CheckRows(const QList<TKvlFile*>& entries) const {
    // After a failure an empty choice is accepted too, as in RunRefusal: the renamed rows have
    // been unchecked, and the user may uncheck the rest.
    return AllChanging(entries, false, false) || (m_runState == rsFailed && entries.isEmpty());
}

// ---- runs

void TFrmRename::BtnOkClick() {
    StartRun();
}

void TFrmRename::StartRun() {
    KVL_ASSERT_UI_THREAD();
    // A copy of every row, checked or not, so that the position in the vector is the row number
    // the worker reports images for.
    std::vector<TRenameRow> rows;
    rows.reserve(size_t(m_lsvRename->topLevelItemCount()));
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row)
        rows.push_back({RowEntry(row), RowChecked(row)});
    // The rows show what their entries held before the run; no row reads its
    // entry while the worker owns it.
    SettleRows();
    // Taken before m_runState is overwritten; PrepareRun gets it by value and doesn't have to read
    // the dialog's state from the worker.
    const bool retry = m_runState == rsFailed;
    // ThreadTerminated returns to this state when the run is refused.
    m_stateBefore = m_runState;
    m_refusal = {};
    m_runState = rsRunning;
    ApplyState(rsRunning);
    m_worker.reset();
    // Held until ReleaseEntries resets it, on every way a run can end.
    m_holdNotifications.emplace(m_fileList);
    // The window behind may show the same entries (the commit's main list):
    // it does not paint while the worker owns them.
    if (QWidget* owner = parentWidget())
        owner->window()->setUpdatesEnabled(false);
    // Set only after the rows were copied and settled, because from here on RowEntry must not be
    // called.
    m_workerActive = true;
    // The refresh, the check and the plan of many thousand rows take a
    // while: the worker makes them, and the window stays responsive.
    m_worker = std::make_unique<TRenameThread>(
        std::move(rows), this, [this](int row, int image) { RowImageUpdate(row, image); },
        m_journal->Batch,
        [this, retry](const std::vector<TRenameRow>& rows, TChainPlan& plan) {
            return PrepareRun(rows, retry, plan);
        },
        PlansFreshItems());
    // Connected before the start, so that even a very short run is noticed. The dialog lives in
    // the UI thread, so the slot runs there through the event loop.
    connect(m_worker.get(), &QThread::finished, this, &TFrmRename::ThreadTerminated);
    m_flushTimer->start();
    m_worker->start();
}

// Runs on the worker, so it can't show a message: it leaves the reason in m_refusal, which the UI
// thread reads after the worker has ended.
bool TFrmRename::PrepareRun(const std::vector<TRenameRow>& rows, bool retry, TChainPlan& plan) {
    // The checks below depend on the entries as they are on disk now, not as they were when the
    // rows were filled.
    m_fileList->RefreshAll();
    // An item left at a temporary name by a cycle that could not be undone
    // goes back with the undo; nothing else runs before.
    if (m_fileList->HasTemporaryPaths()) {
        m_refusal = {QMessageBox::Warning, MsgTemporaryLeft()};
        return false;
    }
    QList<TKvlFile*> entries;
    for (const TRenameRow& row : rows) {
        if (row.Checked)
            entries.append(row.Entry);
    }
    m_refusal = RunRefusal(entries, retry);
    // An empty text means no objection. PlanRun may still fail, and then sets m_refusal itself.
    return m_refusal.Text.isEmpty() && PlanRun(entries, plan);
}

TFrmRename::TRefusal TFrmRename::RunRefusal(const QList<TKvlFile*>& entries, bool retry) {
    // An empty choice is refused on a first run but let through on a retry, where nothing may be
    // left to rename.
    if (!AllChanging(entries, true, false) && !(retry && entries.isEmpty()))
        return {QMessageBox::Warning, MsgFilesChanged()};
    if (HasParentChildConflict(entries))
        return {QMessageBox::Warning, MsgParentChild()};
    return {};
}

bool TFrmRename::PlanRun(const QList<TKvlFile*>& entries, TChainPlan& plan) {
    QList<int> lines;
    for (const TKvlFile* e : entries) {
        // Entries already renamed by an earlier run are left out, so a retry only moves the rest.
        if (e->Status != stRenamed)
            lines.append(e->GetIndex());
    }
    // Sorted before the targets are asked for, because the lines and the targets are passed on as
    // a pair and must stay in step.
    std::sort(lines.begin(), lines.end());
    const QStringList targets = m_fileList->NewFullPathsOf(lines);
    plan = PlanForward(*m_fileList, lines, targets);
    QString error;
    // Receives the forward plan by pointer. When it fails, its error text becomes the refusal and
    // the run does not start.
    if (PlanMoves(*m_journal, *m_fileList, lines, MovesOf(*m_fileList, lines, targets),
                  PlansFreshItems(), &error, &plan))
        return true;
    m_refusal = {QMessageBox::Critical, MsgJournalNotWritten(error)};
    return false;
}

void TFrmRename::RowImageUpdate(int row, int image) {
    KVL_ASSERT_UI_THREAD();
    // Only queued here; the next flush changes the row.
    m_pendingImages.append({row, image});
}

void TFrmRename::FlushRowImages() {
    KVL_ASSERT_UI_THREAD();
    // Done before the queue is looked at, so that what the worker has reported by now is part of
    // this flush.
    if (m_workerActive)
        m_worker->TakeRows();
    if (m_pendingImages.isEmpty())
        return;
    // Thousands of rows may change between two flushes: the view is told
    // once, by one repaint, instead of once per row.
    QTreeWidgetItem* last = nullptr;
    // Applied in the order of arrival, so a row reported twice ends with its later image.
    for (const auto& [row, image] : std::as_const(m_pendingImages)) {
        if (TRenameRowItem* item = RowItem(m_lsvRename, row)) {
            item->SetImage(image);
            last = item;
        }
    }
    m_pendingImages.clear();
    m_lsvRename->viewport()->update();
    // A row partly in view is visible enough.
    if (last && !m_lsvRename->visualItemRect(last).intersects(m_lsvRename->viewport()->rect()))
        m_lsvRename->scrollToItem(last);
}

void TFrmRename::ThreadTerminated() {
    KVL_ASSERT_UI_THREAD();
    // Ignores a late finished signal after EndWorker has already released the entries.
    if (!m_workerActive)
        return;
    // The finished signal comes shortly before the thread is really over; after this wait its
    // journal, its result and m_refusal can be read without a race.
    m_worker->wait();
    m_flushTimer->stop();
    // Must precede ReleaseEntries: once m_workerActive is down, the flush no longer asks the
    // worker for its last rows.
    FlushRowImages();
    ReleaseEntries();
    const TRenameJournal& journal = m_worker->Journal();
    // Added to and not replaced, so the folders of a failed run are still known after its retry.
    m_journal->Folders.unite(journal.Folders);
    // The old failure is kept otherwise, because a refused retry shows it again from m_journal.
    if (journal.Failed()) {
        m_journal->FailedSource = journal.FailedSource;
        m_journal->FailedTarget = journal.FailedTarget;
        m_journal->Error = journal.Error;
        m_journal->Reason = journal.Reason;
    }
    const int result = m_worker->Result();
    if (result == rsIdle) {
        // The run did not start: the dialog is as it was, and says why.
        m_runState = m_stateBefore;
        ApplyState(m_runState);
        if (m_runState == rsFailed)
            ShowFailure(*m_journal);
        // Comes last, because the message box runs its own event loop and the dialog must be
        // consistent by then.
        QMessageBox(m_refusal.Icon, QString(), m_refusal.Text, QMessageBox::Ok, this).exec();
        return;
    }
    m_runState = result;
    if (result == rsFailed) {
        ShowFailure(journal);
        ++m_suppressChange;
        m_lsvRename->setUpdatesEnabled(false);
        m_fileList->RefreshAll();
        // Of five checked rows with two already renamed, three stay checked, and these are what a
        // retry takes.
        SetRowsChecked(
            [this](int row) { return RowChecked(row) && RowEntry(row)->Status != stRenamed; });
        m_lsvRename->setUpdatesEnabled(true);
        --m_suppressChange;
    } else if (result == rsAborted) {
        // The way back has a journal of its own under the same batch; only its folders are carried
        // over.
        TRenameJournal back;
        back.Batch = m_journal->Batch;
        RenameAllBack(*m_fileList, &back);
        m_journal->Folders.unite(back.Folders);
        ++m_suppressChange;
        m_fileList->RefreshAll();
        --m_suppressChange;
        // The rows moved back show their items again, not a result.
        for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row) {
            TRenameRowItem* item = RowItem(m_lsvRename, row);
            // A row whose entry still counts as renamed keeps its result image.
            if (item->Image() == riRenamed && item->Entry()->Status != stRenamed)
                item->SetImage(item->Icon());
        }
    }
    ApplyState(result);
    // Called only after the state is applied, so the dialog is usable again by then.
    if (result == rsDone)
        RunCompleted();
}

void TFrmRename::WaitForWorker() {
    // m_workerActive falls in ThreadTerminated, which arrives as an event. Waiting on the thread
    // alone would block that event and never end, so the loop sleeps until one comes and handles
    // it.
    while (m_workerActive)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TFrmRename::EndWorker() {
    if (!m_worker)
        return;
    // For the destructor, where no events are handled any more: the worker is detached first, then
    // waited for, and the entries are released here if ThreadTerminated did not get to it.
    m_worker->Detach();
    m_worker->wait();
    if (m_workerActive)
        ReleaseEntries();
}

void TFrmRename::ReleaseEntries() {
    // Lowered first, so that whatever the released notifications set off may read the entries
    // again.
    m_workerActive = false;
    m_holdNotifications.reset();
    if (QWidget* owner = parentWidget())
        owner->window()->setUpdatesEnabled(true);
}

bool TFrmRename::Confirm(const QString& text) {
    // Ok is the default for Enter, while Esc or closing the box counts as Cancel.
    return QMessageBox::question(this, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

void TFrmRename::BtnCancelClick(QObject* sender) {
    KVL_ASSERT_UI_THREAD();
    switch (m_runState) {
    case rsRunning: {
        TRenameThread* worker = m_worker.get();
        // The worker pauses while the question is open and goes on if the user declines.
        worker->Pause();
        if (Confirm(tr("中止しますか？"))) {
            worker->RequestStop();
            // The stop is requested before the worker resumes, so that it finds the request as
            // soon as it goes on.
            worker->Resume();
            WaitForWorker();
            // By now ThreadTerminated has moved the files back, so the row texts must be taken
            // from the entries again.
            UpdateRows();
        } else {
            worker->Resume();
        }
        break;
    }
    case rsFailed:
        if (Confirm(tr("リネーム処理を取り消します。よろしいですか？")))
            UndoConfirmed();
        break;
    default:
        done(QDialog::Rejected);
        break;
    }
}

void TFrmRename::UndoConfirmed() {
    // Moves no file itself; it only closes the dialog with Rejected.
    done(QDialog::Rejected);
}

void TFrmRename::reject() {
    // Esc arrives here. It takes the same way as the button, so it asks first during a run or
    // after a failure. BtnCancelClick closes through done and does not come back to this method.
    BtnCancelClick(m_btnCancel);
}

void TFrmRename::closeEvent(QCloseEvent* e) {
    // The question may change the state or hide the dialog, so both are tested again below. An
    // idle dialog is closed by done and the event accepted. If the user declines during a run, the
    // dialog is still visible and the event is ignored. After an abort it is idle again and closes
    // in the same pass.
    if (m_runState == rsRunning || m_runState == rsFailed)
        BtnCancelClick(this);
    if (m_runState != rsRunning && m_runState != rsFailed && isVisible())
        done(QDialog::Rejected);
    if (isVisible())
        e->ignore();
    else
        e->accept();
}

// ---- mouse

void TFrmRename::LsvRenameDblClick() {
    if (m_workerActive)
        return;
    // Opens every selected row, not only the one that was double-clicked; the first that fails
    // shows its message and ends the loop.
    for (int row = 0; row < m_lsvRename->topLevelItemCount(); ++row) {
        if (!m_lsvRename->topLevelItem(row)->isSelected())
            continue;
        try {
            OpenEntry(*RowEntry(row));
        } catch (const EFileSysError& error) {
            QMessageBox::information(this, QString(), error.Message());
            break;
        }
    }
}

bool TFrmRename::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_lsvRename->viewport())
        return TFrmRenameBase::eventFilter(watched, e);
    KVL_ASSERT_UI_THREAD();
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(e);
        QTreeWidgetItem* item = m_lsvRename->itemAt(help->pos());
        // Tips are off during a run, which keeps RowTip from reading entries the worker owns.
        const QString tip =
            m_showTips && item ? RowTip(m_lsvRename->indexOfTopLevelItem(item)) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_lsvRename->viewport());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // Only a plain left press on a row can begin a drag; with a modifier it remains a
        // selection. The event goes on to the view either way.
        m_dragArmed = !m_workerActive && mouse->button() == Qt::LeftButton &&
                      mouse->buttons() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
                      m_lsvRename->itemAt(mouse->position().toPoint());
        m_dragStart = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (!m_dragArmed || m_workerActive)
            break;
        const QPoint delta = mouse->position().toPoint() - m_dragStart;
        const int threshold = QApplication::startDragDistance();
        // With a drag distance of 10, a move by 10 does nothing yet and one by 11 in either
        // direction starts the drag.
        if (qAbs(delta.x()) <= threshold && qAbs(delta.y()) <= threshold)
            break;
        // Disarmed before exec, which runs its own event loop and may swallow the release of the
        // button.
        m_dragArmed = false;
        const QStringList paths = DragPaths();
        if (paths.isEmpty())
            break;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        auto* data = new QMimeData;
        data->setUrls(urls);
        auto* drag = new QDrag(m_lsvRename);
        // The drag takes ownership of the data, and Qt deletes the drag itself once it is over.
        drag->setMimeData(data);
        // Only copying is offered, so the drop target is not asked to move the files away from
        // under the list.
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        break;
    default:
        break;
    }
    // Everything not handled above goes on to the view, which still needs it for selection and
    // check marks.
    return false;
}

} // namespace kvl
