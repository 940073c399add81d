/*
 * Writes JPEG files with Exif dates, lists them together with a folder and a text file in a
 * jumbled order, sorts the list and checks the order of lines and entries. One line is edited
 * before the sort, to check that the edit and the entry behind it move together.
 */
#include "core/search/taken_sort.h"

#include "core/model/file_list.h"
#include "support/media_files.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;
using namespace kvl::test;

namespace {

TEST(TakenSort, ByDateThenNameAndTheFilesWithoutADateAfterThemByName) {
    TempTree tree;
    auto photo = [&](const QString& name, const char* taken) {
        TTags tags{{"Exif.Image.Make", "Canon"}};
        if (taken)
            tags.append(std::pair(QString("Exif.Photo.DateTimeOriginal"), QString(taken)));
        ASSERT_TRUE(WriteTaggedJpeg(tree.Path(name), tags));
    };
    photo("c.jpg", "2009:03:05 10:00:00");
    photo("a.jpg", "2009:03:05 12:00:00");
    photo("b.jpg", "2009:03:05 10:00:00"); // the same second as c.jpg
    photo("e.jpg", "2008:12:31 23:59:59");
    photo("d.jpg", nullptr);
    tree.Make({"z.txt", "f/"});
    TKvlFileList list;
    list.SetShowExt(true);
    QStringList paths;
    for (const char* name : {"z.txt", "a.jpg", "f", "d.jpg", "c.jpg", "b.jpg", "e.jpg"})
        paths << tree.Path(name);
    list.Add(paths.join(u'\n'));
    // An edit moves with its line.
    QStringList lines = list.Lines();
    // This line belongs to a.jpg, so it must still sort by that file's 12:00 and land behind c.jpg
    // at index 3, not where the new text would put it.
    lines[1] = "edited.jpg";
    list.SetTextStr(lines.join("\r\n"));

    SortByTaken(list);
    EXPECT_EQ(list.Lines(),
              QStringList({"e.jpg", "b.jpg", "c.jpg", "edited.jpg", "d.jpg", "f", "z.txt"}));
    EXPECT_EQ(list.GetEntry(3)->SearchRec.Name, QString("a.jpg"));
    EXPECT_EQ(list.GetEntry(3)->Status, stChanging);
}

} // namespace
