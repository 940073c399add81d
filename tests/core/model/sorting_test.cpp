/*
 * Sorts lists of real files by name, path, edited text, size, time and type, and compares the
 * resulting order. The fixture makes files whose sizes and times would sort differently as plain
 * text, and the tests load them in a scrambled order before sorting. Besides the order, several
 * tests check that edits, statuses and the lookups by path still match the entries after they have
 * moved, since later duplicate checks depend on that.
 */
#include "core/model/sorting.h"

#include "core/model/file_list.h"
#include "temp_tree.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kvl;
using namespace kvl::test;

namespace {

class Sorting : public ::testing::Test {
protected:
    // Sizes 9, 10 and 100 would come out as 10, 100, 9 if compared as unpadded text, and 9:05
    // would follow 10:00. Extensions are shown so that a line's text is the whole file name.
    Sorting() {
        tree.Make({"B/", "a/"});
        tree.MakeFile("c.txt", QByteArray(100, 'c'));
        tree.MakeFile("A.txt", QByteArray(9, 'a'));
        tree.MakeFile("b.dat", QByteArray(10, 'b'));
        SetTime("c.txt", 10, 0);
        SetTime("A.txt", 9, 5);
        SetTime("b.dat", 23, 59);
        list.SetShowExt(true);
    }
    // The file has to be open for its time to be set. The ASSERT macros return from the function
    // on failure, so they need a void helper and could not stand in the constructor itself.
    void SetTime(const QString& name, int h, int m) {
        QFile f(tree.Path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(h, m)),
                                  QFileDevice::FileModificationTime));
    }
    void Load(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        list.Add(paths.join('\n'));
    }
    // These are the names on disk, not the line texts, so an edited line still appears under its
    // old name.
    QStringList Names() const {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.GetEntry(i)->GetName();
        return out;
    }
    static QStringList Reversed(QStringList l) {
        std::reverse(l.begin(), l.end());
        return l;
    }

    TempTree tree;
    TKvlFileList list;
};

// Descending must be the exact reverse of ascending, including folders and ties. By size, B and a
// tie at 0 and come first in load order; descending they come last, as a, then B.
TEST_F(Sorting, EveryKeyBothDirectionsFoldersApartAndMixed) {
    const QStringList start = {"c.txt", "B", "A.txt", "a", "b.dat"};
    struct Case {
        int key;
        bool mix;
        QStringList ascending;
    } cases[] = {
        {skName, false, {"a", "B", "A.txt", "b.dat", "c.txt"}},
        {skName, true, {"a", "A.txt", "B", "b.dat", "c.txt"}},
        {skFullPath, false, {"a", "B", "A.txt", "b.dat", "c.txt"}},
        {skEditedName, true, {"a", "A.txt", "B", "b.dat", "c.txt"}},
        // Folders have size 0; equal texts keep the order they had.
        {skSize, false, {"B", "a", "A.txt", "b.dat", "c.txt"}},
        {skSize, true, {"B", "a", "A.txt", "b.dat", "c.txt"}},
        {skWriteTime, false, {"B", "a", "A.txt", "c.txt", "b.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mix " << c.mix);
        list.Clear();
        Load(start);
        SortBy(list, c.key, sdAscending, c.mix);
        EXPECT_EQ(Names(), c.ascending);
        // Loading afresh makes the descending sort start from the same scrambled order instead of
        // from the ascending result.
        list.Clear();
        Load(start);
        SortBy(list, c.key, sdDescending, c.mix);
        EXPECT_EQ(Names(), Reversed(c.ascending));
    }
}

TEST_F(Sorting, TypeNamesOrderTheFilesAndOtherDirectionsMoveNothing) {
    Load({"c.txt", "B", "A.txt", "a", "b.dat"});
    // A direction of 0 is neither ascending nor descending, so the loaded order has to survive
    // even though folders are to be kept apart.
    SortBy(list, skTypeName, 0, false);
    EXPECT_EQ(Names(), QStringList({"c.txt", "B", "A.txt", "a", "b.dat"}));
    SortBy(list, skTypeName, sdAscending, false);
    QStringList types;
    // The two folders take the first two places, so the files start at 2. Only the order of their
    // type names is checked, in lower case, not the wording.
    for (int i = 2; i < list.Count(); ++i)
        types << list.GetEntry(i)->GetTypeName().toLower();
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end())) << types.join(", ").toStdString();
    EXPECT_TRUE(list.GetEntry(0)->IsDirectory() && list.GetEntry(1)->IsDirectory());
}

