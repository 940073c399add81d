/*
 * Edits a live toolbar through two lists, the commands that can be added and the items now on the
 * bar. Row n of the current list stands for action n of the toolbar, followed by one fixed end
 * item that stands for the place after the last button. Adding, removing and moving change the
 * toolbar and the lists in the same step, so there is nothing to apply on closing, and any new
 * operation must keep the row numbers equal. Fill builds both lists once the toolbar and the
 * action list have been set, in either order.
 */
#include "ui/dialogs/toolbar_config_form.h"

#include "ui/settings/key_config.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvl {

namespace {

constexpr int kActionRole = Qt::UserRole;
constexpr int kFixedRole = Qt::UserRole + 1;
// The images of the command list.
constexpr int kImageSize = 16;

// Null for no item, for a separator and for the end item, so callers tell those apart with
// IsFixed. The item only points to the action and does not own it.
QAction* ItemAction(const QListWidgetItem* item) {
    return item ? qobject_cast<QAction*>(item->data(kActionRole).value<QObject*>()) : nullptr;
}

bool IsFixed(const QListWidgetItem* item) {
    return item && item->data(kFixedRole).toBool();
}

// An item: the command's image at the left edge and, one item height from
// the left, the short part of its hint, or its caption; "区切り" without a
// command. A selected item of a list without the focus keeps only a frame
// of the selection colour; the end item of the current list reads grey.
class TButtonItemDelegate : public QStyledItemDelegate {
public:
    TButtonItemDelegate(bool currentList, QObject* parent)
        : QStyledItemDelegate(parent), m_currentList(currentList) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int height = ItemHeight(option);
        // One height at the left is the image's square, the other is spare width. With a font 14
        // high the item is 18 high, and a text 100 wide asks for 136.
        return QSize(option.fontMetrics.horizontalAdvance(index.data().toString()) + 2 * height,
                     height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.widget && option.widget->hasFocus();
        QRect rect = option.rect;
        painter->save();
        QColor textColor = palette.color(QPalette::Text);
        if (selected) {
            painter->fillRect(rect, palette.color(QPalette::Highlight));
            if (focused) {
                textColor = palette.color(QPalette::HighlightedText);
            } else {
                // Painting the inside over, one pixel in from each side, leaves the highlight fill
                // below visible as a frame.
                painter->fillRect(rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Base));
                textColor = palette.color(QPalette::WindowText);
            }
        } else {
            painter->fillRect(rect, palette.color(QPalette::Base));
        }
        const auto* list = qobject_cast<const QListWidget*>(option.widget);
        const QListWidgetItem* item = list ? list->item(index.row()) : nullptr;
        // Comes after the selection colours on purpose: the end item stays grey even while it is
        // selected. It is known by its position, so it has to be the last row.
        if (m_currentList && list && index.row() == list->count() - 1)
            textColor = palette.color(QPalette::Disabled, QPalette::Text);
        const int height = rect.height();
        if (const QAction* action = ItemAction(item)) {
            // Centres the image in a square as wide as the item is high: a height of 18 leaves one
            // pixel on each side.
            const QRect icon(rect.left() + (height - kImageSize) / 2,
                             rect.top() + (height - kImageSize) / 2, kImageSize, kImageSize);
            action->icon().paint(painter, icon, Qt::AlignCenter,
                                 selected && focused ? QIcon::Selected : QIcon::Normal);
        }
        painter->setPen(textColor);
        painter->drawText(rect.adjusted(height, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }

    static int ItemHeight(const QStyleOptionViewItem& option) {
        return qMax(kImageSize, option.fontMetrics.height()) + 2;
    }

private:
    bool m_currentList;
};

} // namespace

TToolbarConfigForm::TToolbarConfigForm(QWidget* parent)
    : QDialog(parent), m_usable(new QListWidget(this)), m_current(new QListWidget(this)),
      m_btnAdd(new QPushButton(tr("追加(&A) ->"), this)),
      m_btnRemove(new QPushButton(tr("<- 削除(&R)"), this)),
      m_btnUp(new QPushButton(tr("上へ(&U)"), this)),
      m_btnDown(new QPushButton(tr("下へ(&D)"), this)),
      m_btnClose(new QPushButton(tr("閉じる(&C)"), this)), m_cmbIconSize(new QComboBox(this)) {
    setObjectName(QStringLiteral("ToolbarConfigForm"));
    setWindowTitle(tr("ツールバーの変更"));
    m_usable->setObjectName(QStringLiteral("LsbUsableButtons"));
    m_current->setObjectName(QStringLiteral("LsbCurrentButtons"));
    m_btnAdd->setObjectName(QStringLiteral("BtnAdd"));
    m_btnRemove->setObjectName(QStringLiteral("BtnRemove"));
    m_btnUp->setObjectName(QStringLiteral("BtnUp"));
    m_btnDown->setObjectName(QStringLiteral("BtnDown"));
    m_btnClose->setObjectName(QStringLiteral("BtnClose"));
    m_cmbIconSize->setObjectName(QStringLiteral("CmbIconSize"));

    for (QListWidget* list : {m_usable, m_current}) {
        // The view does not take ownership of a delegate, so the list is made its parent to have
        // it deleted with the list.
        list->setItemDelegate(new TButtonItemDelegate(list == m_current, list));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setMinimumSize(220, 260);
        list->installEventFilter(this);
    }
    m_cmbIconSize->addItems({tr("小さいアイコン"), tr("大きいアイコン")});

    auto* lblUsable = new QLabel(tr("利用できるツール バー ボタン(&V):"), this);
    lblUsable->setBuddy(m_usable);
    auto* lblCurrent = new QLabel(tr("現在のツール バー ボタン(&T):"), this);
    lblCurrent->setBuddy(m_current);
    auto* lblIconSize = new QLabel(tr("アイコンのオプション(&N):"), this);
    lblIconSize->setBuddy(m_cmbIconSize);

    // Without this a focused button would become the dialog's default one, and Enter would press
    // it instead of the close button.
    for (QPushButton* button : {m_btnAdd, m_btnRemove, m_btnUp, m_btnDown})
        button->setAutoDefault(false);
    m_btnClose->setDefault(true);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_btnAdd);
    middle->addWidget(m_btnRemove);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_btnClose);
    right->addSpacing(16);
    right->addWidget(m_btnUp);
    right->addWidget(m_btnDown);
    right->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUsable, 0, 0);
    grid->addWidget(lblCurrent, 0, 2);
    grid->addWidget(m_usable, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addLayout(right, 1, 3);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(lblIconSize);
    iconRow->addWidget(m_cmbIconSize);
    iconRow->addStretch();
    grid->addLayout(iconRow, 2, 0, 1, 4);
    // Keeps the dialog at the size its layout asks for; the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_btnAdd, &QPushButton::clicked, this, &TToolbarConfigForm::BtnAddClick);
    connect(m_btnRemove, &QPushButton::clicked, this, &TToolbarConfigForm::BtnRemoveClick);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { Move(1); });
    // Every change is made already; closing in any way keeps them.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // A double click does not depend on whether the matching button is enabled, so both handlers
    // test their preconditions again.
    connect(m_usable, &QListWidget::itemDoubleClicked, this, &TToolbarConfigForm::BtnAddClick);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &TToolbarConfigForm::BtnRemoveClick);
    // These signals also come while Fill is rebuilding the lists. UpdateButtons only reads rows
    // and counts, so it can run on half-filled lists.
    connect(m_current, &QListWidget::currentRowChanged, this, &TToolbarConfigForm::UpdateButtons);
    connect(m_usable, &QListWidget::currentRowChanged, this, &TToolbarConfigForm::UpdateButtons);
    // Nothing is current in the empty lists yet, so this disables all four edit buttons.
    UpdateButtons();
}

