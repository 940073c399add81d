/*
 * Turns a path into a metadata reading, or hands back the cached one when it still fits. The path
 * is checked with lstat first, so a cache hit or a name with neither extension costs no open.
 * Otherwise the file is opened and checked again, and one descriptor serves both the identity and
 * the image or audio reader.
 */
#include "core/metadata/metadata_reader.h"

#include "core/metadata/audio_metadata.h"
#include "core/metadata/image_metadata.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

qint64 ModifiedNs(const struct stat& st) {
    // Whole nanoseconds, so 2 s and 5 ns give 2000000005.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Closes a descriptor when the reading ends.
struct TFd {
    int fd;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

void PrepareMetadataReaders() {
    PrepareImageReader();
}

std::shared_ptr<const TFileMetadata>
ReadFileMetadata(const QString& path, const TMetadataRequest& request,
                 const std::shared_ptr<const TFileMetadata>& cached) {
    auto reading = std::make_shared<TFileMetadata>();
    reading->Asked = request;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        reading->Unreadable = qt_error_string(errno);
        return reading;
    }
    if (!S_ISREG(st.st_mode))
        return reading;
    // Device and inode tell apart a file replaced by another of equal size and time.
    if (cached && cached->Size == qint64(st.st_size) && cached->ModifiedNs == ModifiedNs(st) &&
        cached->Device == quint64(st.st_dev) && cached->Inode == quint64(st.st_ino) &&
        cached->Answers(request))
        return cached;
    const bool image = IsImageFileName(path);
    if (image)
        PrepareImageReader();
    if (!image && !IsAudioFileName(path)) {
        reading->Asked.AllKeys = true;
        return reading;
    }
    // O_NONBLOCK: should a FIFO take the name after the lstat, opening it
    // does not wait for a writer; the fstat below then refuses it.
    const TFd file{::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat opened {};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0) {
        reading->Unreadable = qt_error_string(errno);
        return reading;
    }
    if (!S_ISREG(opened.st_mode))
        return reading;
    // Taken from the open descriptor, not the earlier lstat, so the values describe the file
    // actually read.
    reading->Size = qint64(opened.st_size);
    reading->ModifiedNs = ModifiedNs(opened);
    reading->Device = quint64(opened.st_dev);
    reading->Inode = quint64(opened.st_ino);
    if (image) {
        ReadImageMetadata(file.fd, reading->Size, request, *reading);
    } else {
        ReadAudioMetadata(file.fd, path, reading->Size, *reading);
        // The audio reader is given no request to narrow its reading.
        reading->Asked.AllKeys = true;
    }
    return reading;
}

} // namespace kvl
