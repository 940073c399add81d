#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace kvl::test {

using TTags = QList<std::pair<QString, QString>>;

// A small JPEG written by Qt's image writer (width x height pixels), with
// the given Exif, IPTC and XMP values set through Exiv2 ("Exif.Image.Make",
// "Iptc.Application2.City", "Xmp.dc.title"). Returns false on failure.
bool WriteTaggedJpeg(const QString& path, const TTags& tags, int width = 32, int height = 24);

// Valid audio files without sound: MPEG-1 Layer III frames of silence at
// 128 kbit/s (seconds long), a FLAC stream that has only its stream info
// (seconds long), and a PCM WAV file of silence.
bool WriteSilentMp3(const QString& path, int seconds);
bool WriteSilentFlac(const QString& path, int seconds);
bool WriteSilentWav(const QString& path, int seconds);

// Sets the tags of an audio file through TagLib (property names: "ARTIST",
// "TRACKNUMBER", "COMPOSER" ...).
bool TagAudioFile(const QString& path, const TTags& tags);

// The bytes of a file (empty when it cannot be read) and writing them back.
QByteArray ReadBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace kvl::test
