/*
 * Checks how metadata are read from image and audio files and how the text of a date and time is
 * parsed. Most tests write a small media file with known tags into a temporary folder, read it
 * through the fixture and compare the resulting map of values and the date taken. Others cover
 * items that are not regular files, and when an earlier reading may be handed back instead of a
 * new one. The date parser is tested on plain texts, with no file involved.
 */
#include "core/metadata/image_metadata.h"
#include "core/metadata/metadata_reader.h"
#include "support/media_files.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

class MetadataReader : public ::testing::Test {
protected:
    // Runs before each test, so the readers are prepared again each time. An invalid temporary
    // folder ends the test here, before any path is built from it.
    void SetUp() override {
        PrepareMetadataReaders();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The default request of Read: with AllKeys set, a test can look up a tag without naming it
    // first.
    static TMetadataRequest Everything() {
        TMetadataRequest all;
        all.AllKeys = true;
        return all;
    }
    // Passes no earlier reading. The tests use the returned pointer without checking it, so even a
    // missing file has to give an object, only an empty one.
    std::shared_ptr<const TFileMetadata> Read(const QString& name,
                                              const TMetadataRequest& request = Everything()) {
        return ReadFileMetadata(Path(name), request);
    }
    QTemporaryDir dir;
};

TEST_F(MetadataReader, PhotoValues) {
    ASSERT_TRUE(WriteTaggedJpeg(Path("p.jpg"),
                                {{"Exif.Image.Make", "Canon"},
                                 {"Exif.Image.Model", "Canon EOS 5D"},
                                 {"Exif.Photo.DateTimeOriginal", "2021:07:04 09:08:07"},
                                 {"Exif.Photo.DateTimeDigitized", "2022:01:01 00:00:00"},
                                 {"Exif.Photo.OffsetTimeOriginal", "+09:00"},
                                 {"Exif.Photo.ISOSpeedRatings", "400"},
                                 {"Exif.Photo.LensModel", "EF50mm f/1.8"},
                                 {"Exif.Photo.FNumber", "28/10"},
                                 {"Iptc.Application2.City", "Kyoto"},
                                 {"Xmp.dc.title", "Temple"}},
                                40, 30));
    TMetadataRequest request;
    request.Variables = ImageVariableNames();
    // The last two names must leave no entry: Flash is a real tag that was not written, and
    // Not.A.Key belongs to no known family.
    request.ExifKeys = {"Exif.Photo.FNumber", "Iptc.Application2.City", "Xmp.dc.title",
                        "Exif.Photo.Flash", "Not.A.Key"};
    const auto m = Read("p.jpg", request);
    // Taken is optional and is dereferenced below, so the test must stop here if it is unset. The
    // 2021 date also shows that the original date wins over the digitized one of 2022.
    ASSERT_TRUE(m->Taken);
    // The wall-clock time as recorded, the offset not applied.
    EXPECT_EQ(m->Taken->date(), QDate(2021, 7, 4));
    EXPECT_EQ(m->Taken->time(), QTime(9, 8, 7));
    EXPECT_EQ(m->Values.value("make"), "Canon");
    EXPECT_EQ(m->Values.value("model"), "Canon EOS 5D");
    EXPECT_EQ(m->Values.value("lens"), "EF50mm f/1.8");
    EXPECT_EQ(m->Values.value("iso"), "400");
    EXPECT_EQ(m->Values.value("width"), "40");
    EXPECT_EQ(m->Values.value("height"), "30");
    // The value is the readable form, not the stored fraction: 28/10 is 2.8, shown as F2.8. The
    // prefix is "exif:" for Iptc and Xmp keys too.
    EXPECT_EQ(m->Values.value("exif:Exif.Photo.FNumber"), "F2.8");
    EXPECT_EQ(m->Values.value("exif:Iptc.Application2.City"), "Kyoto");
    // An Xmp title is kept per language, so its text carries the language mark in front.
    EXPECT_EQ(m->Values.value("exif:Xmp.dc.title"), "lang=\"x-default\" Temple");
    EXPECT_FALSE(m->Values.contains("exif:Exif.Photo.Flash"));
    EXPECT_FALSE(m->Values.contains("exif:Not.A.Key"));
}

TEST_F(MetadataReader, DateTakenFallsBackInOrder) {
    struct Case {
        TTags tags;
        QDateTime taken;
    };
    // Each case leaves out the sources that rank higher. In the first, the digitized date of 2020
    // beats the 2023 Exif.Image.DateTime; in the Xmp case 08:09:10 stays as written despite
    // +02:00.
    const QList<Case> cases = {
        {{{"Exif.Photo.DateTimeDigitized", "2020:02:03 04:05:06"},
          {"Exif.Image.DateTime", "2023:01:01 00:00:00"}},
         QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6), Qt::UTC)},
        {{{"Exif.Image.DateTime", "2019:12:31 23:59:59"}},
         QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {{{"Xmp.exif.DateTimeOriginal", "2018-06-07T08:09:10+02:00"}},
         QDateTime(QDate(2018, 6, 7), QTime(8, 9, 10), Qt::UTC)},
        // An empty date, as cameras without a clock write it, is no date.
        {{{"Exif.Photo.DateTimeOriginal", "    :  :     :  :  "}}, QDateTime()},
        {{{"Exif.Image.Make", "X"}}, QDateTime()},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const QString name = QString("d%1.jpg").arg(i);
        ASSERT_TRUE(WriteTaggedJpeg(Path(name), cases[i].tags));
        const auto m = Read(name);
        // A missing date becomes a null QDateTime, so the cases without a date compare in the same
        // way as the others.
        EXPECT_EQ(m->Taken.value_or(QDateTime()), cases[i].taken) << i;
    }
}