void TToolbarConfigForm::SetToolBar(QToolBar* toolbar) {
    m_toolbar = toolbar;
    Fill();
}

void TToolbarConfigForm::SetActionList(const QList<QAction*>& actions) {
    m_actions = actions;
    // A flag of its own, because an empty action list is a valid one and must still let Fill run.
    m_actionsSet = true;
    Fill();
}

// A hint "Copy|Copies the text" gives "Copy". A hint without a bar, or none, falls back to the
// caption, and a null action makes a separator item.
QListWidgetItem* TToolbarConfigForm::NewItem(QAction* action, bool fixed) const {
    QString text = tr("区切り");
    if (action) {
        const QString hint = action->property("hint").toString();
        const qsizetype bar = hint.indexOf(u'|');
        text = bar >= 0 ? hint.left(bar) : ActionCaption(action);
    }
    auto* item = new QListWidgetItem(text);
    // Stored as QObject*, the type ItemAction reads back before it casts to QAction; for a
    // separator this is a null pointer.
    item->setData(kActionRole, QVariant::fromValue(static_cast<QObject*>(action)));
    item->setData(kFixedRole, fixed);
    return item;
}

void TToolbarConfigForm::Fill() {
    // The first of the two setters returns here, and the second fills the lists. A later call of
    // either rebuilds both from the toolbar as it is then.
    if (!m_toolbar || !m_actionsSet)
        return;
    m_usable->clear();
    m_current->clear();
    const QList<QAction*> buttons = m_toolbar->actions();
    // Fixed at row 0: adding it does not use it up, so any number of separators can be placed.
    m_usable->addItem(NewItem(nullptr, true));
    for (QAction* action : m_actions) {
        // Leaves out actions with a negative iconIndex, separators and those on the bar already.
        // An action without the property reads as 0 and is offered.
        if (action->property("iconIndex").toInt() >= 0 && !action->isSeparator() &&
            !buttons.contains(action))
            m_usable->addItem(NewItem(action));
    }
    // Each toolbar action gets an item, also one not in m_actions, which is shown as a separator.
    // Skipping it would shift every later row against the toolbar.
    for (QAction* button : buttons)
        m_current->addItem(NewItem(m_actions.contains(button) ? button : nullptr));
    m_current->addItem(NewItem(nullptr, true));
    m_current->setCurrentRow(m_current->count() - 1);
    m_usable->setCurrentRow(0);
    UpdateButtons();
}

