/*
 * Lets the user edit a date-time pattern while a label shows the current time in it, and wraps
 * this in a function that returns the pattern or throws. The edit holds the text being typed, and
 * the accepted pattern is stored apart from it, replaced only by SetTimeFormat and by OK. Typing
 * therefore changes the sample but not the result.
 */
#include "ui/dialogs/time_format_confirm_dialog.h"

#include "core/search/user_cancel_exception.h"
#include "core/text/date_format.h"
#include "ui/widgets/input_support_button.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvl {

TTimeFormatConfirmDialog::TTimeFormatConfirmDialog(QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)), m_variants(new TInputSupportButton(this)),
      m_sample(new QLabel(this)), m_ok(new QPushButton(tr("OK"), this)),
      m_cancel(new QPushButton(tr("キャンセル"), this)) {
    setObjectName(QStringLiteral("TimeFormatConfirmDialog"));
    setWindowTitle(tr("日時の書式設定"));
    m_edit->setObjectName(QStringLiteral("LbeDefTimeFormat"));
    m_variants->setObjectName(QStringLiteral("IsbDefTimeFormatVariant"));
    m_sample->setObjectName(QStringLiteral("LblDefTimeFormatTest"));
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));

    auto* label = new QLabel(tr("書式"), this);
    label->setBuddy(m_edit);
    m_variants->setText(tr("変数(&V)..."));
    m_variants->SetItems(TimeFormatItems());
    m_variants->SetControl(m_edit);
    m_variants->Loaded();

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &TTimeFormatConfirmDialog::UpdateSample);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(m_edit, 1, 0);
    grid->addWidget(m_variants, 1, 1);
    grid->addWidget(m_sample, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // The dialog keeps to its layout's size, so the user cannot resize it and a longer sample can
    // widen it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setMinimumWidth(240);

    // A starting pattern for callers that set none; the sample is filled at the same time.
    SetTimeFormat(QStringLiteral("yymmdd_hhnnss"));
}

void TTimeFormatConfirmDialog::SetTimeFormat(const QString& format) {
    m_edit->setText(format);
    // Setting the text the edit already holds emits no textChanged, so the sample is renewed here
    // as well.
    UpdateSample();
    m_timeFormat = format;
}

void TTimeFormatConfirmDialog::UpdateSample() {
    // The clock is read when the text changes, not by a timer, so the sample stands still between
    // edits.
    m_sample->setText(tr("サンプル：") +
                      FormatDateTime(m_edit->text(), QDateTime::currentDateTime()));
}

void TTimeFormatConfirmDialog::accept() {
    // Stored before the base call ends exec(), so the caller finds the new pattern when it
    // returns.
    m_timeFormat = m_edit->text();
    QDialog::accept();
}

QString AskTimeFormat(const QString& defaultFormat, bool alwaysAsk, QWidget* parent) {
    if (!alwaysAsk)
        return defaultFormat;
    TTimeFormatConfirmDialog dialog(parent);
    dialog.SetTimeFormat(defaultFormat);
    // Cancelling leaves by exception, so a caller cannot take an empty or default pattern for the
    // user's answer.
    if (dialog.exec() != QDialog::Accepted)
        throw EUserCancelException();
    return dialog.TimeFormat();
}

} // namespace kvl
