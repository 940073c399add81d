#pragma once

#include "core/metadata/file_metadata.h"

namespace kvl {

// Whether the file name's extension is one of an audio format TagLib reads.
bool IsAudioFileName(const QString& path);

// Reads the tags and the length of the audio file open on fd (a regular file
// of the given size) into the metadata, through a bounded stream. A file
// TagLib cannot read adds nothing.
void ReadAudioMetadata(int fd, const QString& path, qint64 size, TFileMetadata& into);

} // namespace kvl
