/*
 * Checks how values read from photo and audio tags replace variables such as <taken> or <title> in
 * the lines of a file list. The fixture writes real tagged files, loads them into the list and
 * expands one line of text per file, with the list supplying the file for each line. A value that
 * is missing leaves its line unchanged and is reported, through a callback in direct expansion and
 * as a left-out line in a preview. The last two tests check the parsing of a variable's text and
 * the clean-up of a value without any files.
 */
#include "core/search/metadata_variables.h"

#include "core/model/file_list.h"
#include "core/search/replace_preview.h"
#include "core/search/variable_expander.h"
#include "support/media_files.h"
#include "support/qt_print.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;
using namespace kvl::test;

namespace {

class FixedClipboard : public TClipboardSource {
public:
    explicit FixedClipboard(const QString& text) : text(text) {}
    QString ClipboardText() override { return text; }
    QString text;
};

// Photo and Song write a file and return its bare name, so they can stand inside the argument of
// Load: the files exist by the time Load runs.
class MetadataVariables : public ::testing::Test {
protected:
    void Load(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        list.Add(paths.join(u'\n'));
    }
    QString Photo(const QString& name, const TTags& tags, int width = 32, int height = 24) {
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_TRUE(WriteTaggedJpeg(tree.Path(name), tags, width, height));
        return name;
    }
    QString Song(const QString& name, const TTags& tags) {
        // The length is in seconds; the 185 here is what <duration> later shows as 3:05.
        EXPECT_TRUE(WriteSilentMp3(tree.Path(name), 185));
        EXPECT_TRUE(TagAudioFile(tree.Path(name), tags));
        return name;
    }
    QString Expand(const QStringList& lines) {
        context.OnValueMissing = [&](int line, const QString& variable, const QString&) {
            missing << QString("%1 %2").arg(line).arg(variable);
        };
        return ExpandVariables(lines.join("\r\n"), 0, list, context);
    }
    static QString Lines(const QStringList& lines) { return lines.join("\r\n"); }

