#include "core/search/variable_expander.h"

#include "core/metadata/metadata_reader.h"
#include "core/model/file_list.h"
#include "core/search/metadata_variables.h"
#include "core/search/value_modifier.h"
#include "core/text/code_points.h"
#include "core/text/date_format.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <optional>

namespace kvl {

EConvertError::EConvertError(const QString& digits)
    : std::runtime_error(digits.toStdString()),
      m_message(tr("'%1' は有効な整数値ではありません").arg(digits)) {}

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The clipboard's text up to its first line break.
QString ClipboardFirstLine(TClipboardSource* clipboard) {
    if (!clipboard)
        return QString();
    QString text = clipboard->ClipboardText();
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Where a numbering variable "<n" digits ">" begins in a line and what it spans.
struct TNumbering {
    qsizetype Start = 0;
    qsizetype Length = 0;
};

// The numbering variables of a line, left to right, without overlap.
QVarLengthArray<TNumbering, 4> NumberingsIn(QStringView line) {
    QVarLengthArray<TNumbering, 4> found;
    for (qsizetype open = line.indexOf(QLatin1String("<n")); open >= 0;
         open = line.indexOf(QLatin1String("<n"), open + 1)) {
        qsizetype end = open + 2;
        while (end < line.size() && line[end] >= u'0' && line[end] <= u'9')
            ++end;
        if (end == open + 2 || end == line.size() || line[end] != u'>')
            continue;
        found.append({open, end + 1 - open});
        open = end;
    }
    return found;
}

// Replaces the numbering variables of a line by counter + start value, each
// at least as wide as its digits. Returns whether the line held any. Of
// several with too many digits the last one is reported.
bool ExpandNumbering(QString& line, qint64 counter) {
    const QVarLengthArray<TNumbering, 4> numberings = NumberingsIn(line);
    if (numberings.isEmpty())
        return false;
    QVarLengthArray<QString, 4> numbers(numberings.size());
    for (qsizetype i = numberings.size() - 1; i >= 0; --i) {
        const QStringView digits =
            QStringView(line).sliced(numberings[i].Start + 2, numberings[i].Length - 3);
        bool ok = false;
        const int start = digits.toInt(&ok);
        if (!ok)
            throw EConvertError(digits.toString());
        numbers[i] = QString::number(counter + start).rightJustified(digits.size(), u'0');
    }
    QString result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < numberings.size(); ++i) {
        result += QStringView(line).sliced(copied, numberings[i].Start - copied);
        result += numbers[i];
        copied = numberings[i].Start + numberings[i].Length;
    }
    result += QStringView(line).sliced(copied);
    line = std::move(result);
    return true;
}

// The variables in the order they are expanded on each line, each written
// "<name>" or, with a modifier, "<name:modifier>".
// <clip> and the metadata variables come last, in one pass of their own
// (ExpandLastValues).
enum TVariable { vNow, vAccess, vWrite, vCreate, vExt, vFile, vFolder, vCount };

const QStringView kVariableNames[vCount] = {u"now", u"access", u"write", u"create",
                                            u"ext", u"file",   u"folder"};

constexpr quint32 PlainBit(TVariable v) {
    return 1u << (2 * v);
}
constexpr quint32 ModifiedBit(TVariable v) {
    return 2u << (2 * v);
}

// Which form of the named variable begins with the "<" at open: "<name>"
// (PlainBit), "<name:" (ModifiedBit) or neither (0).
quint32 FormAt(QStringView line, qsizetype open, TVariable v) {
    const QStringView name = kVariableNames[v];
    const qsizetype after = open + 1 + name.size();
    if (after >= line.size() || line[open + 1] != name[0] ||
        line.sliced(open + 1, name.size()) != name)
        return 0;
    if (line[after] == u'>')
        return PlainBit(v);
    return line[after] == u':' ? ModifiedBit(v) : 0;
}

// The forms of the variables a line holds, found in one pass over its "<".
quint32 VariablesIn(QStringView line) {
    quint32 found = 0;
    for (qsizetype open = line.indexOf(u'<'); open >= 0; open = line.indexOf(u'<', open + 1)) {
        for (int v = 0; v < vCount; ++v)
            found |= FormAt(line, open, TVariable(v));
    }
    return found;
}

// The line with every "<name>" of the variable replaced by the text, left to
// right; the text inserted is not searched.
QString ReplacePlain(const QString& line, TVariable v, const QString& text) {
    const qsizetype length = kVariableNames[v].size() + 2;
    QString result;
    result.reserve(line.size() - length + text.size());
    qsizetype copied = 0;
    for (qsizetype open = line.indexOf(u'<'); open >= 0; open = line.indexOf(u'<', open + 1)) {
        if (FormAt(line, open, v) != PlainBit(v))
            continue;
        result += QStringView(line).sliced(copied, open - copied);
        result += text;
        copied = open + length;
        open = copied - 1;
    }
    result += QStringView(line).sliced(copied);
    return result;
}

// Replaces every occurrence of a variable (plain, or with a modifier:
// "<file:upper>") by a value computed only when the line holds the variable.
// found holds the forms the line holds (VariablesIn), and afterwards those of
// the line with the values inserted, which the later variables search too.
template <typename Value> void ExpandOne(QString& line, quint32& found, TVariable v, Value value) {
    const bool hasPlain = found & PlainBit(v);
    const bool hasModified = found & ModifiedBit(v);
    if (!hasPlain && !hasModified)
        return;
    const QString text = value();
    if (hasPlain)
        line = ReplacePlain(line, v, text);
    if (hasModified) {
        line = ExpandModifiedValues(line, [&](QStringView name) -> std::optional<QString> {
            if (name == kVariableNames[v])
                return text;
            return std::nullopt;
        });
    }
    found = VariablesIn(line);
}

// The date texts of the file times of one expansion, by the second they fall
// on. Turning a file time into local time reads the time zone each time (a
// stat of /etc/localtime), and the files of a folder often share their
// seconds. The local time of a time at or after 1970 is that of its whole
// second plus the milliseconds, which no pattern shows; earlier times are
// kept by the millisecond.
class TFileTimeTexts {
public:
    explicit TFileTimeTexts(const QString& format) : m_format(format) {}

