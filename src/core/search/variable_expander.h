#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

namespace kvl {

class TKvlFileList;

// Digits of a numbering variable that do not fit a signed 32-bit integer.
class EConvertError : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(EConvertError)

public:
    explicit EConvertError(const QString& digits);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// The date-format question (the window's prompt, or a command-line option).
class TTimeFormatQuestion {
public:
    virtual ~TTimeFormatQuestion() = default;
    // The pattern to use, given the default; raises EUserCancelException when
    // the user declines.
    virtual QString AskTimeFormat(const QString& defaultFormat) = 0;
};

// Where the text of the clipboard comes from.
class TClipboardSource {
public:
    virtual ~TClipboardSource() = default;
    // The clipboard's text; empty when it holds none.
    virtual QString ClipboardText() = 0;
};

// A clipboard that holds one text: given on a command line, or the
// clipboard's text as it was when a preview began.
class TFixedClipboard : public TClipboardSource {
public:
    explicit TFixedClipboard(QString text) : m_text(std::move(text)) {}
    QString ClipboardText() override { return m_text; }

private:
    QString m_text;
};

// What the variables draw on besides the file list.
struct TVariableContext {
    // The date-time pattern (DefTimeFormat), and whether to ask for it instead (AlwaysAsk).
    QString DefTimeFormat = QStringLiteral("yymmdd_hhnnss");
    bool AlwaysAsk = false;
    // Asked once per expansion when AlwaysAsk is set; without one the default is used.
    TTimeFormatQuestion* Question = nullptr;
    // Without one the clipboard counts as empty.
    TClipboardSource* Clipboard = nullptr;
    // The clock of <now>; the current local time when not set.
    std::function<QDateTime()> Now;
    // Told of each line left as it was because its file lacks the value of a
    // metadata variable: the line's index, the variable as written and why
    // the file has no value ("撮影日時がありません").
    std::function<void(int line, const QString& variable, const QString& reason)> OnValueMissing;
};

// Expands the variables of a text (lines separated by CR LF) whose first line
// is line firstLine of the list: <n digits> (serial numbers), <now>,
// <access>, <write>, <create>, <ext>, <file>, <folder>, then in one last pass
// <clip> and the metadata variables of photos and audio files (<taken>,
// <track:00>, <exif:KEY>, <tag:KEY> ...; see metadata_variables.h), whose
// values are never searched for variables. The metadata is read first, on
// the worker threads, for the lines that use it. A line whose file lacks a
// metadata value it uses stays as it was, takes no number, and is told to
// OnValueMissing. Lines from the first one without an entry on stay as they
// are. Blanks and line breaks at the end of the whole text are removed.
// Raises EUserCancelException when the date-format question is declined and
// EConvertError for numbering digits beyond a 32-bit integer; then nothing
// is returned.
QString ExpandVariables(const QString& text, int firstLine, const TKvlFileList& list,
                        const TVariableContext& context);

} // namespace kvl
