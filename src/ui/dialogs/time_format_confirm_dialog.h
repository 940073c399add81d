#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvl {

class TInputSupportButton;

// Asks for the date-time pattern of a date about to be inserted, with a
// sample of the current time in that pattern.
class TTimeFormatConfirmDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTimeFormatConfirmDialog(QWidget* parent = nullptr);

    // Shows the pattern in the edit and takes it as TimeFormat.
    void SetTimeFormat(const QString& format);
    // The chosen pattern: the edit's text once OK was pressed.
    const QString& TimeFormat() const { return m_timeFormat; }

    QLineEdit* LbeDefTimeFormat() const { return m_edit; }
    TInputSupportButton* IsbDefTimeFormatVariant() const { return m_variants; }
    QLabel* LblDefTimeFormatTest() const { return m_sample; }

    void accept() override;

private:
    void UpdateSample();

    QLineEdit* m_edit;
    TInputSupportButton* m_variants;
    QLabel* m_sample;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_timeFormat;
};

// The pattern for an inserted date: the default without a question when
// alwaysAsk is off, else the one the user confirms. Raises
// EUserCancelException when the user cancels.
QString AskTimeFormat(const QString& defaultFormat, bool alwaysAsk, QWidget* parent = nullptr);

} // namespace kvl
