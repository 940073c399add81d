/*
 * Covers the way from bytes to text to lines. DecodeText takes valid UTF-8 as such and reads
 * anything else as code page 932, whereas DecodeUtf8 gives no value for invalid input.
 * ReadTextFile shows the same fallback on files, creates a file that is missing and has no value
 * when that cannot be done.
 */
#include "core/text/text_file.h"

#include "temp_tree.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kvl;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(DecodeText, ReadsUtf8WithOrWithoutBom) {
    EXPECT_EQ(DecodeText(QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\\a")), S("日本\\a"));
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBFx\xE3\x81\x82")), S("xあ"));
    EXPECT_EQ(DecodeText(QByteArray("\xF0\xA0\xAE\xB7")), QString::fromUcs4(U"\U00020BB7"));
    EXPECT_EQ(DecodeText(QByteArray()), QString());
}

TEST(DecodeText, FallsBackToCodePage932) {
    // "カタカナ\" and "C:\表\x.txt" (0x955C: a trail byte equal to "\"), "①".
    EXPECT_EQ(DecodeText(QByteArray("\x83\x4A\x83\x5E\x83\x4A\x83\x69\x5C")), S("カタカナ\\"));
    EXPECT_EQ(DecodeText(QByteArray("C:\\\x95\x5C\\x.txt\t\x87\x40\r\n")),
              S("C:\\表\\x.txt\t①\r\n"));
    // 0xFD has no character in code page 932 and a lone lead byte 0x82 lacks its second byte; each
    // becomes one U+FFFD and the text before it survives.
    EXPECT_EQ(DecodeText(QByteArray("\x82\xA0\xFD")), S("あ\xEF\xBF\xBD"));
    EXPECT_EQ(DecodeText(QByteArray("a\x82")), S("a\xEF\xBF\xBD"));
}

TEST(DecodeUtf8, RefusesWhatIsNotUtf8) {
    // The literal is split because "a" is a hex digit and would otherwise be taken into the \xBF
    // escape.
    EXPECT_EQ(DecodeUtf8(QByteArray("\xEF\xBB\xBF"
                                    "a\n\xE3\x81\x82\n")),
              S("a\nあ\n"));
    EXPECT_EQ(DecodeUtf8(QByteArray()), QString());
    // In turn: code page 932 text, a byte that never occurs in UTF-8, a sequence cut short and an
    // encoded surrogate.
    for (const char* bytes : {"\x82\xA0\n", "a\xFF", "\xE3\x81", "\xED\xA0\x80"})
        EXPECT_FALSE(DecodeUtf8(QByteArray(bytes)).has_value()) << bytes;
}

TEST(SplitLines, AcceptsEveryLineEnd) {
    // "\r\n" counts as one end, so "a\r\r\nb" has just one empty line in between. A line end
    // closes a line and opens none, hence "a\n" is one line and "\n" is one empty line.
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"", {}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb\n\n", {"a", "", "b", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(ReadTextFile, ReadsTheWholeFile) {
    test::TempTree tree;
    tree.MakeFile("u.txt", "one\r\ntwo\xE3\x81\x82\n");
    tree.MakeFile("sjis.txt", "\x82\xA0\r\n");
    EXPECT_EQ(ReadTextFile(tree.Path("u.txt")), S("one\r\ntwoあ\n"));
    EXPECT_EQ(ReadTextFile(tree.Path("sjis.txt")), S("あ\r\n"));
}

TEST(ReadTextFile, CreatesAMissingFileEmpty) {
    test::TempTree tree;
    EXPECT_EQ(ReadTextFile(tree.Path("new.txt")), QString());
    EXPECT_TRUE(tree.Exists("new.txt"));
    EXPECT_EQ(QFileInfo(tree.Path("new.txt")).size(), 0);
}

TEST(ReadTextFile, FailsWhereNoFileCanBeRead) {
    // A folder, a path through a plain file and a missing parent folder all fail. The closing List
    // call checks that the attempts left nothing behind, not even the parent folder.
    test::TempTree tree({"folder/", "plain"});
    EXPECT_FALSE(ReadTextFile(tree.Path("folder")).has_value());
    EXPECT_FALSE(ReadTextFile(tree.Path("plain/inside.txt")).has_value());
    EXPECT_FALSE(ReadTextFile(tree.Path("missing/inside.txt")).has_value());
    EXPECT_EQ(tree.List(), (QStringList{"folder/", "plain"}));
}

} // namespace
