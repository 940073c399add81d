#pragma once

#include "core/metadata/file_metadata.h"

#include <memory>

namespace kvl {

// Prepares the libraries for readings on several threads; call it on the
// thread that starts them, before they start. Later calls do nothing.
void PrepareMetadataReaders();

// The metadata of the file at path: the cached reading when the file's size
// and modification time are those it was taken at and it answers the
// request, else a new reading (an image by Exiv2, an audio file by TagLib,
// told by the name's extension). Only a regular file is opened (a symbolic
// link, a folder, a FIFO or a device gives a reading without values at
// once); a file that cannot be read or is damaged gives the values found,
// often none. Safe on several threads at once after PrepareMetadataReaders
// (which a reading on one thread alone need not call first).
std::shared_ptr<const TFileMetadata>
ReadFileMetadata(const QString& path, const TMetadataRequest& request,
                 const std::shared_ptr<const TFileMetadata>& cached = nullptr);

} // namespace kvl