    template <typename LocalTime> QString Text(qint64 msecs, LocalTime localTime) {
        const qint64 key = msecs >= 0 ? msecs - msecs % 1000 : msecs;
        auto it = m_texts.constFind(key);
        if (it == m_texts.constEnd())
            it = m_texts.insert(key, FormatDateTime(m_format, localTime()));
        return *it;
    }

private:
    QString m_format;
    QHash<qint64, QString> m_texts;
};

// The values of the file and the clock, in their order (see TVariable).
void ExpandFileValues(QString& line, quint32& found, const TKvlFile* entry,
                      const QString& timeFormat, TFileTimeTexts& fileTimes,
                      const TVariableContext& context) {
    ExpandOne(line, found, vNow, [&] {
        return FormatDateTime(timeFormat,
                              context.Now ? context.Now() : QDateTime::currentDateTime());
    });
    const TSearchRec& rec = entry->SearchRec;
    ExpandOne(line, found, vAccess, [&] {
        return fileTimes.Text(rec.LastAccessTime, [&] { return entry->GetLastAccessTime(); });
    });
    ExpandOne(line, found, vWrite, [&] {
        return fileTimes.Text(rec.LastWriteTime, [&] { return entry->GetLastWriteTime(); });
    });
    ExpandOne(line, found, vCreate, [&] {
        return fileTimes.Text(rec.CreationTime, [&] { return entry->GetCreationTime(); });
    });
    ExpandOne(line, found, vExt, [&] { return entry->GetExtension().remove(u'.'); });
    ExpandOne(line, found, vFile, [&] { return entry->GetBaseName(); });
    ExpandOne(line, found, vFolder,
              [&] { return ParentFolderName(entry->GetFullPath(), entry->Style()); });
}

// Replaces <clip> (plain or with a modifier) and the metadata variables of
// a line in one pass, left to right, so that no value inserted is searched
// for variables. Returns the first metadata variable whose value the file
// lacks and why (the line is then left as it was), or nothing.
std::optional<std::pair<QString, QString>>
ExpandLastValues(QString& line, const QString& clip, TKvlFile* entry, const QString& timeFormat) {
    QString result;
    qsizetype copied = 0;
    for (qsizetype open = line.indexOf(u'<'); open >= 0; open = line.indexOf(u'<', open + 1)) {
        const qsizetype close = line.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const QStringView inside = QStringView(line).sliced(open + 1, close - open - 1);
        if (inside.contains(u'<'))
            continue;
        std::optional<QString> value;
        if (inside == u"clip") {
            value = clip;
        } else if (inside.startsWith(u"clip:")) {
            value = ApplyValueModifier(clip, inside.sliced(5));
        } else if (const std::optional<TMetadataReference> ref = ParseMetadataReference(inside)) {
            TMetadataRequest request;
            AddToRequest(request, *ref);
            // A variable no reading asked for (one a value inserted before
            // brought in) is read now.
            if (!entry->Metadata || !entry->Metadata->Answers(request))
                entry->Metadata = ReadFileMetadata(entry->GetFullPath(), request, entry->Metadata);
            value = MetadataValue(*entry->Metadata, ref->Name, timeFormat, entry->Style());
            if (!value)
                return std::pair(inside.toString().prepend(u'<').append(u'>'),
                                 MissingValueReason(*entry->Metadata, ref->Name));
            if (!ref->Modifier.isEmpty())
                value = ApplyValueModifier(*value, ref->Modifier);
        }
        if (!value)
            continue;
        result += QStringView(line).sliced(copied, open - copied);
        result += *value;
        copied = close + 1;
        open = close;
    }
    if (copied == 0)
        return std::nullopt;
    result += QStringView(line).sliced(copied);
    line = std::move(result);
    return std::nullopt;
}

} // namespace

