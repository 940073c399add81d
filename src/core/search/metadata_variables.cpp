/*
 * Finds the metadata variables written in lines, gets the files' metadata read for them and turns
 * the readings into text fit for a name. A line passes through ForEachReference and
 * ParseMetadataReference, and what they find is gathered into a TMetadataRequest. ReadWanted
 * carries out such requests on the worker threads and leaves each reading on its entry.
 * MetadataValue, MissingValueReason and MetadataListing work on a finished reading, so the reading
 * step has to come before them.
 */
#include "core/search/metadata_variables.h"

#include "core/metadata/metadata_reader.h"
#include "core/model/file_list.h"
#include "core/platform/parallel.h"
#include "core/search/value_modifier.h"
#include "core/text/date_format.h"

#include <QCoreApplication>
#include <vector>

namespace kvl {

namespace {

// A trial on an empty value decides, so there is no second list of modifiers to keep in step with
// ApplyValueModifier.
bool IsModifier(QStringView text) {
    return ApplyValueModifier(QString(), text).has_value();
}

// The metadata variables of a line, left to right; every other "<...>"
// stays as written.
template <typename Each> void ForEachReference(QStringView line, Each each) {
    for (qsizetype open = line.indexOf(u'<'); open >= 0; open = line.indexOf(u'<', open + 1)) {
        const qsizetype close = line.indexOf(u'>', open + 1);
        // Without a ">" after this "<" there is none after a later one either, so the rest of the
        // line holds no variable.
        if (close < 0)
            return;
        const QStringView inside = line.sliced(open + 1, close - open - 1);
        // The "<" nearest to the ">" is the one that counts: in "<a<taken>" the first try sees
        // "a<taken" and is passed over, the next finds "taken".
        if (inside.contains(u'<'))
            continue;
        if (std::optional<TMetadataReference> ref = ParseMetadataReference(inside)) {
            ref->Start = open;
            ref->Length = close + 1 - open;
            each(*ref);
            // The search goes on behind the ">" of the variable just handled.
            open = close;
        }
    }
}

// How many files one task of the readings takes.
constexpr int kFilesPerTask = 16;

} // namespace

// The letters tested first must include the initial of each accepted name and prefix: a new
// variable with another initial would be turned away before its name is looked up.
std::optional<TMetadataReference> ParseMetadataReference(QStringView inside) {
    // The first letters of the names and prefixes, to pass over the other
    // variables (<n01>, <file>, <now> ...) at once.
    if (inside.isEmpty() || !QStringView(u"adeghilmtwy").contains(inside[0]))
        return std::nullopt;
    TMetadataReference ref;
    for (const QStringView prefix : {kExifPrefix, kTagPrefix}) {
        if (!inside.startsWith(prefix))
            continue;
        QStringView key = inside.sliced(prefix.size());
        // With "tag:COMPOSER:upper" the key is split at its last colon into "COMPOSER" and
        // "upper". When the tail is no modifier, the colon and the tail stay part of the key.
        const qsizetype colon = key.lastIndexOf(u':');
        if (colon >= 0 && IsModifier(key.sliced(colon + 1))) {
            ref.Modifier = key.sliced(colon + 1).toString();
            key = key.first(colon);
        }
        // Reached with "exif:" alone, or when a modifier follows the prefix directly and leaves no
        // key.
        if (key.isEmpty())
            return std::nullopt;
        // Tag names are matched in upper case, so "<tag:composer>" and "<tag:COMPOSER>" ask for
        // the same value. Exif keys keep the case they were written in.
        ref.Name =
            prefix.toString() + (prefix == kTagPrefix ? key.toString().toUpper() : key.toString());
        return ref;
    }
    // Plain names hold no colon, so the first one ends the name: "track:00" gives "track" and
    // "00". An unknown modifier rejects the whole reference, which then stays in the line as text.
    const qsizetype colon = inside.indexOf(u':');
    const QStringView name = colon < 0 ? inside : inside.first(colon);
    if (!ImageVariableNames().contains(name) && !AudioVariableNames().contains(name))
        return std::nullopt;
    if (colon >= 0) {
        if (!IsModifier(inside.sliced(colon + 1)))
            return std::nullopt;
        ref.Modifier = inside.sliced(colon + 1).toString();
    }
    ref.Name = name.toString();
    return ref;
}

bool HoldsMetadataVariable(QStringView line) {
    bool found = false;
    if (line.contains(u'<'))
        ForEachReference(line, [&](const TMetadataReference&) { found = true; });
    return found;
}

// Each key or name is entered once, however often the line uses it. An Exif key goes in without
// its "exif:" prefix; a "tag:" reference leaves the request as it is.
void AddToRequest(TMetadataRequest& request, const TMetadataReference& ref) {
    if (ref.Name.startsWith(kExifPrefix)) {
        const QString key = ref.Name.sliced(kExifPrefix.size());
        if (!request.ExifKeys.contains(key))
            request.ExifKeys << key;
    } else if (!ref.Name.startsWith(kTagPrefix) && !request.Variables.contains(ref.Name)) {
        request.Variables << ref.Name;
    }
}

TMetadataRequest MetadataRequestFor(QStringView line) {
    TMetadataRequest request;
    ForEachReference(line, [&](const TMetadataReference& ref) { AddToRequest(request, ref); });
    return request;
}

std::optional<QString> NameSafeValue(const QString& value, PathStyle style) {
    // Trimming comes before the replacement, so a line break at the end vanishes while one inside
    // becomes "_": " AC/DC\n" gives "AC_DC".
    QString safe = value.trimmed();
    for (QChar& c : safe) {
        const bool forbidden = c == u'/' || c.category() == QChar::Other_Control ||
                               (style == PathStyle::Windows &&
                                (c == u'\\' || c == u':' || IsForbiddenWindowsPathChar(c)));
        if (forbidden)
            c = u'_';
    }
    // Only a value that was empty or all blanks ends up here; "/" alone still gives "_".
    if (safe.isEmpty())
        return std::nullopt;
    return safe;
}

std::optional<QString> MetadataValue(const TFileMetadata& reading, const QString& name,
                                     const QString& timeFormat, PathStyle style) {
    // The date is kept apart from the other values because its text depends on the pattern. The
    // formatted text is made fit for a name as well: in the Windows style a colon from the pattern
    // becomes "_".
    if (name == QLatin1String("taken")) {
        if (!reading.Taken)
            return std::nullopt;
        return NameSafeValue(FormatDateTime(timeFormat, *reading.Taken), style);
    }
    const auto it = reading.Values.constFind(name);
    if (it == reading.Values.constEnd())
        return std::nullopt;
    return NameSafeValue(*it, style);
}

QString MetadataVariableMeaning(const QString& name) {
    // The macro only marks the texts for translation; translate() runs at each lookup, so the
    // static table does not fix the language. A plain name without a row here is returned as its
    // own meaning.
    static const struct {
        const char* name;
        const char* meaning;
    } meanings[] = {
        {"taken", QT_TRANSLATE_NOOP("MetadataVariables", "撮影日時")},
        {"make", QT_TRANSLATE_NOOP("MetadataVariables", "カメラのメーカー")},
        {"model", QT_TRANSLATE_NOOP("MetadataVariables", "カメラの機種")},
        {"lens", QT_TRANSLATE_NOOP("MetadataVariables", "レンズ")},
        {"width", QT_TRANSLATE_NOOP("MetadataVariables", "画像の幅")},
        {"height", QT_TRANSLATE_NOOP("MetadataVariables", "画像の高さ")},
        {"iso", QT_TRANSLATE_NOOP("MetadataVariables", "ISO感度")},
        {"artist", QT_TRANSLATE_NOOP("MetadataVariables", "アーティスト")},
        {"albumartist", QT_TRANSLATE_NOOP("MetadataVariables", "アルバムアーティスト")},
        {"album", QT_TRANSLATE_NOOP("MetadataVariables", "アルバム")},
        {"title", QT_TRANSLATE_NOOP("MetadataVariables", "タイトル")},
        {"track", QT_TRANSLATE_NOOP("MetadataVariables", "トラック番号")},
        {"disc", QT_TRANSLATE_NOOP("MetadataVariables", "ディスク番号")},
        {"year", QT_TRANSLATE_NOOP("MetadataVariables", "年")},
        {"genre", QT_TRANSLATE_NOOP("MetadataVariables", "ジャンル")},
        {"duration", QT_TRANSLATE_NOOP("MetadataVariables", "長さ")},
    };
    for (const auto& m : meanings) {
        if (name == QLatin1String(m.name))
            return QCoreApplication::translate("MetadataVariables", m.meaning);
    }
    if (name.startsWith(kExifPrefix))
        return name.sliced(kExifPrefix.size());
    if (name.startsWith(kTagPrefix))
        return name.sliced(kTagPrefix.size());
    return name;
}

// Meant for a name already found to have no value; the reading is not searched for it again. A
// failure to read the file takes precedence over the single missing value.
QString MissingValueReason(const TFileMetadata& reading, const QString& name) {
    if (!reading.Unreadable.isEmpty())
        return QCoreApplication::translate("MetadataVariables", "タグを読めません: %1")
            .arg(reading.Unreadable);
    return QCoreApplication::translate("MetadataVariables", "%1がありません")
        .arg(MetadataVariableMeaning(name));
}

namespace {

using TWantedReadings = std::vector<std::pair<TKvlFile*, TMetadataRequest>>;

// Reads the metadata of the entries on the worker threads, a few files a
// task (files differ much in what reading them costs).
void ReadWanted(const TWantedReadings& wanted) {
    if (wanted.empty())
        return;
    PrepareMetadataReaders();
    const int n = int(wanted.size());
    auto read = [&wanted](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            // Tasks write to their entries without a lock. This holds because the ranges do not
            // overlap and the callers put each list index into the wanted readings at most once.
            TKvlFile* entry = wanted[size_t(i)].first;
            entry->Metadata =
                ReadFileMetadata(entry->GetFullPath(), wanted[size_t(i)].second, entry->Metadata);
        }
    };
    TTaskGroup tasks;
    // With 40 files the tasks take 0 to 15, 16 to 31 and 32 to 39.
    for (int begin = 0; begin < n; begin += kFilesPerTask)
        tasks.Start([=] { read(begin, std::min(n, begin + kFilesPerTask)); });
    // The tasks hold the wanted readings by reference, so they must end before this function
    // returns.
    tasks.Wait();
}

} // namespace

