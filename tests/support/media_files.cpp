/*
 * Writes small image and audio files for tests and sets tags in them. The audio writers assemble
 * headers and silent data in memory, byte by byte, and hand the result to WriteBytes. Tagging
 * works on a file that already exists: the JPEG is saved first and then reopened through Exiv2,
 * and TagAudioFile opens its path through TagLib.
 */
#include "media_files.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <exiv2/exiv2.hpp>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace kvl::test {

namespace {

QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace

// An unreadable file and an empty one give the same result.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool WriteTaggedJpeg(const QString& path, const TTags& tags, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(path, "JPEG"))
        return false;
    if (tags.isEmpty())
        return true;
    try {
        auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        file->readMetadata();
        // The key's prefix picks the metadata block; a key that is neither Exif nor Iptc goes to
        // XMP. The changes stay in memory until writeMetadata.
        for (const auto& [key, value] : tags) {
            const std::string k = key.toStdString(), v = value.toStdString();
            if (key.startsWith(QLatin1String("Exif.")))
                file->exifData()[k] = v;
            else if (key.startsWith(QLatin1String("Iptc.")))
                file->iptcData()[k] = v;
            else
                file->xmpData()[k] = v;
        }
        file->writeMetadata();
    } catch (const Exiv2::AnyError&) {
        return false;
    }
    return true;
}

bool WriteSilentMp3(const QString& path, int seconds) {
    // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, stereo, no padding: 417 bytes
    // a frame, 1152 samples.
    QByteArray frame(417, '\0');
    // The frame size follows from the header's values: 144 * 128000 / 44100 = 417.96, rounded down
    // without padding.
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    // Half a second more, as the length is told from the size and the bit
    // rate and a frame without padding is a little shorter than its time.
    const int frames = (seconds * 44100 + 22050) / 1152;
    // For one second this gives 57 frames, 23769 bytes, or 1.49 s at 16000 bytes a second. Without
    // the extra half second, 38 frames would come to 0.99 s and could be cut to 0.
    return WriteBytes(path, frame.repeated(frames));
}

bool WriteSilentFlac(const QString& path, int seconds) {
    // "fLaC", then the last metadata block: STREAMINFO, 34 bytes.
    const quint32 rate = 44100, channels = 2, bits = 16;
    const quint64 samples = quint64(seconds) * rate;
    QByteArray info;
    // The zero is a QByteArray so that + joins bytes; two chars would be added as integers.
    info += char(0x10) + QByteArray(1, char(0x00)); // min block size 4096
    info += char(0x10) + QByteArray(1, char(0x00)); // max block size 4096
    info += QByteArray(6, '\0');                    // frame sizes unknown
    // 20 bits rate, 3 bits channels - 1, 5 bits bits - 1, 36 bits samples.
    const quint64 packed = (quint64(rate) << 44) | (quint64(channels - 1) << 41) |
                           (quint64(bits - 1) << 36) | (samples & 0xFFFFFFFFFull);
    QByteArray p(8, '\0');
    // FLAC stores its numbers big-endian. One second packs to 0A C4 42 F0 00 00 AC 44, ending in
    // the 44100 samples.
    qToBigEndian(packed, p.data());
    info += p;
    info += QByteArray(16, '\0'); // MD5 unknown
    QByteArray bytes("fLaC");
    bytes += char(0x80); // last block, type 0
    bytes += char(0x00);
    bytes += char(0x00);
    // Low byte of the 24-bit block length: 2 + 2 + 6 + 8 + 16 = 34.
    bytes += char(info.size());
    bytes += info;
    return WriteBytes(path, bytes);
}

bool WriteSilentWav(const QString& path, int seconds) {
    const quint32 rate = 8000, channels = 1, bits = 8;
    const quint32 dataSize = rate * channels * (bits / 8) * quint32(seconds);
    QByteArray bytes("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Two seconds give 16000 data bytes and a size of 16036.
    bytes += Le32(36 + dataSize);
    bytes += "WAVEfmt ";
    bytes += Le32(16);
    bytes += Le16(1);
    bytes += Le16(quint16(channels));
    bytes += Le32(rate);
    bytes += Le32(rate * channels * bits / 8);
    bytes += Le16(quint16(channels * bits / 8));
    bytes += Le16(quint16(bits));
    bytes += "data";
    bytes += Le32(dataSize);
    // 8-bit PCM samples are unsigned, so silence is the midpoint 0x80, not zero.
    bytes += QByteArray(int(dataSize), char(0x80));
    return WriteBytes(path, bytes);
}

bool TagAudioFile(const QString& path, const TTags& tags) {
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    if (ref.isNull())
        return false;
    // Starting from the present properties keeps those that tags does not name.
    TagLib::PropertyMap properties = ref.file()->properties();
    for (const auto& [key, value] : tags)
        properties.replace(
            TagLib::String(key.toStdString(), TagLib::String::UTF8),
            TagLib::StringList(TagLib::String(value.toStdString(), TagLib::String::UTF8)));
    ref.file()->setProperties(properties);
    return ref.save();
}

} // namespace kvl::test
