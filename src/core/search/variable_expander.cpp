#include "core/search/variable_expander.h"

#include "core/model/file_list.h"
#include "core/search/vbs_reg_exp.h"
#include "core/text/code_points.h"
#include "core/text/date_format.h"

#include <optional>

namespace kvl {

EConvertError::EConvertError(const QString& digits)
    : std::runtime_error(digits.toStdString()),
      m_message(tr("'%1' は有効な整数値ではありません").arg(digits)) {}

namespace {

const QString kNumberingPattern = QStringLiteral("<n[0-9]+?>");
const QString kLineBreak = QStringLiteral("\r\n");

// The clipboard's text up to its first line break.
QString ClipboardFirstLine(TClipboardSource* clipboard) {
    if (!clipboard)
        return QString();
    QString text = clipboard->ClipboardText();
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Replaces the numbering variables of a line by counter + start value, each
// at least as wide as its digits. Returns whether the line held any.
bool ExpandNumbering(QString& line, qint64 counter) {
    static TVbsRegExp numbering = [] {
        TVbsRegExp re;
        re.SetGlobal(true);
        re.SetMultiline(true);
        re.SetPattern(kNumberingPattern);
        return re;
    }();
    if (!line.contains(QLatin1String("<n")))
        return false;
    const TMatchCollection matches = numbering.Execute(line);
    if (matches.isEmpty())
        return false;
    TCodePoints text = ToCodePoints(line);
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const TMatch& m = matches[i];
        const QString digits = m.Value.mid(2, m.Value.size() - 3);
        bool ok = false;
        const int start = digits.toInt(&ok);
        if (!ok)
            throw EConvertError(digits);
        const QString number =
            QStringLiteral("%1").arg(counter + start, int(digits.size()), 10, QLatin1Char('0'));
        text.replace(size_t(m.FirstIndex - 1), size_t(m.Length), ToCodePoints(number));
    }
    line = FromCodePoints(text);
    return true;
}

// Replaces every occurrence of a variable by a value computed only when the
// line holds the variable.
template <typename Value> void ExpandOne(QString& line, QLatin1String variable, Value value) {
    if (line.contains(variable))
        line.replace(variable, value());
}

} // namespace

QString ExpandVariables(const QString& text, int firstLine, const TKvlFileList& list,
                        const TVariableContext& context) {
    const QString clip = ClipboardFirstLine(context.Clipboard);
    qint64 counter = 0;
    std::optional<QString> timeFormat;
    QStringList lines = text.split(kLineBreak);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const qsizetype index = firstLine + k;
        if (index < 0 || index >= list.Count())
            break;
        if (!timeFormat) {
            timeFormat = context.AlwaysAsk && context.Question
                             ? context.Question->AskTimeFormat(context.DefTimeFormat)
                             : context.DefTimeFormat;
        }
        const TKvlFile* entry = list.GetEntry(int(index));
        QString& line = lines[k];
        if (ExpandNumbering(line, counter))
            ++counter;
        auto date = [&](const QDateTime& time) {
            return FormatDateTime(*timeFormat, time);
        };
        ExpandOne(line, QLatin1String("<now>"),
                  [&] { return date(context.Now ? context.Now() : QDateTime::currentDateTime()); });
        ExpandOne(line, QLatin1String("<access>"),
                  [&] { return date(entry->GetLastAccessTime()); });
        ExpandOne(line, QLatin1String("<write>"), [&] { return date(entry->GetLastWriteTime()); });
        ExpandOne(line, QLatin1String("<create>"), [&] { return date(entry->GetCreationTime()); });
        ExpandOne(line, QLatin1String("<ext>"), [&] { return entry->GetExtension().remove(u'.'); });
        ExpandOne(line, QLatin1String("<file>"), [&] { return entry->GetBaseName(); });
        ExpandOne(line, QLatin1String("<folder>"),
                  [&] { return ParentFolderName(entry->GetFullPath(), entry->Style()); });
        ExpandOne(line, QLatin1String("<clip>"), [&] { return clip; });
    }
    return TrimRightBlanks(lines.join(kLineBreak));
}

} // namespace kvl
