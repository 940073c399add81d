#pragma once

#include "core/metadata/file_metadata.h"

namespace kvl {

// Whether the file name's extension is one of an image format Exiv2 reads.
bool IsImageFileName(const QString& path);

// Prepares Exiv2 for readings on several threads: its messages muted, the
// ISO base media formats (HEIC, AVIF, CR3) enabled, the XMP toolkit started
// with a lock. Call it on one thread before readings start; later calls do
// nothing.
void PrepareImageReader();

// Reads the metadata of the photo open on fd (a regular file of the given
// size) into the metadata. A file Exiv2 cannot read, or a damaged one, adds
// nothing.
void ReadImageMetadata(int fd, qint64 size, const TMetadataRequest& request, TFileMetadata& into);

// The date and time of an Exif ("2009:03:05 14:07:09") or XMP
// ("2009-03-05T14:07:09+09:00") date text, as written: a time zone offset is
// not applied. Nothing when the text holds no valid date and time.
std::optional<QDateTime> ParseMetadataDateTime(const QString& text);

} // namespace kvl
