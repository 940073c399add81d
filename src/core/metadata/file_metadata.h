#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvl {

// What a reading of a photo's metadata asks for (an audio file's reading
// always takes every tag and the length: they cost next to nothing more).
struct TMetadataRequest {
    // Every variable and every Exif, IPTC and XMP key, as its printed value.
    bool AllKeys = false;
    // Else only these variables of a photo ("taken", "lens", see
    // ImageVariableNames) and these Exiv2 keys ("Exif.Photo.FNumber",
    // "Xmp.dc.title").
    QStringList Variables;
    QStringList ExifKeys;

    bool Wants(const QString& variable) const { return AllKeys || Variables.contains(variable); }
};

// The metadata of one file as read at one moment. Values are keyed by the
// name of their variable: "make", "track", "exif:Exif.Photo.FNumber",
// "tag:COMPOSER"; the date taken is kept as a date and time, since its text
// depends on the date-time pattern. A value is never empty.
struct TFileMetadata {
    // The reading's key: the file's size and modification time (ns since
    // 1970) when it was read, and which file it was (another file moved to
    // the name may have the same size and time); a reading of no regular
    // file has size -1.
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    quint64 Device = 0;
    quint64 Inode = 0;
    // What the reading asked for; AllKeys when it took all there is.
    TMetadataRequest Asked;

    // The camera's wall-clock time as recorded, in Qt::UTC so that no time
    // zone or summer time rule ever shifts it.
    std::optional<QDateTime> Taken;
    QHash<QString, QString> Values;
    // The names of Values in the order a listing shows them.
    QStringList Order;
    // Why the file's metadata could not be read (the system's or the
    // library's reason); empty when it was read, or when the file is of no
    // kind that has any.
    QString Unreadable;

    // Whether this reading answers the request.
    bool Answers(const TMetadataRequest& request) const;
    void Set(const QString& name, const QString& value);
};

// The names of the variables that stand for metadata of a photo and of an
// audio file, in the order a listing shows them, and the prefixes of the
// variables that name a key of their own ("exif:", "tag:").
const QStringList& ImageVariableNames();
const QStringList& AudioVariableNames();
inline constexpr QStringView kExifPrefix = u"exif:";
inline constexpr QStringView kTagPrefix = u"tag:";

} // namespace kvl
