/*
 * Reads the tags and the length of an audio file through TagLib and stores them as named text
 * values. ReadAudioMetadata wraps the descriptor in a budgeted stream, fills the fixed variables
 * first, with track, disc and date cut down by small helpers, and then adds every property
 * unshortened under a "tag:" name. Missing tags need no checks on the way, because they become
 * empty strings and TFileMetadata::Set drops those.
 */
#include "core/metadata/audio_metadata.h"

#include "core/metadata/bounded_stream.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace kvl {

namespace {

// The most a reading may take of one file. Tags and stream headers lie at
// the start and the end of a file; this leaves room for large cover art.
constexpr long kReadBudget = 16L << 20;

QString ToQString(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

// The values of a property, joined.
QString Joined(const TagLib::StringList& values) {
    QStringList parts;
    for (const TagLib::String& v : values)
        parts << ToQString(v);
    return parts.join(QStringLiteral(", "));
}

// "3/12" -> "3": the number before any "/".
QString NumberPart(const QString& value) {
    // Takes the text as it is, without checking for digits; "/12" gives an empty string.
    return value.section(u'/', 0, 0).trimmed();
}

// The year of a date tag ("2003", "2003-05-01"): its leading four digits.
QString YearPart(const QString& value) {
    const QString t = value.trimmed();
    // "20030501" gives "2003", while "May 2003" or "99" gives an empty string, so no year is set.
    if (t.size() >= 4 && std::all_of(t.begin(), t.begin() + 4, [](QChar c) { return c.isDigit(); }))
        return t.left(4);
    return QString();
}

} // namespace

bool IsAudioFileName(const QString& path) {
    static const QStringList extensions{
        QStringLiteral("mp3"),  QStringLiteral("flac"), QStringLiteral("ogg"),
        QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("spx"),
        QStringLiteral("m4a"),  QStringLiteral("m4b"),  QStringLiteral("mp4"),
        QStringLiteral("aac"),  QStringLiteral("wav"),  QStringLiteral("aif"),
        QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("ape"),
        QStringLiteral("wma"),  QStringLiteral("asf"),  QStringLiteral("wv"),
        QStringLiteral("mpc"),  QStringLiteral("tta"),  QStringLiteral("dsf")};
    // Only what follows the last dot counts, in any case: "Song.FLAC" matches, a file named just
    // "mp3" does not.
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

void ReadAudioMetadata(int fd, const QString& path, qint64 size, TFileMetadata& into) {
    // Declared before ref so that it is destroyed after it: FileRef uses the stream but does not
    // own it.
    TBoundedStream stream(fd, QFile::encodeName(path), long(size), kReadBudget);
    const TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Fast);
    if (ref.isNull()) {
        into.Unreadable = QCoreApplication::translate("Metadata", "形式を読めません");
        return;
    }
    const TagLib::PropertyMap properties = ref.file()->properties();
    auto value = [&](const char* key) {
        const auto it = properties.find(key);
        return it == properties.end() ? QString() : Joined(it->second);
    };
    into.Set(QStringLiteral("artist"), value("ARTIST"));
    into.Set(QStringLiteral("albumartist"), value("ALBUMARTIST"));
    into.Set(QStringLiteral("album"), value("ALBUM"));
    into.Set(QStringLiteral("title"), value("TITLE"));
    into.Set(QStringLiteral("track"), NumberPart(value("TRACKNUMBER")));
    into.Set(QStringLiteral("disc"), NumberPart(value("DISCNUMBER")));
    into.Set(QStringLiteral("year"), YearPart(value("DATE")));
    into.Set(QStringLiteral("genre"), value("GENRE"));
    if (const TagLib::AudioProperties* audio = ref.audioProperties()) {
        const int seconds = audio->lengthInSeconds();
        // Tests milliseconds, so a clip of half a second still gets "0:00" while a length of zero
        // sets nothing. Minutes are not split into hours: 3725 seconds give "62:05".
        if (audio->lengthInMilliseconds() > 0)
            into.Set(
                QStringLiteral("duration"),
                QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0')));
    }
    // Comes last, so these follow the fixed variables in Order. A track tag "3/12" is "3" in
    // "track" but stays "3/12" in "tag:TRACKNUMBER".
    for (const auto& [key, values] : properties)
        into.Set(QStringLiteral("tag:") + ToQString(key), Joined(values));
}

} // namespace kvl