TEST_F(Sorting, SizesSortAsNumbersUpToTwelveDigits) {
    tree.MakeFile("n100", QByteArray(100, 'x'));
    tree.MakeFile("n9", QByteArray(9, 'x'));
    tree.MakeFile("n10", QByteArray(10, 'x'));
    Load({"n100", "n9", "n10"});
    SortBy(list, skSize, sdAscending, false);
    EXPECT_EQ(Names(), QStringList({"n9", "n10", "n100"}));
}

TEST_F(Sorting, CaseOnlyDifferencesAreEqualAndKeepTheirOrder) {
    tree.Make({"x.txt", "X.TXT"});
    Load({"X.TXT", "x.txt"});
    SortBy(list, skName, sdAscending, true);
    EXPECT_EQ(Names(), QStringList({"X.TXT", "x.txt"}));
    // The descending sort turns equal names round too: X.TXT, x.txt becomes x.txt, X.TXT.
    SortBy(list, skName, sdDescending, true);
    EXPECT_EQ(Names(), QStringList({"x.txt", "X.TXT"}));
}

// Code points, not UTF-16 units: U+1F600 (a surrogate pair) sorts after U+FF21.
TEST_F(Sorting, TextsCompareByCodePoint) {
    // The pair starts with the unit D83D, which is below FF21, so a comparison by units would put
    // the emoji first.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString fullA = QString(QChar(0xFF21));
    tree.Make({emoji, fullA});
    Load({emoji, fullA});
    SortBy(list, skName, sdAscending, true);
    EXPECT_EQ(Names(), QStringList({fullA, emoji}));
}

TEST_F(Sorting, EditsAndStatusesTravelWithTheirLines) {
    Load({"c.txt", "A.txt", "b.dat"});
    list.SetTextStr("c.txt\nzzz.txt\nb.dat\n");
    // The pointer is kept to show that sorting moves the entry object itself instead of making a
    // new one. Its line text zzz.txt sorts last, so A.txt goes from index 1 to 2.
    TKvlFile* edited = list.GetEntry(1);
    ASSERT_EQ(edited->Status, stChanging);
    SortBy(list, skEditedName, sdAscending, false);
    EXPECT_EQ(Names(), QStringList({"b.dat", "c.txt", "A.txt"}));
    EXPECT_EQ(list.GetEntry(2), edited);
    EXPECT_EQ(list.Strings(2), "zzz.txt");
    EXPECT_EQ(edited->Status, stChanging);
    EXPECT_EQ(edited->GetNewFullPath(), tree.Path("zzz.txt"));
    // Both lookups, by new path and by current path, have to give the new index.
    EXPECT_EQ(list.NewPaths().IndexOf(tree.Path("zzz.txt")), 2);
    EXPECT_EQ(list.IndexOfPath(tree.Path("A.txt")), 2);
    // A duplicate is still found after the move.
    list.SetTextStr("b.dat\nzzz.txt\nzzz.txt\n");
    EXPECT_EQ(list.GetEntry(1)->Status, stDouble);
    EXPECT_EQ(edited->Status, stDouble);
}

TEST_F(Sorting, NaturalOrderComparesDigitRunsByTheirValue) {
    // As a person reads them; equal values: fewer leading zeros first.
    // Full-width digits count too (１１ is eleven).
    const QStringList natural = {"scan1.jpg",   "scan2.jpg",    "scan10.jpg",   "Scan010.jpg",
                                 "scan10b.jpg", "scan010b.jpg", "scan１１.jpg", "scan20.jpg",
                                 "scan100.jpg", "scan_1.jpg"};
    tree.Make(natural);
    // The ten names are loaded out of order, so the expected order can only come from the sort.
    Load({natural[7], natural[2], natural[9], natural[0], natural[5], natural[3], natural[8],
          natural[1], natural[6], natural[4]});
    SortBy(list, skName, sdAscending, true, true);
    EXPECT_EQ(Names(), natural);
    SortBy(list, skName, sdDescending, true, true);
    EXPECT_EQ(Names(), Reversed(natural));
    // Off, the designed order by code point stays.
    SortBy(list, skName, sdAscending, true);
    // By code point "0" precedes "1", which puts both 010 names ahead of scan1.jpg.
    EXPECT_EQ(Names().first(3), QStringList({"Scan010.jpg", "scan010b.jpg", "scan1.jpg"}));

    // The sort after a commit and the intake follow the same rule.
    SortByLineText(list, true);
    EXPECT_LT(Names().indexOf("scan2.jpg"), Names().indexOf("scan10.jpg"));
    EXPECT_LT(Names().indexOf("scan20.jpg"), Names().indexOf("scan100.jpg"));
}

