#include "core/metadata/metadata_reader.h"
#include "support/media_files.h"
#include "support/qt_print.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

QByteArray Le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A little-endian TIFF whose first IFD (a Make entry and an Exif IFD
// pointer) names itself both as its Exif IFD and as the next IFD.
QByteArray LoopingTiff() {
    QByteArray t("II*\0", 4);
    t += Le32(8);
    t += Le16(2);
    t += Le16(0x010F) + Le16(2) + Le32(4) + QByteArray("Cam\0", 4);
    t += Le16(0x8769) + Le16(4) + Le32(1) + Le32(8);
    t += Le32(8);
    return t;
}

// A JPEG whose Exif segment holds the looping TIFF.
QByteArray JpegWithLoopingExif(const QByteArray& jpeg) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + LoopingTiff();
    QByteArray segment("\xFF\xE1", 2);
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// An ID3v2 tag that claims the largest size, then a frame whose own size
// is absurd, then MPEG frames.
QByteArray Mp3WithAbsurdSizes(const QByteArray& mp3) {
    QByteArray tag("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10);
    tag += QByteArray("TIT2") + QByteArray("\x7F\xFF\xFF\xFF\x00\x00", 6) + QByteArray(64, 'x');
    return tag + mp3;
}

// Bytes of the file changed at random places, the same on every run.
QByteArray Corrupted(QByteArray bytes, std::mt19937& random, int changes) {
    if (bytes.isEmpty())
        return bytes;
    std::uniform_int_distribution<qsizetype> place(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int i = 0; i < changes; ++i)
        bytes[place(random)] = char(value(random));
    return bytes;
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareMetadataReaders();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Every reading asks for every key, so that every parser runs.
    std::shared_ptr<const TFileMetadata> Read(const QString& name) {
        TMetadataRequest all;
        all.AllKeys = true;
        return ReadFileMetadata(Path(name), all);
    }
    QTemporaryDir dir;
};

// Truncations and random corruptions of valid files of every kind give a
// reading (often without values) and never a crash.
TEST_F(DamagedFiles, TruncatedAndCorruptedCorpus) {
    ASSERT_TRUE(
        WriteTaggedJpeg(Path("base.jpg"), {{"Exif.Image.Make", "Canon"},
                                           {"Exif.Photo.DateTimeOriginal", "2021:07:04 09:08:07"},
                                           {"Iptc.Application2.City", "Kyoto"},
                                           {"Xmp.dc.title", "Temple"}}));
    ASSERT_TRUE(WriteBytes(Path("base.tif"), LoopingTiff()));
    ASSERT_TRUE(WriteSilentMp3(Path("base.mp3"), 2));
    ASSERT_TRUE(WriteSilentFlac(Path("base.flac"), 2));
    ASSERT_TRUE(WriteSilentWav(Path("base.wav"), 1));
    for (const QString name : {"base.mp3", "base.flac", "base.wav"})
        ASSERT_TRUE(
            TagAudioFile(Path(name), {{"ARTIST", "A"}, {"TITLE", "T"}, {"TRACKNUMBER", "1"}}));
    std::mt19937 random(20270104);
    int files = 0;
    for (const QString ext : {"jpg", "tif", "mp3", "flac", "wav"}) {
        const QByteArray base = ReadBytes(Path("base." + ext));
        ASSERT_FALSE(base.isEmpty());
        QList<QByteArray> variants;
        for (qsizetype length :
             {qsizetype(0), qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(12), qsizetype(40),
              base.size() / 3, base.size() / 2, base.size() - 1})
            variants << base.left(length);
        for (int i = 0; i < 60; ++i)
            variants << Corrupted(base, random, 1 + i % 12);
        // The headers alone, damaged harder.
        for (int i = 0; i < 40; ++i)
            variants << Corrupted(base.left(std::min<qsizetype>(base.size(), 600)), random, 4);
        for (const QByteArray& bytes : variants) {
            const QString name = QString("v%1.%2").arg(files++).arg(ext);
            ASSERT_TRUE(WriteBytes(Path(name), bytes));
            Read(name);
        }
    }
    EXPECT_GT(files, 500);
}

TEST_F(DamagedFiles, CraftedFilesGiveWhatIsThereOrNothing) {
    ASSERT_TRUE(WriteTaggedJpeg(Path("base.jpg"), {}));
    ASSERT_TRUE(WriteSilentMp3(Path("base.mp3"), 2));
    ASSERT_TRUE(WriteBytes(Path("loop.tif"), LoopingTiff()));
    ASSERT_TRUE(WriteBytes(Path("loop.jpg"), JpegWithLoopingExif(ReadBytes(Path("base.jpg")))));
    ASSERT_TRUE(WriteBytes(Path("absurd.mp3"), Mp3WithAbsurdSizes(ReadBytes(Path("base.mp3")))));
    // A FLAC metadata block and a WAV chunk that claim far more than the file holds.
    ASSERT_TRUE(WriteBytes(Path("absurd.flac"),
                           QByteArray("fLaC\x84\xFF\xFF\xFF", 8) + QByteArray(100, 'x')));
    ASSERT_TRUE(WriteBytes(Path("absurd.wav"),
                           QByteArray("RIFF\xFF\xFF\xFF\xFFWAVEfmt \xFF\xFF\xFF\xFF", 20) +
                               QByteArray(64, '\0')));
    for (const QString name : {"loop.tif", "loop.jpg", "absurd.mp3", "absurd.flac", "absurd.wav"})
        Read(name);
    EXPECT_EQ(Read("loop.tif")->Values.value("make"), "Cam");
}

// A sparse file of 4 GB named like a song or a photo: the bounded stream
// gives up after its budget, Exiv2 after the signature.
TEST_F(DamagedFiles, HugeSparseFilesEndQuickly) {
    for (const QString name : {"huge.mp3", "huge.jpg", "huge.flac", "huge.m4a"}) {
        const int fd = ::open(QFile::encodeName(Path(name)).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(4) << 30), 0);
        ::close(fd);
        const auto m = Read(name);
        EXPECT_TRUE(m->Values.isEmpty()) << name.toStdString();
    }
}

} // namespace