QString ExpandVariables(const QString& text, int firstLine, const TKvlFileList& list,
                        const TVariableContext& context) {
    const QString clip = ClipboardFirstLine(context.Clipboard);
    qint64 counter = 0;
    std::optional<QString> timeFormat;
    std::optional<TFileTimeTexts> fileTimes;
    QStringList lines = text.split(kLineBreak);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const qsizetype index = firstLine + k;
        if (index < 0 || index >= list.Count())
            break;
        if (!timeFormat) {
            timeFormat = context.AlwaysAsk && context.Question
                             ? context.Question->AskTimeFormat(context.DefTimeFormat)
                             : context.DefTimeFormat;
            fileTimes.emplace(*timeFormat);
            ReadMetadataOfLines(lines, k, firstLine, list);
        }
        TKvlFile* entry = list.GetEntry(int(index));
        QString& line = lines[k];
        const QString given = line;
        const bool numbered = ExpandNumbering(line, counter);
        if (numbered)
            ++counter;
        quint32 found = VariablesIn(line);
        if (found)
            ExpandFileValues(line, found, entry, *timeFormat, *fileTimes, context);
        if (!line.contains(u'<'))
            continue;
        if (const auto missing = ExpandLastValues(line, clip, entry, *timeFormat)) {
            // No name is made from a missing value: the line stays as it
            // was and gives its number back.
            line = given;
            if (numbered)
                --counter;
            if (context.OnValueMissing)
                context.OnValueMissing(int(index), missing->first, missing->second);
        }
    }
    return TrimRightBlanks(lines.join(kLineBreak));
}

} // namespace kvl