void ReadMetadataOfLines(const QStringList& lines, qsizetype from, int firstLine,
                         const TKvlFileList& list) {
    TWantedReadings wanted;
    for (qsizetype k = from; k < lines.size(); ++k) {
        // The entry follows from k itself, not from its distance to the start: with firstLine 5
        // and from 2, the first line looked at belongs to entry 7.
        const qsizetype index = firstLine + k;
        if (index < 0 || index >= list.Count())
            break;
        if (HoldsMetadataVariable(lines[k]))
            wanted.emplace_back(list.GetEntry(int(index)), MetadataRequestFor(lines[k]));
    }
    ReadWanted(wanted);
}

void ReadMetadataOfFiles(const TKvlFileList& list, const TMetadataRequest& request) {
    TWantedReadings wanted;
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.GetEntry(i)->IsDirectory())
            wanted.emplace_back(list.GetEntry(i), request);
    }
    ReadWanted(wanted);
}

void ReadAllMetadata(const TKvlFileList& list) {
    TMetadataRequest all;
    all.AllKeys = true;
    ReadMetadataOfFiles(list, all);
}

QList<std::pair<QString, QString>> MetadataListing(const TFileMetadata& reading,
                                                   const QString& timeFormat, PathStyle style) {
    QList<std::pair<QString, QString>> listing;
    auto add = [&](const QString& name) {
        // Variables without a usable value are left out, so a blank value gives no row.
        if (const std::optional<QString> value = MetadataValue(reading, name, timeFormat, style))
            listing.append({name, *value});
    };
    for (const QString& name : ImageVariableNames() + AudioVariableNames())
        add(name);
    // Plain names in Order are skipped because the loop above has dealt with the plain variables;
    // the prefixed keys keep the order of the reading.
    for (const QString& name : reading.Order) {
        if (name.startsWith(kExifPrefix) || name.startsWith(kTagPrefix))
            add(name);
    }
    return listing;
}

} // namespace kvl
