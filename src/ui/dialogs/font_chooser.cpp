/*
 * Offers the installed fixed-pitch families in a list beside a point size, with a sample label
 * that follows both. The constructor fills the widgets from the initial font and only then
 * connects their signals. Each change runs UpdateSample, which sets the sample's font from
 * SelectedFont and lets OK be pressed only while a family is current. After the dialog closes, the
 * caller takes the result from SelectedFont.
 */
#include "ui/dialogs/font_chooser.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace kvl {

namespace {

constexpr int kMinSize = 6;
constexpr int kMaxSize = 72;

// Every printable ASCII character has the same advance.
bool HasUniformLatinWidth(const QString& family) {
    const QFontMetricsF metrics{QFont(family)};
    // The advance of "M" is the reference for the other characters. A font that measures nothing
    // is refused here, since widths of zero would all agree with each other.
    const qreal width = metrics.horizontalAdvance(u'M');
    if (width <= 0)
        return false;
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        // The advances are fractional, so a difference of up to 0.01 pixel counts as equal.
        if (std::abs(metrics.horizontalAdvance(QChar(c)) - width) > 0.01)
            return false;
    }
    return true;
}

} // namespace

QStringList FixedPitchFamilies() {
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        if (systems.contains(QFontDatabase::Symbol) || !systems.contains(QFontDatabase::Latin))
            continue;
        // The measurement runs only for families the database does not report as fixed pitch,
        // which lets in dual-width fonts with uniform Latin letters.
        if (QFontDatabase::isFixedPitch(family) || HasUniformLatinWidth(family))
            families << family;
    }
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

TFontChooser::TFontChooser(const QFont& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_families(new QListWidget(this)),
      m_size(new QSpinBox(this)), m_sample(new QLabel(this)) {
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(tr("フォント"));
    m_families->setObjectName(QStringLiteral("LsbFamilies"));
    m_size->setObjectName(QStringLiteral("EdtSize"));
    m_sample->setObjectName(QStringLiteral("LblSample"));

    m_families->addItems(FixedPitchFamilies());
    const QList<QListWidgetItem*> found = m_families->findItems(initial.family(), Qt::MatchExactly);
    // A face that is not installed is not offered: nothing is chosen then.
    if (!found.isEmpty())
        m_families->setCurrentItem(found.front());
    m_size->setRange(kMinSize, kMaxSize);
    // pointSize() is -1 for a font sized in pixels, so the value is bounded first: -1 becomes 6
    // and 80 becomes 72.
    m_size->setValue(qBound(kMinSize, initial.pointSize(), kMaxSize));
    m_sample->setText(tr("AaBbYyZz 0123 ＡａあアＺｚ亜"));
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(320, 64);

    auto* lblFamily = new QLabel(tr("フォント名(&F):"), this);
    lblFamily->setBuddy(m_families);
    auto* lblSize = new QLabel(tr("サイズ(&S):"), this);
    lblSize->setBuddy(m_size);
    auto* lblSample = new QLabel(tr("サンプル"), this);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFamily, 0, 0);
    grid->addWidget(lblSize, 0, 1);
    grid->addWidget(m_families, 1, 0);
    grid->addWidget(m_size, 1, 1, Qt::AlignTop);
    grid->addWidget(lblSample, 2, 0, 1, 2);
    grid->addWidget(m_sample, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    m_families->setMinimumHeight(200);

    // Connected after the first fill, so UpdateSample runs once below, when m_ok exists for it to
    // use.
    connect(m_families, &QListWidget::currentRowChanged, this, &TFontChooser::UpdateSample);
    connect(m_size, &QSpinBox::valueChanged, this, &TFontChooser::UpdateSample);
    UpdateSample();
}

QFont TFontChooser::SelectedFont() const {
    const QListWidgetItem* item = m_families->currentItem();
    // Built from the family name alone: weight and style of the initial font are not carried over.
    // Without a current item the initial family stands in.
    QFont font(item ? item->text() : m_initial.family());
    font.setPointSize(m_size->value());
    return font;
}

void TFontChooser::UpdateSample() {
    m_ok->setEnabled(m_families->currentItem() != nullptr);
    m_sample->setFont(SelectedFont());
}

} // namespace kvl