void TToolbarConfigForm::BtnAddClick() {
    QListWidgetItem* taken = m_usable->currentItem();
    const int at = m_current->currentRow();
    if (!m_toolbar || !taken || at < 0)
        return;
    QAction* action = ItemAction(taken);
    // With three buttons the end item is row 3, value(3) is null, and inserting before null
    // appends to the bar.
    QAction* before = m_toolbar->actions().value(at, nullptr);
    if (action)
        m_toolbar->insertAction(before, action);
    else
        m_toolbar->insertSeparator(before);
    // The current item moves down to at + 1 and stays current, so commands added one after another
    // stand in the order they were chosen.
    m_current->insertItem(at, NewItem(action));
    if (!IsFixed(taken)) {
        const int row = m_usable->row(taken);
        // takeItem hands the item over to the caller, hence the delete; taken must not be used
        // after it. The row is then given to the item that moved up, or to the last one.
        delete m_usable->takeItem(row);
        m_usable->setCurrentRow(qMin(row, m_usable->count() - 1));
    }
    UpdateButtons();
    m_usable->setFocus();
}

void TToolbarConfigForm::BtnRemoveClick() {
    QListWidgetItem* taken = m_current->currentItem();
    if (!m_toolbar || !taken || IsFixed(taken))
        return;
    const int row = m_current->row(taken);
    // Only an item with a command goes back to the usable list; separators are always on offer
    // there.
    if (QAction* action = ItemAction(taken)) {
        // Before the selected usable item, and never before the separator item.
        const int at = qMax(m_usable->currentRow(), 1);
        m_usable->insertItem(at, NewItem(action));
    }
    // Looked up by row and not through the item, since a separator's item holds no action.
    QAction* button = m_toolbar->actions().value(row, nullptr);
    if (button) {
        // Only takes the action off the bar. A command's action lives on and can be added again,
        // while a separator made by insertSeparator has the toolbar as its parent and would
        // otherwise stay with it unused.
        m_toolbar->removeAction(button);
        // The toolbar's own separators go with their buttons.
        if (button->isSeparator() && button->parent() == m_toolbar)
            delete button;
    }
    delete m_current->takeItem(row);
    // The end item is still there, so the list is not empty and a valid row becomes current.
    m_current->setCurrentRow(qMin(row, m_current->count() - 1));
    UpdateButtons();
    m_current->setFocus();
}

void TToolbarConfigForm::Move(int step) {
    const int row = m_current->currentRow();
    // Both rows must be buttons: with three buttons and the end item the count is 4, and row and
    // other must each lie in 0 to 2.
    const int other = row + step;
    // The end item stays last.
    if (!m_toolbar || row < 0 || other < 0 || row >= m_current->count() - 1 ||
        other >= m_current->count() - 1)
        return;
    const QList<QAction*> buttons = m_toolbar->actions();
    // Ordering the pair makes both directions one operation, the later button put before the
    // earlier. Row 2 going up and row 1 going down both move button 2 before button 1.
    QAction* first = buttons.value(qMin(row, other));
    QAction* second = buttons.value(qMax(row, other));
    if (first && second) {
        m_toolbar->removeAction(second);
        m_toolbar->insertAction(first, second);
    }
    QListWidgetItem* item = m_current->takeItem(row);
    m_current->insertItem(other, item);
    // Taking the item out made another one current; this puts the selection back on the moved
    // item, so repeated presses carry it further.
    m_current->setCurrentRow(other);
    UpdateButtons();
    m_current->setFocus();
}

// The end item allows adding but not removing or moving. With a count of 4, removing works on rows
// 0 to 2, up on 1 and 2, and down on 0 and 1.
void TToolbarConfigForm::UpdateButtons() {
    const int row = m_current->currentRow();
    const int end = m_current->count() - 1;
    const bool onButton = row >= 0 && row < end;
    m_btnRemove->setEnabled(onButton);
    m_btnUp->setEnabled(onButton && row > 0);
    m_btnDown->setEnabled(onButton && row < end - 1);
    m_btnAdd->setEnabled(m_usable->currentRow() >= 0 && row >= 0);
}

bool TToolbarConfigForm::eventFilter(QObject* watched, QEvent* e) {
    // The frame of a selection follows the list's focus.
    if ((watched == m_usable || watched == m_current) &&
        (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        static_cast<QListWidget*>(watched)->viewport()->update();
    // The focus event is passed on, not consumed, so the list still handles it itself.
    return QDialog::eventFilter(watched, e);
}

} // namespace kvl
