/*
 * Draws what surrounds the text area: the header, the detail columns at both sides and the gutter
 * icons. A line of the text, a row of the columns and an entry of m_list share one 0-based index,
 * and the editor's TopLine, which counts from 1, tells which index is drawn first. A change of the
 * header leads to ArrangeColumns, which places the areas around the text's section and then
 * redraws them through DrawArea, DrawColumn and ColumnText. Header positions change when the user
 * moves sections while logical indexes stay, so the code converts between the two.
 */
#include "ui/mainwindow/frm_main.h"

#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/model/sorting.h"
#include "core/settings/main_config.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/detail_area.h"
#include "ui/mainwindow/header_layout.h"
#include "ui/mainwindow/header_sorter.h"
#include "ui/mainwindow/kvl_util.h"
#include "ui/textarea/gutter.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QUrl>

// The window's header, its detail columns beside the text area and the
// gutter of file icons.

namespace kvl {

namespace {

constexpr int kHeaderHeight = 22;
constexpr int kIconSize = 16;

// The array index is the section's logical index, so the rows of kSections must keep the order of
// TSectionID.
struct TSectionDesign {
    const char* caption;
    int width;
    Qt::Alignment alignment;
};

const TSectionDesign kSections[] = {
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "名前"), 50, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "ﾌﾙﾊﾟｽ"), 50, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "編集名"), 300, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "サイズ"), 50, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "更新日時"), 65, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("kvl::TFrmMain", "種類"), 50, Qt::AlignLeft},
};

// Clearing OmitGroupSeparator forces digit grouping even where the default locale leaves it out,
// so 999999999 reads 999,999,999 in an English locale.
QString FormatNumber(qint64 value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString FormatDateTime(const QDateTime& time) {
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace

// The entries of the name, full-path and text sections stay empty, so those get no sample width.
QStringList TFrmMain::SampleColumnTexts() const {
    // Typical texts of the size, date and type columns.
    QStringList samples(int(std::size(kSections)));
    samples[siSize] = FormatNumber(999999999);
    samples[siLastWrite] = FormatDateTime(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)));
    const QMimeDatabase mime;
    for (const char* type : {"image/jpeg", "text/plain", "inode/directory"}) {
        const QString name = mime.mimeTypeForName(QString::fromLatin1(type)).comment();
        // Keeps the type name with the most characters; its width in pixels is not measured here.
        if (name.size() > samples[siType].size())
            samples[siType] = name;
    }
    return samples;
}

void TFrmMain::CreateHeader() {
    // The model has no rows; it exists to hold the captions and alignments.
    m_headerModel = new QStandardItemModel(0, int(std::size(kSections)), this);
    m_header = new QHeaderView(Qt::Horizontal, m_box);
    m_header->setObjectName(QStringLiteral("HdrMain"));
    m_header->setModel(m_headerModel);
    m_header->setSectionsMovable(true);
    m_header->setSectionsClickable(true);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    m_header->setFixedHeight(kHeaderHeight);
    for (int id = 0; id < int(std::size(kSections)); ++id) {
        m_headerModel->setHeaderData(id, Qt::Horizontal, tr(kSections[id].caption));
        m_headerModel->setHeaderData(id, Qt::Horizontal,
                                     int(kSections[id].alignment | Qt::AlignVCenter),
                                     Qt::TextAlignmentRole);
        m_header->resizeSection(id, kSections[id].width);
    }
    // Connected after the loop, so that setting the initial widths does not already run
    // ArrangeColumns.
    connect(m_header, &QHeaderView::sectionResized, this,
            [this](int section) { HdrMainSectionTrack(section); });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { HdrMainSectionEndDrag(); });
}

// Widens and never narrows. With a cap of 240, a section of 50 whose longest text needs 308
// becomes 240, while a section already at 400 stays at 400, because the cap rises to the present
// width. Each actual change of width also runs ArrangeColumns through sectionResized.
void TFrmMain::FitNameColumns() {
    // The first lines stand for the rest: enough for typical names, capped
    // so that a long path does not push the text out of the window.
    constexpr int kSampleLines = 200;
    constexpr int kPadding = 8;
    const QFontMetrics metrics(m_rightArea->font());
    for (const auto& [id, cap] : {std::pair{int(siName), 240}, std::pair{int(siFullPath), 360}}) {
        int width = m_header->sectionSize(id);
        for (int i = 0; i < std::min(m_list.Count(), kSampleLines); ++i)
            width = std::max(width, metrics.horizontalAdvance(ColumnText(id, i)) + kPadding);
        m_header->resizeSection(id, std::min(width, std::max(cap, m_header->sectionSize(id))));
    }
}

void TFrmMain::DrawGutterIcons(int from, int to) {
    // Skips an inverted range and one that ends above the window: with TopLine 11 the first line
    // shown has index 10, so a range ending at 9 needs no repaint.
    if (to < from || to < m_edit->TopLine() - 1)
        return;
    m_edit->RepaintGutterLines(from, to);
}

