/*
 * Edits keyboard shortcuts on a working copy of the actions' settings. SetActionList fills the
 * copy and builds one row per action that can be assigned; each row stores the index of its entry,
 * which ties the list to the copy. Selecting a row shows its shortcuts, the capture box turns key
 * presses into shortcut text, and the two buttons change the copy and redraw the row. The actions
 * themselves change only when ApplyShortcuts runs, so dropping the widget without that call
 * discards the edits.
 */
#include "ui/dialogs/frm_key_config.h"

#include "core/settings/main_config.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace kvl {

namespace {

// Column 0 of a row holds the entry's index in m_working under this role, so rows may be reordered
// without losing their entry.
constexpr int kIndexRole = Qt::UserRole;
const QString kRowSeparator = QStringLiteral(", ");

// A category as the first column shows it: without its accelerator groups
// ("(&F)") or marks ("&File"), "/" read as ".".
QString CategoryText(QString category) {
    // The search resumes at the place of the cut, where the rest of the text has moved up.
    // "File(&F)/Edit(&E)" loses four characters at 4, then four at 9, and ends as "File.Edit".
    for (qsizetype open = category.indexOf(QLatin1String("(&")); open >= 0;
         open = category.indexOf(QLatin1String("(&"), open)) {
        const qsizetype close = category.indexOf(u')', open);
        // An unclosed group has to end the loop: nothing would be removed, and the same "(&" would
        // be found again forever.
        if (close < 0)
            break;
        category.remove(open, close - open + 1);
    }
    return WithoutMnemonics(category).replace(u'/', u'.');
}

QString Label(const TFrmKeyConfig::TKeyAction& action) {
    return ActionLabel(action.Caption, action.Hint);
}

// Keys that make no shortcut alone; the capture box waits for the key pressed with them.
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// Keys the dialog itself answers in the capture box: moving the focus and
// the default button. With Ctrl or Alt they are shortcuts too. Esc is
// captured like any other key, so that it never cancels the dialog's edits.
bool IsDialogKey(const QKeyEvent* key) {
    // Only these three modifiers count. The keypad flag is masked out, so Enter on the numeric
    // keypad is treated like Return, while Shift+Enter is captured as a shortcut.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(mods & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}

} // namespace

TFrmKeyConfig::TFrmKeyConfig(QWidget* parent)
    : QWidget(parent), m_lsvActions(new QTreeWidget(this)), m_edtHotKey(new QLineEdit(this)),
      m_chkDirectInput(new QCheckBox(tr("直接入力(&T)"), this)),
      m_btnRegister(new QPushButton(tr("割り当て(&G)"), this)), m_lsbKeys(new QListWidget(this)),
      m_btnRemove(new QPushButton(tr("解除(&R)"), this)), m_lblMessage(new QLabel(this)) {
    setObjectName(QStringLiteral("FrmKeyConfig"));
    m_lsvActions->setObjectName(QStringLiteral("LsvActions"));
    m_edtHotKey->setObjectName(QStringLiteral("EdtHotKey"));
    m_chkDirectInput->setObjectName(QStringLiteral("ChkDirectInput"));
    m_btnRegister->setObjectName(QStringLiteral("BtnRegister"));
    m_lsbKeys->setObjectName(QStringLiteral("LsbKeys"));
    m_btnRemove->setObjectName(QStringLiteral("BtnRemove"));
    m_lblMessage->setObjectName(QStringLiteral("LblMessage"));

    m_lsvActions->setColumnCount(2);
    m_lsvActions->setHeaderLabels({tr("アクション"), tr("割り当て")});
    m_lsvActions->setRootIsDecorated(false);
    m_lsvActions->setUniformRowHeights(true);
    m_lsvActions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lsvActions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsvActions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsvActions->header()->setSectionsClickable(false);
    m_lsvActions->header()->setSectionsMovable(false);
    // With stretching on, the last column would take the remaining width and override the share
    // FitColumns gives it.
    m_lsvActions->header()->setStretchLastSection(false);
    QFont fixed(TMainFont().Name);
    // The hint lets Qt choose another monospace font when the named face is not installed.
    fixed.setStyleHint(QFont::Monospace);
    m_lsvActions->setFont(fixed);
    m_lsvActions->installEventFilter(this);

    auto* lblHotKey = new QLabel(tr("ショートカットキー"), this);
    lblHotKey->setObjectName(QStringLiteral("LblHotKey"));
    lblHotKey->setBuddy(m_edtHotKey);
    auto* lblKeys = new QLabel(tr("現在の割り当て"), this);
    lblKeys->setObjectName(QStringLiteral("LblKeys"));
    lblKeys->setBuddy(m_lsbKeys);
    m_edtHotKey->installEventFilter(this);
    m_btnRegister->setEnabled(false);
    m_btnRemove->setEnabled(false);
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter could then
    // press one of these.
    m_btnRegister->setAutoDefault(false);
    m_btnRemove->setAutoDefault(false);
    m_lblMessage->setWordWrap(true);
    // Room for a message of two lines, so that the lists keep their size.
    m_lblMessage->setMinimumHeight(2 * m_lblMessage->fontMetrics().lineSpacing());
    m_lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->addWidget(lblHotKey);
    side->addWidget(m_edtHotKey);
    side->addWidget(m_chkDirectInput);
    side->addWidget(m_btnRegister);
    side->addSpacing(8);
    side->addWidget(lblKeys);
    side->addWidget(m_lsbKeys, 1);
    side->addWidget(m_btnRemove);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_lsvActions, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addWidget(m_lblMessage, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    m_lsvActions->setMinimumSize(460, 320);
    m_edtHotKey->setMinimumWidth(160);

    connect(m_lsvActions, &QTreeWidget::itemSelectionChanged, this, &TFrmKeyConfig::RefreshKeys);
    connect(m_edtHotKey, &QLineEdit::textChanged, this, &TFrmKeyConfig::UpdateRegister);
    connect(m_chkDirectInput, &QCheckBox::toggled, this, &TFrmKeyConfig::DirectInputChanged);
    connect(m_lsbKeys, &QListWidget::itemSelectionChanged, this, &TFrmKeyConfig::UpdateRemove);
    connect(m_btnRegister, &QPushButton::clicked, this, &TFrmKeyConfig::BtnRegisterClick);
    connect(m_btnRemove, &QPushButton::clicked, this, &TFrmKeyConfig::BtnRemoveClick);
    // The toggled signal has not fired yet, so the input method state is set here once to match
    // the unchecked box.
    DirectInputChanged();
}

void TFrmKeyConfig::SetActionList(const QList<QAction*>& actions) {
    m_actions = actions;
    m_working.clear();
    for (const QAction* action : actions) {
        const QString category = action->property("category").toString();
        // Actions without a category never enter the working copy: they get no row, ApplyShortcuts
        // leaves them alone, and CaptureKey does not report them as owners.
        if (category.isEmpty())
            continue;
        TKeyAction working;
        working.Name = action->objectName();
        working.Caption = ActionCaption(action);
        working.Category = category;
        working.Hint = action->property("hint").toString();
        working.Visible = action->isVisible();
        // An action without the "placeholder" property reads as false here and so counts as having
        // a handler.
        working.HasHandler = !action->isSeparator() && !action->property("placeholder").toBool();
        working.Shortcuts = ActionShortcuts(action);
        m_working << working;
    }
    m_lsvActions->clear();
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_working.size(); ++i) {
        const TKeyAction& a = m_working[i];
        // Entries skipped here stay in m_working, so a row's number and its entry's index can
        // differ: with entry 1 skipped, the second row stores index 2.
        if (!a.HasHandler || a.Caption == QLatin1String("-") || !a.Visible)
            continue;
        auto* row = new QTreeWidgetItem;
        // The index must be set before FillRow, which finds the entry through it and does not
        // check for null.
        row->setData(0, kIndexRole, i);
        FillRow(row);
        rows << row;
    }
    m_lsvActions->addTopLevelItems(rows);
    m_edtHotKey->clear();
    m_lblMessage->clear();
    RefreshKeys();
    FitColumns();
}

// Reorders the rows by the position of their category in the given list, compared in its raw form
// with accelerators. Categories not in the list rank as -1 and come first; rows of equal rank keep
// their order. Taking the rows out drops the selection, hence the refresh at the end.
void TFrmKeyConfig::SortByCategories(const QStringList& categories) {
    QList<QTreeWidgetItem*> rows;
    while (m_lsvActions->topLevelItemCount() > 0)
        rows << m_lsvActions->takeTopLevelItem(0);
    auto rank = [&](const QTreeWidgetItem* row) {
        return categories.indexOf(RowAction(row)->Category);
    };
    std::stable_sort(
        rows.begin(), rows.end(),
        [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return rank(a) < rank(b); });
    m_lsvActions->addTopLevelItems(rows);
    RefreshKeys();
}

// Writes the working copy back, matching by object name. Names should be unique, as the first
// action with the name takes the shortcuts. The pointers given to SetActionList are followed here,
// so those actions must still exist.
void TFrmKeyConfig::ApplyShortcuts() {
    for (const TKeyAction& working : m_working) {
        for (QAction* action : m_actions) {
            if (action->objectName() == working.Name) {
                SetActionShortcuts(action, working.Shortcuts);
                break;
            }
        }
    }
}

// The selected action is included if it holds the shortcut. The pointers lead into m_working and
// last only until SetActionList fills it again.
QList<const TFrmKeyConfig::TKeyAction*> TFrmKeyConfig::ShortcutOwners(TShortCut shortCut) const {
    QList<const TKeyAction*> owners;
    for (const TKeyAction& a : m_working) {
        if (a.HasHandler && a.Visible && a.Shortcuts.Holds(shortCut))
            owners << &a;
    }
    return owners;
}

TFrmKeyConfig::TKeyAction* TFrmKeyConfig::RowAction(const QTreeWidgetItem* row) {
    if (!row)
        return nullptr;
    const int index = row->data(0, kIndexRole).toInt();
    return index >= 0 && index < m_working.size() ? &m_working[index] : nullptr;
}

TFrmKeyConfig::TKeyAction* TFrmKeyConfig::SelectedAction() {
    const QList<QTreeWidgetItem*> selected = m_lsvActions->selectedItems();
    return selected.isEmpty() ? nullptr : RowAction(selected.front());
}

void TFrmKeyConfig::FillRow(QTreeWidgetItem* row) {
    const TKeyAction* a = RowAction(row);
    row->setText(0, CategoryText(a->Category) + u'.' + Label(*a));
    row->setText(1, a->Shortcuts.Texts().join(kRowSeparator));
}

void TFrmKeyConfig::RefreshKeys() {
    m_lsbKeys->clear();
    UpdateRegister();
    m_btnRemove->setEnabled(false);
    const TKeyAction* a = SelectedAction();
    if (!a)
        return;
    const QStringList texts = a->Shortcuts.Texts();
    // When there are only empty texts, the list stays empty rather than showing a blank entry that
    // could be selected.
    const bool allEmpty =
        std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
    if (!allEmpty)
        m_lsbKeys->addItems(texts);
    // Selecting the first entry makes the remove button usable at once.
    if (m_lsbKeys->count() > 0)
        m_lsbKeys->setCurrentRow(0);
    UpdateRemove();
}

// Runs on text changes and on selection changes, since either can make the assignment possible or
// impossible.
void TFrmKeyConfig::UpdateRegister() {
    m_btnRegister->setEnabled(SelectedAction() && TextToShortCut(m_edtHotKey->text()) != 0);
}

void TFrmKeyConfig::UpdateRemove() {
    m_btnRemove->setEnabled(SelectedAction() && !m_lsbKeys->selectedItems().isEmpty());
}

void TFrmKeyConfig::DirectInputChanged() {
    // While keys are captured no input method composes text in the box.
    m_edtHotKey->setAttribute(Qt::WA_InputMethodEnabled, m_chkDirectInput->isChecked());
}

void TFrmKeyConfig::CaptureKey(const QKeyEvent* key) {
    const TShortCut shortCut = ShortCutFromKey(key->key(), key->modifiers(), key->nativeScanCode());
    // Setting the text also fires textChanged, which updates the register button. The message
    // below only informs: a shortcut owned by another command can still be assigned, and that
    // command keeps it.
    m_edtHotKey->setText(ShortCutToText(shortCut));
    QStringList labels;
    for (const TKeyAction* owner : ShortcutOwners(shortCut))
        labels << Label(*owner);
    m_lblMessage->setText(labels.isEmpty() ? QString()
                                           : tr("割り当て済み：") + labels.join(kRowSeparator));
}

// Handles the box in two modes. With direct input on, only a plain Enter is intercepted and other
// keys edit the text. With it off, key presses become shortcuts, except those IsDialogKey leaves
// to the dialog.
bool TFrmKeyConfig::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_lsvActions && e->type() == QEvent::Resize) {
        FitColumns();
    } else if (watched == m_edtHotKey && m_chkDirectInput->isChecked()) {
        // Enter assigns the text written out, instead of closing the dialog.
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                BtnRegisterClick();
                return true;
            }
        }
    } else if (watched == m_edtHotKey) {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // Keys that would be the dialog's mnemonics are captured too.
            auto* key = static_cast<QKeyEvent*>(e);
            if (!IsDialogKey(key)) {
                // Accepting the override makes Qt send the key on as an ordinary KeyPress, which
                // the next case captures, instead of triggering a matching shortcut.
                key->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            if (IsDialogKey(key))
                break;
            if (!IsModifierKey(key->key()))
                CaptureKey(key);
            // Modifiers pressed alone are swallowed too, leaving the box's text as it was.
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TFrmKeyConfig::BtnRegisterClick() {
    TKeyAction* a = SelectedAction();
    if (!a)
        return;
    const TShortCut value = TextToShortCut(m_edtHotKey->text());
    // Enter in direct input mode calls this without going through the button, so unusable text can
    // arrive even while the button is disabled.
    if (value == 0) {
        m_lblMessage->setText(tr("このショートカットキーは適切ではありません。"));
        return;
    }
    // A shortcut the command holds already stays where it is.
    if (a->Shortcuts.Holds(value))
        return;
    // The primary slot is filled first, later shortcuts are appended as text. With Ctrl+A as
    // primary, adding F5 leaves the primary alone and puts F5 in Secondary.
    if (a->Shortcuts.Primary == 0)
        a->Shortcuts.Primary = value;
    else
        a->Shortcuts.Secondary << ShortCutToText(value);
    FillRow(m_lsvActions->selectedItems().front());
    RefreshKeys();
    m_edtHotKey->clear();
}

void TFrmKeyConfig::BtnRemoveClick() {
    TKeyAction* a = SelectedAction();
    const int entry = m_lsbKeys->currentRow();
    if (!a || entry < 0 || m_lsbKeys->selectedItems().isEmpty())
        return;
    TActionShortcuts& s = a->Shortcuts;
    // Entry 0 is the primary and entry n is Secondary[n - 1], so the order of the key list must
    // match. Removing the primary moves the first secondary up: from A with [B, C], removing entry
    // 0 leaves B with [C], while removing entry 2 leaves A with [B].
    if (entry > 0) {
        s.Secondary.removeAt(entry - 1);
    } else {
        s.Primary = 0;
        if (!s.Secondary.isEmpty())
            s.Primary = TextToShortCut(s.Secondary.takeFirst());
    }
    FillRow(m_lsvActions->selectedItems().front());
    RefreshKeys();
    m_edtHotKey->clear();
}

// Gives the columns 60% and 30% of the widget's full width, leaving a tenth for the frame and a
// scroll bar: a width of 460 gives 276 and 138, with 46 left over.
void TFrmKeyConfig::FitColumns() {
    const int width = m_lsvActions->width();
    m_lsvActions->setColumnWidth(0, int(std::lround(width * 0.6)));
    m_lsvActions->setColumnWidth(1, int(std::lround(width * 0.3)));
}

} // namespace kvl