    TempTree tree;
    TKvlFileList list;
    TVariableContext context;
    QStringList missing;
};

TEST_F(MetadataVariables, PhotoValuesWithModifiers) {
    Load({Photo("IMG_0412.JPG",
                {{"Exif.Image.Make", "Canon"},
                 {"Exif.Image.Model", "EOS 5D"},
                 {"Exif.Photo.DateTimeOriginal", "2009:03:05 14:07:09"},
                 {"Exif.Photo.ISOSpeedRatings", "200"},
                 {"Exif.Photo.FNumber", "28/10"},
                 {"Xmp.dc.title", "Temple"}},
                40, 30)});
    // In this format mm is the month and nn the minute, so 14:07:09 becomes 140709.
    context.DefTimeFormat = "yyyymmdd_hhnnss";
    EXPECT_EQ(Expand({"<taken>_<n001>"}), "20090305_140709_001");
    // The zeros give the least width, so 200 becomes 00200.
    EXPECT_EQ(Expand({"<make:upper>-<model:lower> <width>x<height> ISO<iso:00000>"}),
              "CANON-eos 5d 40x30 ISO00200");
    // A raw Exif value comes in its printed form, so 28/10 reads F2.8. The title carries its
    // language mark, and the modifier changes that text too.
    EXPECT_EQ(Expand({"<exif:Exif.Photo.FNumber> <exif:Xmp.dc.title:upper>"}),
              "F2.8 LANG=\"X-DEFAULT\" TEMPLE");
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(MetadataVariables, AudioValuesWithModifiers) {
    Load({Song("01.mp3", {{"ARTIST", "the band"},
                          {"TITLE", "First Song"},
                          {"TRACKNUMBER", "3/12"},
                          {"DISCNUMBER", "2/2"},
                          {"ALBUM", "Album"},
                          {"DATE", "1999-01-01"},
                          {"COMPOSER", "Someone"}})});
    // Of "3/12" only the number before the slash is used, and 00 pads it to 03.
    EXPECT_EQ(Expand({"<track:00> <title>"}), "03 First Song");
    // The year is cut from the full date, and a tag is found whether its name is written in small
    // or capital letters.
    EXPECT_EQ(Expand({"<artist:proper> - <title:lower> (<year>, <duration>) d<disc> "
                      "<tag:composer> <tag:COMPOSER:upper>"}),
              "The band - first song (1999, 3:05) d2 Someone SOMEONE");
}

// A line whose file lacks a value is left as it was and takes no number;
// the lines after it number on.
TEST_F(MetadataVariables, AMissingValueLeavesTheLineAndItsNumber) {
    tree.Make({"c.txt"});
    Load({Photo("a.jpg", {{"Exif.Photo.DateTimeOriginal", "2020:01:01 10:00:00"}}),
          Photo("b.jpg", {{"Exif.Image.Make", "Canon"}}), "c.txt",
          Photo("d.jpg", {{"Exif.Photo.DateTimeOriginal", "2020:01:01 10:00:00"}}),
          Song("e.mp3", {{"TITLE", "x"}})});
    context.DefTimeFormat = "yymmdd";
    const QStringList in = {"<taken>_<n1>", "x<taken>_<n1>", "<taken>_<n1>", "<taken>_<n1>",
                            "<title>_<artist>_<n1>"};
    EXPECT_EQ(Expand(in), Lines({"200101_1", "x<taken>_<n1>", "<taken>_<n1>", "200101_2",
                                 "<title>_<artist>_<n1>"}));
    EXPECT_EQ(missing, QStringList({"1 <taken>", "2 <taken>", "4 <artist>"}));
}

// Metadata values, like the clipboard's text, are inserted last and never
// searched for variables; characters no name may hold become "_".
TEST_F(MetadataVariables, ValuesAreInsertedAsTheyAreButFitForAName) {
    Load({Song("s.mp3", {{"TITLE", "  <n01> a/b\tc  "}, {"ARTIST", "<clip>"}})});
    FixedClipboard clip("<title>");
    context.Clipboard = &clip;
    // Each inserted value looks like a variable, so a second pass over the result would change it.
    // The title also loses its outer spaces, and its slash and tab become "_".
    EXPECT_EQ(Expand({"<title>|<artist>|<clip>"}), "<n01> a_b_c|<clip>|<title>");
}

TEST_F(MetadataVariables, ThePreviewListsTheLinesLeftOut) {
    Load({Song("1.mp3", {{"TITLE", "One"}, {"TRACKNUMBER", "1"}}),
          Song("2.mp3", {{"TRACKNUMBER", "2"}})});
    TReplaceRequest request;
    request.Search = "*";
    request.Replacement = "<track:00> <title>";
    const TReplacePreview preview = MakeReplacePreview(list.Lines(), request, list, context);
    ASSERT_EQ(preview.Items.size(), 1);
    EXPECT_EQ(preview.Items[0].NewText, "01 One");
    ASSERT_EQ(preview.LeftOut.size(), 1);
    // Lines count from 0, so this is the second file. It has a track number, so only the title is
    // named.
    EXPECT_EQ(preview.LeftOut[0].Line, 1);
    EXPECT_EQ(preview.LeftOut[0].Variable, "<title>");
    EXPECT_EQ(preview.LeftOut[0].Reason, "タイトルがありません");
    // The rows list both, in line order, the one left out with its reason.
    const QList<TFindItem> rows = PreviewRows(preview, list.Lines());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].Line, 1);
    // A line left out shows its old text as the new one; the reason sets it apart from a replaced
    // line.
    EXPECT_EQ(rows[1].NewText, rows[1].OldText);
    EXPECT_EQ(rows[1].Reason, "タイトルがありません");
}

// A preview of the first lines lists what the whole preview lists for them.
TEST_F(MetadataVariables, APreviewOfTheFirstLinesIsTheStartOfTheWholeOne) {
    Load({Song("1.mp3", {{"TITLE", "One"}}), Song("2.mp3", {}), Song("3.mp3", {{"TITLE", "x"}}),
          Song("4.mp3", {{"TITLE", "Four"}})});
    TReplaceRequest request;
    request.Search = "*";
    request.Replacement = "<n01> <title>";
    const QStringList lines = list.Lines();
    // This preview is made before LineEnd is set and so covers all four lines.
    const QList<TFindItem> whole =
        PreviewRows(MakeReplacePreview(lines, request, list, context), lines);
    ASSERT_EQ(whole.size(), 4);
    for (int end = 0; end <= 4; ++end) {
        // LineEnd is the first line no longer included. A value of 0 gives no rows at all and does
        // not mean "to the end".
        request.LineEnd = end;
        const QList<TFindItem> part =
            PreviewRows(MakeReplacePreview(lines, request, list, context), lines);
        ASSERT_EQ(part.size(), end);
        for (int k = 0; k < end; ++k) {
            EXPECT_EQ(part[k].NewText, whole[k].NewText) << end;
            EXPECT_EQ(part[k].Reason, whole[k].Reason) << end;
        }
    }
    // The second file has no title and takes no number, so the third file gets 02.
    EXPECT_EQ(whole[2].NewText, "02 x");
}