void TFrmMain::SyeMainGutterPaint(QPainter* painter, int line, const QRect& cell) {
    // The text can have more lines than the list has entries; the surplus lines get no icon.
    if (line >= m_list.Count())
        return;
    TKvlFile* entry = m_list.GetEntry(line);
    // With both bounds at -1, their initial value, no line counts as selected.
    const bool selected = m_selIconFirst <= line && line <= m_selIconLast;
    const QIcon icon = selected ? entry->GetSelectedIcon() : entry->GetSmallIcon();
    // Centres the icon in the line: a cell 20 high moves it down by 2, and one lower than the icon
    // keeps it at the top.
    const int y = cell.top() + std::max(0, (cell.height() - kIconSize) / 2);
    icon.paint(painter, QRect(cell.left(), y, kIconSize, kIconSize));
}

QString TFrmMain::GutterHint(const QPoint& pos) const {
    if (pos.x() < 0 || pos.x() >= m_edit->GutterWidth())
        return QString();
    const int line = m_edit->GutterLineAt(pos.y());
    if (line < 0 || line >= m_list.Count() ||
        pos.y() >= (line - m_edit->TopLine() + 2) * m_edit->LineHeight())
        return QString();
    TKvlFile* entry = m_list.GetEntry(line);
    const QString time = FormatDateTime(entry->GetLastWriteTime());
    // A folder's hint leaves out the size line.
    if (entry->IsDirectory())
        return tr("%1 (%2)\n%3").arg(entry->GetName(), entry->GetTypeName(), time);
    return tr("%1 (%2)\n%3\n%4 Bytes")
        .arg(entry->GetName(), entry->GetTypeName(), time, FormatNumber(entry->GetSize()));
}

// Opens the entry of the caret's line, not one looked up from the mouse position. A file system
// error ends in a message box here and does not travel on into the event loop.
void TFrmMain::SyeMainGutterDblClick() {
    int line, index;
    m_edit->getCursorPosition(&line, &index);
    if (line >= m_list.Count())
        return;
    try {
        OpenEntry(*m_list.GetEntry(line));
    } catch (const EFileSysError& error) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error.Message());
    }
}