TEST_F(MetadataReader, SizeFollowsTheOrientation) {
    // Orientation 6 means the picture is shown turned by a quarter, so the stored 40 by 30 is
    // reported as 30 by 40.
    ASSERT_TRUE(WriteTaggedJpeg(Path("r.jpg"), {{"Exif.Image.Orientation", "6"}}, 40, 30));
    const auto m = Read("r.jpg");
    EXPECT_EQ(m->Values.value("width"), "30");
    EXPECT_EQ(m->Values.value("height"), "40");
}

// A JPEG whose metadata lie beyond the head read at first is read again as
// a whole.
TEST_F(MetadataReader, PhotoWhoseMetadataLieFarIn) {
    ASSERT_TRUE(WriteTaggedJpeg(Path("far.jpg"), {{"Exif.Image.Make", "Canon"}}, 40, 30));
    const QByteArray jpeg = ReadBytes(Path("far.jpg"));
    QByteArray comments;
    // Each comment segment is a marker, a length of 60000 that counts its own two bytes, and 59998
    // bytes of filler. Six of them push the rest back by 360012 bytes.
    for (int i = 0; i < 6; ++i)
        comments += QByteArray("\xFF\xFE\xEA\x60", 4) + QByteArray(60000 - 2, 'c');
    // The first two bytes, the start-of-image marker, must stay in front for the file to remain a
    // JPEG; the filler goes between them and the tags.
    ASSERT_TRUE(WriteBytes(Path("far.jpg"), jpeg.left(2) + comments + jpeg.mid(2)));
    const auto m = Read("far.jpg");
    EXPECT_EQ(m->Values.value("make"), "Canon");
    EXPECT_EQ(m->Values.value("width"), "40");
}

TEST_F(MetadataReader, AudioValues) {
    // Track and disc are written as number and total, and the date in full, to show that only the
    // leading part is kept: "3/6" gives 3 and "1958-03-01" gives 1958.
    const TTags tags = {{"ARTIST", "Miles Davis"},    {"ALBUMARTIST", "Miles Davis Quintet"},
                        {"ALBUM", "Relaxin'"},        {"TITLE", "Oleo"},
                        {"TRACKNUMBER", "3/6"},       {"DISCNUMBER", "1/2"},
                        {"DATE", "1958-03-01"},       {"GENRE", "Jazz"},
                        {"COMPOSER", "Sonny Rollins"}};
    ASSERT_TRUE(WriteSilentMp3(Path("a.mp3"), 65));
    ASSERT_TRUE(WriteSilentFlac(Path("a.flac"), 65));
    ASSERT_TRUE(WriteSilentWav(Path("a.wav"), 65));
    for (const QString name : {"a.mp3", "a.flac", "a.wav"}) {
        ASSERT_TRUE(TagAudioFile(Path(name), tags)) << name.toStdString();
        const auto m = Read(name);
        EXPECT_EQ(m->Values.value("artist"), "Miles Davis") << name.toStdString();
        EXPECT_EQ(m->Values.value("albumartist"), "Miles Davis Quintet") << name.toStdString();
        EXPECT_EQ(m->Values.value("album"), "Relaxin'") << name.toStdString();
        EXPECT_EQ(m->Values.value("title"), "Oleo") << name.toStdString();
        EXPECT_EQ(m->Values.value("track"), "3") << name.toStdString();
        EXPECT_EQ(m->Values.value("disc"), "1") << name.toStdString();
        EXPECT_EQ(m->Values.value("year"), "1958") << name.toStdString();
        EXPECT_EQ(m->Values.value("genre"), "Jazz") << name.toStdString();
        // The files last 65 seconds, which is one minute and five.
        EXPECT_EQ(m->Values.value("duration"), "1:05") << name.toStdString();
        // Read asks for all keys, so the composer is found under its own tag name after "tag:".
        EXPECT_EQ(m->Values.value("tag:COMPOSER"), "Sonny Rollins") << name.toStdString();
    }
}