TEST_F(MetadataVariables, AFileWhoseTagsCannotBeReadSaysWhy) {
    ASSERT_TRUE(WriteBytes(tree.Path("broken.jpg"), "not a photo"));
    ASSERT_TRUE(WriteBytes(tree.Path("gone.jpg"), ""));
    Load({"broken.jpg", "gone.jpg"});
    // The file goes only after the list was loaded, so its entry remains while the tags can no
    // longer be opened. The other file exists but holds no image.
    ASSERT_TRUE(QFile::remove(tree.Path("gone.jpg")));
    TReplaceRequest request;
    request.Search = "*";
    request.Replacement = "<taken>";
    const TReplacePreview preview = MakeReplacePreview(list.Lines(), request, list, context);
    EXPECT_TRUE(preview.Items.isEmpty());
    ASSERT_EQ(preview.LeftOut.size(), 2);
    for (const TMissingValue& missing : preview.LeftOut)
        EXPECT_TRUE(missing.Reason.startsWith("タグを読めません: "))
            << missing.Reason.toStdString();
}

TEST(MetadataReference, Parsing) {
    struct Case {
        const char* inside;
        const char* name; // nullptr: no metadata variable
        const char* modifier;
    };
    // A modifier has to be a known one, so "track:x" is refused, and names are matched with their
    // case. Exif keys may hold colons themselves, so only a known modifier at the end is split
    // off, and "exif:upper" keeps it as the key because nothing else would remain. Tag names are
    // turned to capitals.
    const Case cases[] = {
        {"taken", "taken", ""},
        {"track:00", "track", "00"},
        {"artist:proper", "artist", "proper"},
        {"track:x", nullptr, ""},
        {"Track", nullptr, ""},
        {"file", nullptr, ""},
        {"exif:Exif.Photo.FNumber", "exif:Exif.Photo.FNumber", ""},
        {"exif:Xmp.dc.title:upper", "exif:Xmp.dc.title", "upper"},
        {"exif:Xmp.exif.Flash/exif:Fired", "exif:Xmp.exif.Flash/exif:Fired", ""},
        {"exif:upper", "exif:upper", ""},
        {"tag:composer:lower", "tag:COMPOSER", "lower"},
        {"tag:", nullptr, ""},
        {"exif::upper", nullptr, ""},
    };
    for (const Case& c : cases) {
        const auto ref = ParseMetadataReference(QString(c.inside));
        if (!c.name) {
            EXPECT_FALSE(ref) << c.inside;
            continue;
        }
        ASSERT_TRUE(ref) << c.inside;
        EXPECT_EQ(ref->Name, c.name) << c.inside;
        EXPECT_EQ(ref->Modifier, c.modifier) << c.inside;
    }
}

TEST(MetadataReference, NameSafeValues) {
    struct Case {
        QString value;
        PathStyle style;
        std::optional<QString> safe;
    };
    // Posix style replaces the slash and control characters, while Windows style also replaces the
    // characters its names forbid, one "_" for each, so ?" gives two. Outer blanks are trimmed,
    // and a value with nothing left gives no value at all. The zero character is added as a QChar
    // because a C string would end there, and "c" is a separate literal because it would otherwise
    // be read as part of the hex escape.
    const Case cases[] = {
        {"AC/DC", PathStyle::Posix, "AC_DC"},
        {"a:b*c?\"d<e>f|g\\h", PathStyle::Posix, "a:b*c?\"d<e>f|g\\h"},
        {"a:b*c?\"d<e>f|g\\h", PathStyle::Windows, "a_b_c__d_e_f_g_h"},
        {QString("a") + QChar(0) + "b\x01" + "c", PathStyle::Posix, "a_b_c"},
        {"  padded\t ", PathStyle::Posix, "padded"},
        {" \t ", PathStyle::Posix, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameSafeValue(c.value, c.style), c.safe) << c.value.toStdString();
}

} // namespace