// The selection is cut at the last entry, so surplus lines add no URL and an empty list gives data
// without files. The caller owns the returned object; a QDrag takes it over in setMimeData.
QMimeData* TFrmMain::GutterDragData() const {
    int begin, end;
    SelectionLines(begin, end);
    QList<QUrl> urls;
    for (int i = begin; i <= std::min(end, m_list.Count() - 1); ++i)
        urls.append(QUrl::fromLocalFile(m_list.GetEntry(i)->GetFullPath()));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

void TFrmMain::SyeMainGutterPrepareDrag() {
    int begin, end;
    SelectionLines(begin, end);
    // Unlike GutterDragData, which cuts the selection, this refuses the whole drag when the
    // selection runs past the last entry.
    if (end >= m_list.Count())
        return;
    m_draggingOut = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(GutterDragData());
    const int height = m_edit->LineHeight();
    const int top = (begin - (m_edit->TopLine() - 1)) * height;
    const QRect band = QRect(0, top, m_edit->viewport()->width(), (end - begin + 1) * height)
                           .intersected(m_edit->viewport()->rect());
    if (!band.isEmpty())
        drag->setPixmap(m_edit->viewport()->grab(band));
    drag->setHotSpot(QPoint(16, 16));
    // Returns when the drag has ended. Events are handled meanwhile, and m_draggingOut lets them
    // tell that the drag came from this window.
    drag->exec(Qt::CopyAction);
    m_draggingOut = false;
}

void TFrmMain::HdrMainSectionTrack(int section) {
    ArrangeColumns(section);
}

// A moved section can shift others and change sides of the text, so the full layout runs instead
// of the one for a single section.
void TFrmMain::HdrMainSectionEndDrag() {
    m_header->viewport()->update();
    ArrangeColumns();
}

// Each refusal shows its own message, so a caller just returns on false.
bool TFrmMain::ReadyToSort() {
    if (m_list.LineCountMismatch()) {
        ShowMsg(MsgErrorsLeft(), mtWarning);
        return false;
    }
    if (m_list.Count() == 0) {
        ShowMsg(MsgNoFiles(), mtInformation);
        return false;
    }
    return true;
}

// The index is a display position. With the size section moved to the front, a click there gives
// 0, logical index 3 and sort key 4. A direction other than sdUp sorts descending.
void TFrmMain::HdsMainChanged(int index, THSDirection direction) {
    if (!ReadyToSort())
        return;
    // The section IDs are the sort keys less one.
    SortBy(m_list, m_header->logicalIndex(index) + 1,
           direction == sdUp ? sdAscending : sdDescending, MainConfig().SortMixDir,
           MainConfig().NaturalSort);
}

// Fit comes first because it can change the header's length, from which the box's minimum width
// and the header's geometry are then taken.
void TFrmMain::FormResize() {
    m_headerLayout->Fit(m_sbxMain->viewport()->width());
    m_box->setMinimumWidth(m_header->length());
    m_header->setGeometry(0, 0, std::max(m_box->width(), m_header->length()), kHeaderHeight);
    ArrangeColumns();
}

// With the initial widths and order, the left area is 50 + 50 = 100 wide, the text 300 and the
// right area the remaining 165. The areas get their geometry before the drawing, whichever section
// changed.
void TFrmMain::ArrangeColumns(int section) {
    const int top = m_header->isHidden() ? 0 : kHeaderHeight;
    const int height = std::max(0, m_box->height() - top);
    m_box->setMinimumWidth(m_header->length());
    // Without the details the text area takes the full width of the box, and nothing is drawn.
    if (!m_detailVisible) {
        m_leftArea->hide();
        m_rightArea->hide();
        m_edit->setGeometry(0, top, m_box->width(), height);
        return;
    }
    const int p2 = SectionIndexOfID(m_header, siEditName);
    const int leftWidth = m_header->sectionPosition(siEditName);
    const int textWidth = m_header->sectionSize(siEditName);
    const int rightWidth = m_header->length() - leftWidth - textWidth;
    // With the text's section in first place there is no column for the left area.
    const bool leftVisible = p2 > 0;
    const int textLeft = leftVisible ? leftWidth : 0;
    m_leftArea->setGeometry(0, top, leftWidth, height);
    m_leftArea->setVisible(leftVisible);
    m_edit->setGeometry(textLeft, top, textWidth, height);
    m_rightArea->setGeometry(textLeft + textWidth, top, rightWidth, height);
    m_rightArea->show();

    // The detail columns keep their widths when the text's section changes, so moving the areas is
    // enough.
    if (section == siEditName) {
        m_edit->viewport()->update();
        return;
    }
    // A change left of the text only shifts the right area, whose columns keep their look, so the
    // left one alone is redrawn.
    if (section >= 0 && m_header->visualIndex(section) < p2) {
        DrawLeftArea();
        return;
    }
    if (section < 0 && leftVisible)
        DrawLeftArea();
    DrawRightArea();
}

void TFrmMain::DrawAreas() {
    if (m_leftArea->isVisible())
        DrawLeftArea();
    DrawRightArea();
}

void TFrmMain::DrawLeftArea() {
    // When the text's section comes first the range is 0 to -1, which DrawArea takes as no
    // columns.
    DrawArea(m_leftArea, 0, SectionIndexOfID(m_header, siEditName) - 1);
}

void TFrmMain::DrawRightArea() {
    DrawArea(m_rightArea, SectionIndexOfID(m_header, siEditName) + 1, m_header->count() - 1);
}

// The positions are display positions, both inclusive. An empty range or hidden details still set
// a fresh bitmap, which replaces the old columns with plain background.
void TFrmMain::DrawArea(TDetailArea* area, int firstPos, int lastPos) {
    QPixmap bitmap = area->NewBitmap(palette().color(QPalette::Window));
    if (firstPos <= lastPos && m_detailVisible) {
        // Lives in this block so that painting has ended before the bitmap is handed to the area.
        QPainter painter(&bitmap);
        painter.setFont(area->font());
        painter.setPen(palette().color(QPalette::WindowText));
        // Header position of the area's first column; subtracting it makes that column start at
        // the area's left edge.
        const int originX = m_header->sectionPosition(m_header->logicalIndex(firstPos));
        for (int pos = firstPos; pos <= lastPos; ++pos)
            DrawColumn(painter, m_header->logicalIndex(pos), originX);
    }
    area->SetBitmap(bitmap);
}

void TFrmMain::DrawColumn(QPainter& painter, int id, int originX) {
    const int height = m_edit->LineHeight();
    const int top = m_edit->TopLine() - 1;
    const int left = m_header->sectionPosition(id) - originX;
    const int width = m_header->sectionSize(id);
    const Qt::Alignment align = (id == siSize ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // Runs one row past LinesInWindow to cover a last line that shows in part.
    for (int row = 0; row <= m_edit->LinesInWindow(); ++row) {
        const int index = top + row;
        if (index >= m_list.Count())
            break;
        const QString text = ColumnText(id, index);
        // Both corners belong to the rectangle: at left 0, width 50 and line height 20, row 1
        // spans x 4 to 49 and y 22 to 39. Longer text is elided to that width.
        const QRect cell(QPoint(left + 4, row * height + 2),
                         QPoint(left + width - 1, (row + 1) * height - 1));
        painter.drawText(cell, align | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    }
}

// The index must be below the list's count; the callers here check that first. The text's own
// section falls to the default and gives an empty string, as the editor shows that column.
QString TFrmMain::ColumnText(int id, int index) const {
    TKvlFile* entry = m_list.GetEntry(index);
    // An entry that does not exist still shows its name and path, but a dash for what would be
    // read from the file.
    if (!entry->Exists && (id == siSize || id == siLastWrite || id == siType))
        return QStringLiteral("-");
    switch (id) {
    case siName:
        return entry->GetName();
    case siFullPath:
        return entry->GetFullPath();
    case siSize:
        return entry->IsDirectory() ? QString() : FormatNumber(entry->GetSize());
    case siLastWrite:
        return FormatDateTime(entry->GetLastWriteTime());
    case siType:
        return entry->GetTypeName();
    default:
        return QString();
    }
}

} // namespace kvl
