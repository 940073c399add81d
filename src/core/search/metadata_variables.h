#pragma once

#include "core/metadata/file_metadata.h"
#include "core/platform/path_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kvl {

class TKvlFileList;

// A metadata variable written in a line: "<taken>", "<track:00>",
// "<exif:Exif.Photo.FNumber>", "<tag:COMPOSER:upper>".
struct TMetadataReference {
    qsizetype Start = 0;  // of its "<"
    qsizetype Length = 0; // through its ">"
    // The value's name in a reading ("track", "exif:Exif.Photo.FNumber",
    // "tag:COMPOSER"; a tag name in upper case, as TagLib names properties).
    QString Name;
    // Empty, or a modifier of ApplyValueModifier.
    QString Modifier;
};

// Reads what is between "<" and ">" as a metadata variable. After a key of
// its own ("exif:", "tag:"), the part after the last colon is a modifier only
// when it is one (XMP keys may hold colons); after a plain name, whatever
// follows a colon must be a modifier.
std::optional<TMetadataReference> ParseMetadataReference(QStringView inside);

// Whether the line holds a metadata variable, and what a reading for the
// variables of the line must ask for.
bool HoldsMetadataVariable(QStringView line);
TMetadataRequest MetadataRequestFor(QStringView line);
// Adds what one reference needs read to the request.
void AddToRequest(TMetadataRequest& request, const TMetadataReference& ref);

// A value made fit for a name: "/", NUL and control characters (and in the
// Windows style its forbidden characters, "\" and ":") become "_", blanks at
// both ends are removed. Nothing when nothing is left.
std::optional<QString> NameSafeValue(const QString& value, PathStyle style);

// The value of the named metadata in a reading, fit for a name, before its
// modifier; the date taken is formatted with the date-time pattern. Nothing
// when the reading lacks it.
std::optional<QString> MetadataValue(const TFileMetadata& reading, const QString& name,
                                     const QString& timeFormat, PathStyle style);

// What a metadata variable stands for, by its name: "taken" is "撮影日時";
// a key of its own ("exif:Exif.Photo.FNumber") stands for itself.
QString MetadataVariableMeaning(const QString& name);

// Why a reading gives the named variable no value: "撮影日時がありません",
// or, when the file could not be read, "タグを読めません: " and the reason.
QString MissingValueReason(const TFileMetadata& reading, const QString& name);

// Reads, on the worker threads, the metadata of the entries of the lines
// from index from on (line k belongs to entry firstLine + k) whose text
// holds a metadata variable, and keeps each reading on its entry (a reading
// already kept serves while the file's size and modification time stay).
void ReadMetadataOfLines(const QStringList& lines, qsizetype from, int firstLine,
                         const TKvlFileList& list);

// Reads what the request asks for of every file of the list (folders have
// none), on the worker threads, keeping the readings on the entries.
void ReadMetadataOfFiles(const TKvlFileList& list, const TMetadataRequest& request);

// Reads every Exif, IPTC and XMP key and every tag of every file of the list,
// as ReadMetadataOfFiles.
void ReadAllMetadata(const TKvlFileList& list);

// The variables a reading gives values for, as a replacement would insert
// them (without modifier): the photo's and the audio file's own variables in
// their order, then every "exif:" and "tag:" key. Pairs of the variable's
// name ("taken", "exif:Exif.Image.Make") and its value.
QList<std::pair<QString, QString>> MetadataListing(const TFileMetadata& reading,
                                                   const QString& timeFormat, PathStyle style);

} // namespace kvl
