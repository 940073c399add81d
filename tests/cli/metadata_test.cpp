/*
 * Checks the values read out of files, such as the date taken, the camera make and the picture
 * size, in the three places they are used: as variables in the names that replace builds, as keys
 * for --sort, and as the listing of info. The fixture writes small JPEGs with chosen EXIF tags and
 * a text file without any, so the tests can follow both files that have a value and files that
 * lack it. Without --commit, replace and convert just print their rows, which lets one test run
 * several of them over the same files.
 */
#include "cli_runner.h"
#include "media_files.h"
#include "temp_tree.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kvl::test;

namespace {

class MetadataCli : public ::testing::Test {
protected:
    // The files are written here and not in a constructor because ASSERT_TRUE returns from the
    // function, which a constructor does not allow; after a fatal failure in SetUp GoogleTest
    // skips the test body.
    void SetUp() override {
        ASSERT_TRUE(WriteTaggedJpeg(
            tree.Path("IMG_0001.JPG"),
            {{"Exif.Image.Make", "Canon"}, {"Exif.Photo.DateTimeOriginal", "2009:03:05 14:07:09"}},
            40, 30));
        // The same second as IMG_0001.JPG, so a name made from the date alone would be the same
        // for both.
        ASSERT_TRUE(WriteTaggedJpeg(tree.Path("IMG_0002.JPG"),
                                    {{"Exif.Photo.DateTimeOriginal", "2009:03:05 14:07:09"}}));
        ASSERT_TRUE(WriteTaggedJpeg(tree.Path("IMG_0003.JPG"), {}));
        tree.MakeFile("notes.txt", "text");
    }
    TCliRunner cli;
    TempTree tree;
};

// Photos by the date taken with a number for equal seconds; the photo
// without a date is named on standard error and left as it is.
TEST_F(MetadataCli, ReplaceRenamesTheOthersAndTellsOfTheLinesLeftOut) {
    // In --time-format nn stands for the minutes: 2009:03:05 14:07:09 becomes 20090305_140709, and
    // <n01> adds _01 and _02.
    TCliResult r =
        cli.Run({"replace", "--find", "*", "--replace", "<taken>_<n01>", "--time-format",
                 "yyyymmdd_hhnnss", "--commit", tree.Path("IMG_0001.JPG"),
                 tree.Path("IMG_0002.JPG"), tree.Path("IMG_0003.JPG"), tree.Path("notes.txt")});
    // Status 1 does not mean that nothing was done: the two dated photos are renamed, and the
    // status tells of the lines left out.
    EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"20090305_140709_01.JPG", "20090305_140709_02.JPG",
                                        "IMG_0003.JPG", "notes.txt"}));
    EXPECT_TRUE(r.Err.contains(tree.Path("IMG_0003.JPG"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(tree.Path("notes.txt"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("<taken>")) << r.Err.toStdString();
    EXPECT_FALSE(r.Out.contains("IMG_0003\t")) << r.Out.toStdString();
}

// --sort orders the lines of the subcommands that take no names file; the
// ones that pair names with lines by position refuse it.
TEST_F(MetadataCli, SortOrdersTheLinesOfListReplaceAndConvertOnly) {
    // Taken at 08:00:00, before the 14:07:09 of the other photos, so it leads when sorted by date.
    ASSERT_TRUE(WriteTaggedJpeg(tree.Path("DSC_9.JPG"),
                                {{"Exif.Photo.DateTimeOriginal", "2009:03:05 08:00:00"}}));
    TCliResult r = cli.Run({"list", "--sort", "taken", tree.Path("")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // The two photos of equal date follow in name order, and the files without a date come last.
    EXPECT_EQ(r.Out, "DSC_9\nIMG_0001\nIMG_0002\nIMG_0003\nnotes\n");
    r = cli.Run({"list", "--sort", "name", tree.Path("")});
    EXPECT_EQ(r.Out, "DSC_9\nIMG_0001\nIMG_0002\nIMG_0003\nnotes\n");
    r = cli.Run({"list", "--sort", "size", tree.Path("")});
    // The four bytes of notes.txt are fewer than any JPEG here takes.
    EXPECT_TRUE(r.Out.startsWith("notes\n")) << r.Out.toStdString();

    r = cli.Run({"replace", "--sort", "taken", "--find", "*", "--replace", "<n01>", tree.Path("")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // A row is position, old name, new name. The sort comes before the numbering, so the earliest
    // photo gets 01.
    EXPECT_TRUE(r.Out.startsWith("1\tDSC_9\t01\n2\tIMG_0001\t02\n")) << r.Out.toStdString();
    r = cli.Run({"convert", "--sort", "taken", "--upper", tree.Path("")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("5\tnotes\tNOTES\n")) << r.Out.toStdString();

    // "date" is not a sort key; the run is refused as bad usage, with the option named, and does
    // not fall back to another order.
    r = cli.Run({"list", "--sort", "date", tree.Path("")});
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Err.contains("--sort")) << r.Err.toStdString();
    for (const char* command : {"check", "rename"}) {
        // With a sorted list the names would be paired with other files than the user wrote them
        // for.
        r = cli.Run({command, "--sort", "taken", "--names", tree.Path("notes.txt"), tree.Path("")});
        EXPECT_NE(r.Code, 0) << command;
        EXPECT_TRUE(r.Err.contains("sort")) << r.Err.toStdString();
        r = cli.Run({command, "--help"});
        // simplified() turns line breaks and runs of spaces into single spaces, so the sentence is
        // found wherever the help text wraps.
        EXPECT_TRUE(r.Out.simplified().contains("--sort なしの kavolin-cli list の順"))
            << r.Out.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"DSC_9.JPG", "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG",
                                        "notes.txt"}));
}

TEST_F(MetadataCli, InfoListsTheVariablesOfEachFile) {
    // Opening a FIFO for reading blocks until a writer comes. Its .jpg name invites reading, so
    // info would hang here if it opened the pipe that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Path("pipe.jpg")).constData(), 0600), 0);
    TCliResult r = cli.Run({"info", "--time-format", "yyyy-mm-dd hh:nn", tree.Path("IMG_0001.JPG"),
                            tree.Path("notes.txt"), tree.Path("pipe.jpg")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // A blank line separates the files. After the split the last block alone keeps its closing
    // line break, hence the "\n" expected for the pipe and not for notes.txt.
    const QStringList blocks = r.Out.split("\n\n");
    ASSERT_EQ(blocks.size(), 3) << r.Out.toStdString();
    const QStringList photo = blocks[0].split('\n');
    // The path and the plain variables come first in a fixed order; the exif: entries are looked
    // up anywhere in the block.
    EXPECT_EQ(photo.mid(0, 5), QStringList({tree.Path("IMG_0001.JPG"), "taken\t2009-03-05 14:07",
                                            "make\tCanon", "width\t40", "height\t30"}));
    EXPECT_TRUE(photo.contains("exif:Exif.Image.Make\tCanon")) << r.Out.toStdString();
    EXPECT_EQ(blocks[1], tree.Path("notes.txt"));
    EXPECT_EQ(blocks[2], tree.Path("pipe.jpg") + "\n");

    r = cli.Run({"info", "--json", tree.Path("IMG_0001.JPG"), tree.Path("notes.txt")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // With --json each file is one object on a line of its own, so the lines are parsed
    // separately.
    const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["path"].toString(), tree.Path("IMG_0001.JPG"));
    EXPECT_EQ(first["variables"].toObject()["make"].toString(), "Canon");
    EXPECT_TRUE(
        QJsonDocument::fromJson(lines[1].toUtf8()).object()["variables"].toObject().isEmpty());
}

// Damaged files give no values, and nothing of the libraries' complaints
// reaches standard error.
TEST_F(MetadataCli, DamagedFilesAreQuiet) {
    const QByteArray jpeg = ReadBytes(tree.Path("IMG_0001.JPG"));
    ASSERT_TRUE(WriteBytes(tree.Path("cut.jpg"), jpeg.left(jpeg.size() / 3)));
    // The two bytes kept are the JPEG start marker: the file passes for a JPEG at first sight and
    // holds nothing usable after it.
    ASSERT_TRUE(WriteBytes(tree.Path("bad.jpg"), jpeg.left(2) + QByteArray(300, '\xFF')));
    // The length 10 is given because the literal contains zero bytes, at which a plain QByteArray
    // would end.
    ASSERT_TRUE(WriteBytes(tree.Path("bad.mp3"), QByteArray("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10) +
                                                     QByteArray(5000, '\xFF')));
    const TCliResult r =
        cli.Run({"info", tree.Path("cut.jpg"), tree.Path("bad.jpg"), tree.Path("bad.mp3")});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    // cut.jpg was given first but is listed last, since info sorts its files too. Each has its
    // path and no variable lines.
    EXPECT_EQ(r.Out, tree.Path("bad.jpg") + "\n\n" + tree.Path("bad.mp3") + "\n\n" +
                         tree.Path("cut.jpg") + "\n");
}

} // namespace