TEST_F(MetadataReader, OnlyRegularFilesAreOpened) {
    ASSERT_TRUE(WriteTaggedJpeg(Path("real.jpg"), {{"Exif.Image.Make", "Canon"}}));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that opened it could hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.jpg")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.mp3")).constData(), 0600), 0);
    // The target does hold a Make, so an empty result shows that the link was not followed.
    ASSERT_TRUE(QFile::link(Path("real.jpg"), Path("link.jpg")));
    // This device never reaches an end, so reading it whole would not finish.
    ASSERT_TRUE(QFile::link("/dev/zero", Path("zero.mp3")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    for (const QString name :
         {"fifo.jpg", "fifo.mp3", "link.jpg", "zero.mp3", "folder.jpg", "missing.jpg"}) {
        const auto m = Read(name);
        EXPECT_TRUE(m->Values.isEmpty()) << name.toStdString();
        EXPECT_FALSE(m->Taken) << name.toStdString();
    }
}

TEST_F(MetadataReader, CachedReadingServesWhileTheFileStays) {
    ASSERT_TRUE(WriteTaggedJpeg(Path("c.jpg"), {{"Exif.Image.Make", "Canon"}}));
    TMetadataRequest make;
    make.Variables = {"make"};
    const auto first = Read("c.jpg", make);
    // Compares pointers: the earlier object itself must come back, not an equal copy.
    EXPECT_EQ(ReadFileMetadata(Path("c.jpg"), make, first), first);
    EXPECT_FALSE(first->Values.contains("width"));
    // A key or a variable the reading did not look up needs a new one.
    TMetadataRequest more = make;
    more.ExifKeys = {"Exif.Image.Make"};
    more.Variables << "width";
    const auto second = ReadFileMetadata(Path("c.jpg"), more, first);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Values.value("exif:Exif.Image.Make"), "Canon");
    // No size was given when the file was written, so this is the helper's default width.
    EXPECT_EQ(second->Values.value("width"), "32");
    // A wider reading serves a narrower request, since the make was already looked up in it.
    EXPECT_EQ(ReadFileMetadata(Path("c.jpg"), make, second), second);
    // Another file moved to the name is read, though its size and
    // modification time are the same.
    ASSERT_TRUE(WriteTaggedJpeg(Path("other.jpg"), {{"Exif.Image.Make", "Sigma"}}));
    // Canon and Sigma have the same length, which keeps the two files equal in size.
    ASSERT_EQ(QFileInfo(Path("other.jpg")).size(), QFileInfo(Path("c.jpg")).size());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("c.jpg")).constData(), &st), 0);
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path("other.jpg")).constData(), times, 0), 0);
    // A rename keeps the modification time, so size and time cannot tell the files apart; the
    // inode still can.
    ASSERT_EQ(::rename(QFile::encodeName(Path("other.jpg")).constData(),
                       QFile::encodeName(Path("c.jpg")).constData()),
              0);
    EXPECT_EQ(ReadFileMetadata(Path("c.jpg"), make, second)->Values.value("make"), "Sigma");
    // A changed file is read again.
    ASSERT_TRUE(WriteTaggedJpeg(Path("c.jpg"), {{"Exif.Image.Make", "Nikon"}}, 50, 50));
    EXPECT_EQ(ReadFileMetadata(Path("c.jpg"), more, second)->Values.value("make"), "Nikon");
}

TEST(MetadataDateTime, Texts) {
    const QList<std::pair<QString, QDateTime>> cases = {
        {"2009:03:05 14:07:09", QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9), Qt::UTC)},
        {"2009-03-05T14:07:09+09:00", QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9), Qt::UTC)},
        {"2009-03-05T14:07", QDateTime(QDate(2009, 3, 5), QTime(14, 7), Qt::UTC)},
        {"0000:00:00 00:00:00", QDateTime()},
        {"2009:13:05 14:07:09", QDateTime()},
        {"2009:03:05", QDateTime()},
        {"", QDateTime()},
    };
    // A text that gives no date is expected as a null QDateTime: zeros, month 13, a date without a
    // time, or nothing. Missing seconds are accepted and count as zero, and an offset does not
    // shift the time.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseMetadataDateTime(text).value_or(QDateTime()), expected)
            << text.toStdString();
}

} // namespace