TEST_F(Sorting, LineTextSortIgnoresLetterCase) {
    Load({"c.txt", "b.dat", "A.txt"});
    SortByLineText(list);
    EXPECT_EQ(Names(), QStringList({"A.txt", "b.dat", "c.txt"}));
}

} // namespace

// Names alike for longer than the part compared first, or each other's
// beginnings; after several sorts every entry still finds its line and
// duplicates are still found.
TEST_F(Sorting, LongSharedBeginningsAndRepeatedSorts) {
    // In this order "-" comes before ".", so report-2024-final.txt follows the names that go on
    // with "-a" and "-B". A name that is the beginning of another comes before it.
    const QStringList sorted = {"report-2024-fin",         "REPORT-2024-final-a.tx",
                                "report-2024-final-a.txt", "report-2024-final-a.txt.bak",
                                "report-2024-final-B.txt", "report-2024-final.txt"};
    tree.Make(sorted);
    Load({sorted[4], sorted[2], sorted[5], sorted[0], sorted[3], sorted[1]});
    SortBy(list, skName, sdAscending, false);
    EXPECT_EQ(Names(), sorted);
    SortBy(list, skName, sdDescending, false);
    EXPECT_EQ(Names(), Reversed(sorted));
    SortBy(list, skName, sdAscending, false);
    EXPECT_EQ(Names(), sorted);
    // An entry's own index, the lookup by current path and the lookup by new path must agree after
    // three sorts.
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.GetEntry(i)->GetIndex(), i);
        EXPECT_EQ(list.IndexOfPath(list.GetEntry(i)->GetFullPath()), i);
        EXPECT_EQ(list.NewPaths().IndexOf(list.GetEntry(i)->GetNewFullPath()), i);
    }
    QStringList lines = sorted;
    lines[0] = lines[5] = "zzz.txt";
    list.SetTextStr(lines.join('\n'));
    EXPECT_EQ(list.GetEntry(0)->Status, stDouble);
    EXPECT_EQ(list.GetEntry(5)->Status, stDouble);
    EXPECT_EQ(FindDuplicate(list.GetEntry(5)), 0);
    EXPECT_EQ(FindDuplicate(list.GetEntry(0)), 5);
}

// A list long enough to be gathered and sorted on several threads sorts as a
// short one does: folders first, names by code point with ASCII case
// ignored, equal names (a/x and B/x) in their line order, both directions.
TEST_F(Sorting, LongListsSortAsShortOnes) {
    QStringList names;
    // 7919 shares no factor with 20000, so the product modulo 20000 gives each number from 0 to
    // 19999 once, in scattered order. Odd numbers get "X" and even ones "x", so a sort that minded
    // case would split them into two blocks.
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("%1f%2.txt")
                     .arg(i % 2 ? "X" : "x")
                     .arg((i * 7919) % 20000, 5, 10, QLatin1Char('0'));
    QStringList files;
    for (const QString& n : names)
        files << "a/" + n << "B/" + n;
    tree.Make(files);
    tree.Make({"d1/", "d2/"});
    QStringList load = {"d2"};
    load += files;
    load += "d1";
    Load(load);
    SortBy(list, skName, sdAscending, false);
    QStringList expected = files;
    // Skipping two characters removes "a/" or "B/", so the pair with the same name is equal and
    // the stable sort leaves a/ ahead of B/.
    std::stable_sort(expected.begin(), expected.end(), [](const QString& l, const QString& r) {
        return l.mid(2).toLower() < r.mid(2).toLower();
    });
    // d2 goes in first and d1 before it, the reverse of their places in the loaded list.
    expected.prepend("d2");
    expected.prepend("d1");
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i)
        paths << list.GetEntry(i)->GetFullPath().mid(tree.Path().size() + 1);
    EXPECT_EQ(paths, expected);
    SortBy(list, skName, sdDescending, false);
    // The whole list is reversed, so B/ now comes before a/ for the same name and the folders end
    // up last.
    std::reverse(expected.begin(), expected.end());
    paths.clear();
    for (int i = 0; i < list.Count(); ++i)
        paths << list.GetEntry(i)->GetFullPath().mid(tree.Path().size() + 1);
    EXPECT_EQ(paths, expected);
    // Steps of 997 sample 41 of the 40002 entries, from the first to index 39880.
    for (int i = 0; i < list.Count(); i += 997) {
        EXPECT_EQ(list.GetEntry(i)->GetIndex(), i);
        EXPECT_EQ(list.IndexOfPath(list.GetEntry(i)->GetFullPath()), i);
        EXPECT_EQ(list.NewPaths().IndexOf(list.GetEntry(i)->GetNewFullPath()), i);
        EXPECT_EQ(list.Strings(i), list.GetEntry(i)->GetDisplayText());
    }
}
