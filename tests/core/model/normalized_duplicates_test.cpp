// Look-alike names: with NormalizedDuplicates, names equal after NFC count as
// one name in every folder.
#include "core/model/status.h"
#include "list_fixture.h"

using namespace kvl;
using namespace kvl::test;

namespace {

// Decodes the bytes as UTF-8 and composes them, so a name's form is fixed here and doesn't depend
// on how the literal was typed: é becomes the single code point U+00E9.
QString Nfc(const char* utf8) {
    return QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
}

// The decomposed twin of Nfc: é becomes e followed by U+0301. The two results look alike on screen
// but differ under QString's ==, which compares code units.
QString Nfd(const char* utf8) {
    return QString::fromUtf8(utf8).normalized(QString::NormalizationForm_D);
}

// The tree holds パ.txt decomposed (as macOS writes it), café.txt composed,
// a.txt, and ガ.txt composed, which is not in the list.
class NormalizedDuplicates : public TListTest {
protected:
    // Extensions are shown before anything is loaded, because the texts set in the tests carry
    // ".txt" on every line.
    NormalizedDuplicates() : TListTest({Nfd("パ.txt"), Nfc("café.txt"), "a.txt", Nfc("ガ.txt")}) {
        list.SetShowExt(true);
        Load({Nfd("パ.txt"), Nfc("café.txt"), "a.txt"});
    }
    // Builds a whole list text with one line per loaded item, in the order given to Load, and no
    // newline at the end.
    QString Lines(const QString& first, const QString& second, const QString& third) {
        return first + u'\n' + second + u'\n' + third;
    }
};

// Off, ギ composed and ギ decomposed are two different strings, so both lines are stChanging; on,
// both have one NFC form and become stDouble. Composing a line's own name stays stChanging either
// way, as does a.txt to A.txt.
TEST_F(NormalizedDuplicates, LookAlikeNamesAreDoubleOrExistsOnlyWithTheSetting) {
    struct Case {
        const char* name;
        QString text;
        QList<int> off, on;
    } cases[] = {
        {"the repair: the name in composed form",
         Lines(Nfc("パ.txt"), Nfc("café.txt"), "a.txt"),
         {stChanging, stNone, stNone},
         {stChanging, stNone, stNone}},
        {"two lines asking for look-alike names",
         Lines(Nfc("ギ.txt"), Nfc("café.txt"), Nfd("ギ.txt")),
         {stChanging, stNone, stChanging},
         {stDouble, stNone, stDouble}},
        {"a look-alike of another line's item",
         Lines(Nfd("パ.txt"), Nfc("café.txt"), Nfd("café.txt")),
         {stNone, stNone, stChanging},
         {stNone, stNone, stExists}},
        {"a look-alike of an item on the disk",
         Lines(Nfd("ガ.txt"), Nfc("café.txt"), "a.txt"),
         {stChanging, stNone, stNone},
         {stExists, stNone, stNone}},
        {"names within ASCII as before",
         Lines(Nfd("パ.txt"), Nfc("café.txt"), "A.txt"),
         {stNone, stNone, stChanging},
         {stNone, stNone, stChanging}},
    };
    for (bool on : {false, true}) {
        list.SetNormalizedDuplicates(on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", on" : ", off"));
            // Drops the edits of the previous case, so that each text is judged against the loaded
            // names.
            list.ResetEdits();
            list.SetTextStr(c.text);
            EXPECT_EQ(Statuses(), on ? c.on : c.off);
        }
    }
}

// The status value is the same for a look-alike and for an equal name; only the message of the
// entry differs from the general one for that status.
TEST_F(NormalizedDuplicates, TheStatusBarTellsALookAlikeFromAnEqualName) {
    list.SetNormalizedDuplicates(true);
    list.SetTextStr(Lines(Nfd("ガ.txt"), Nfc("café.txt"), "a.txt"));
    ASSERT_EQ(list.GetEntry(0)->Status, stExists);
    EXPECT_NE(StatusMessageOf(list.GetEntry(0)), StatusMessage(stExists));
    EXPECT_TRUE(StatusMessageOf(list.GetEntry(0)).contains("Unicode"));
    // Composed ガ.txt is exactly the name in the tree, so the general message is expected again.
    list.SetTextStr(Lines(Nfc("ガ.txt"), Nfc("café.txt"), "a.txt"));
    EXPECT_EQ(StatusMessageOf(list.GetEntry(0)), StatusMessage(stExists)) << "the very name";
    list.SetTextStr(Lines(Nfc("ギ.txt"), Nfc("café.txt"), Nfd("ギ.txt")));
    ASSERT_EQ(list.GetEntry(2)->Status, stDouble);
    EXPECT_NE(StatusMessageOf(list.GetEntry(2)), StatusMessage(stDouble));
    list.SetTextStr(Lines(Nfc("ギ.txt"), Nfc("café.txt"), Nfc("ギ.txt")));
    EXPECT_EQ(StatusMessageOf(list.GetEntry(2)), StatusMessage(stDouble));
}

} // namespace
