#include "core/search/variable_expander.h"

#include "core/model/file_list.h"
#include "core/search/user_cancel_exception.h"
#include "support/qt_print.h"
#include "support/temp_tree.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kvl;
using kvl::test::TempTree;

namespace {

class FixedClipboard : public TClipboardSource {
public:
    explicit FixedClipboard(const QString& text) : text(text) {}
    QString ClipboardText() override { return text; }
    QString text;
};

// Stands in for the user: it counts the calls, remembers the default it was offered, and answers
// with a format or declines by throwing.
class CountingQuestion : public TTimeFormatQuestion {
public:
    QString AskTimeFormat(const QString& defaultFormat) override {
        // Counted before the throw, so a declined question counts as well.
        ++asked;
        lastDefault = defaultFormat;
        if (cancel)
            throw EUserCancelException();
        return answer;
    }
    int asked = 0;
    bool cancel = false;
    QString answer = "yyyy";
    QString lastDefault;
};

// A local date and time as the system takes it, nanoseconds never negative.
timespec Timespec(const QDateTime& time) {
    const qint64 msecs = time.toMSecsSinceEpoch();
    // Rounds down also before 1970, where plain division would round towards zero. For -300 ms
    // this gives -((999 + 300) / 1000) = -1 second, leaving 700 ms for the nanoseconds; a negative
    // nanosecond field would be refused by utimensat.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((999 - msecs) / 1000);
    return timespec{time_t(seconds), long(msecs - seconds * 1000) * 1000000};
}

class Variables : public ::testing::Test {
protected:
    // A list of n files f00.txt, f01.txt, ...
    void LoadFiles(int n) {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            const QString name = QString("f%1.txt").arg(i, 2, 10, QChar('0'));
            tree.Make({name});
            paths << tree.Path(name);
        }
        // All paths go in with one Add, separated by line breaks, so entry i is the file numbered
        // i and tests can derive the expected names from the line index.
        list.Add(paths.join(u'\n'));
    }
    // Only adds paths and creates nothing on disk, so a test calls tree.Make for these names
    // first.
    void Load(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        list.Add(paths.join(u'\n'));
    }
    // The first line of text belongs to the entry with the zero-based index first, the next line
    // to the entry after it, and so on.
    QString Expand(const QString& text, int first = 0) {
        return ExpandVariables(text, first, list, context);
    }
    static QString Lines(const QStringList& lines) { return lines.join("\r\n"); }

    TempTree tree;
    TKvlFileList list;
    // The tests put pointers to their local objects in here, so such an object has to live until
    // the last expansion that uses it.
    TVariableContext context;
};

TEST_F(Variables, NumberingCountsNumberedLines) {
    LoadFiles(12);
    QStringList in, out;
    for (int i = 1; i <= 12; ++i) {
        in << "<n01>";
        out << QString("%1").arg(i, 2, 10, QChar('0'));
    }
    EXPECT_EQ(Expand(Lines(in)), Lines(out));
    // The digits serve as both start and width: 0012 starts at 12 and keeps four places.
    EXPECT_EQ(Expand(Lines({"<n0012>", "<n0012>"})), Lines({"0012", "0013"}));
    QStringList zeros(11, "<n0>");
    EXPECT_EQ(Expand(Lines(zeros)),
              Lines({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Two variables on one line share its count but keep their own start and width. Two numbered
    // lines come before the third, so <n1> gives 1 + 2 = 3 and <n00> gives 0 + 2, written 02.
    EXPECT_EQ(Expand(Lines({"<n1>", "<n1>", "a<n1>b<n00>"})), Lines({"1", "2", "a3b02"}));
    // Lines without a numbering variable use up no number.
    EXPECT_EQ(Expand(Lines({"<n1>", "<n1>", "x", "<n1>"})), Lines({"1", "2", "x", "3"}));
    // Not numbering variables.
    EXPECT_EQ(Expand(Lines({"<n>", "<N01>", "<n1x>"})), Lines({"<n>", "<N01>", "<n1x>"}));
    // Characters beyond the Basic Multilingual Plane around the variables.
    EXPECT_EQ(Expand(QString::fromUtf8("😀<n1>𠀋<n01>😀")), QString::fromUtf8("😀1𠀋01😀"));
}

TEST_F(Variables, NumberingBeyondA32BitIntegerIsAnError) {
    LoadFiles(2);
    // Only the written start must fit into 32 bits. The sum may pass that limit, as the second
    // line shows with 2147483647 + 1.
    EXPECT_EQ(Expand(Lines({"<n2147483647>", "<n2147483647>"})),
              Lines({"2147483647", "2147483648"}));
    // One start that is too large fails the whole expansion, although the first line is valid, and
    // the message quotes the digits as written.
    try {
        Expand(Lines({"<n1>", "a<n2147483648>"}));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("'2147483648' は有効な整数値ではありません"));
    }
    EXPECT_THROW(Expand("<n99999999999999999999>"), EConvertError);
}

TEST_F(Variables, LinesAndEntriesNeedNotMatchInNumber) {
    LoadFiles(2);
    // The third and fourth lines have no entry, so nothing in them is replaced, not even <n1>,
    // which needs no file data.
    EXPECT_EQ(Expand(Lines({"<file>", "<file>", "<file>", "<n1>"})),
              Lines({"f00", "f01", "<file>", "<n1>"}));
    EXPECT_EQ(Expand("<ext>"), "txt");
    TKvlFileList empty;
    // The trailing blank goes even when the list is empty and no variable is expanded.
    EXPECT_EQ(ExpandVariables("<file> ", 0, empty, context), "<file>");
}

TEST_F(Variables, ASelectionTakesTheValuesOfItsOwnLines) {
    LoadFiles(8);
    // The offset moves the entries but not the numbering: <n5> starts at 5 on the first line of
    // the selection, not at 5 + 5.
    EXPECT_EQ(Expand(Lines({"<file>_<n5>", "<file>_<n5>"}), 5), Lines({"f05_5", "f06_6"}));
    EXPECT_EQ(Expand("<file>", 7), "f07");
    // Eight files have the indexes 0 to 7, so 8 is just past the end and behaves like a line
    // without an entry.
    EXPECT_EQ(Expand("<file>", 8), "<file>");
}

TEST_F(Variables, NamesExtensionsAndFolders) {
    tree.Make({"sub/archive.tar.gz", "sub/folder.d/", "sub/plain"});
    Load({"sub/archive.tar.gz", "sub/folder.d", "sub/plain"});
    // Only the part after the last dot is the extension, and only for files: the folder folder.d
    // keeps its full name and has an empty extension.
    EXPECT_EQ(
        Expand(Lines({"<file>|<ext>|<folder>", "<file>|<ext>|<folder>", "<file>|<ext>|<folder>"})),
        Lines({"archive.tar|gz|sub", "folder.d||sub", "plain||sub"}));
    // Names are case-sensitive.
    EXPECT_EQ(Expand("<File><NOW><Ext>"), "<File><NOW><Ext>");
}

TEST_F(Variables, EveryWrittenFormIsFoundAndNoOther) {
    LoadFiles(1);
    const std::pair<const char*, const char*> cases[] = {
        {"<file><file>", "f00f00"},
        {"<<file>>", "<f00>"},
        {"x<file", "x<file"},
        {"<file><ext", "f00<ext"},
        {"<file:upper>-<file>", "F00-f00"},
        {"<filex><fil><file ><file:>", "<filex><fil><file ><file:>"},
        {"<ext><ext>.<ext:upper>", "txttxt.TXT"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Expand(in), out) << in;
}

TEST(VariablesWindowsPaths, AnEntryInADriveRootHasNoFolder) {
    TKvlFileList list(PathStyle::Windows);
    list.Add("C:\\x.txt\nC:\\dir\\y.txt");
    TVariableContext context;
    // The folder is the name of the last directory above the entry, without its path. C:\x.txt has
    // only the drive root above it, which gives an empty string rather than C: or a backslash.
    EXPECT_EQ(ExpandVariables("[<folder>]\r\n[<folder>]", 0, list, context), "[]\r\n[dir]");
}

TEST_F(Variables, EachStepSearchesWhatTheEarlierStepsInserted) {
    // <file> comes before <folder>, so a name holding "<folder>" expands further;
    // the clipboard text is inserted last and stays as it is.
    tree.Make({"dir/<folder>.txt"});
    Load({"dir/<folder>.txt"});
    FixedClipboard clipboard("<file>");
    context.Clipboard = &clipboard;
    EXPECT_EQ(Expand("<file>+<clip>"), "dir+<file>");
}

TEST_F(Variables, ClipboardFirstLineOnly) {
    LoadFiles(2);
    // The text is cut at the first line break, be it CRLF or a lone LF; otherwise one variable
    // would add lines and shift the pairing of lines with entries.
    FixedClipboard clipboard("first\r\nsecond");
    context.Clipboard = &clipboard;
    EXPECT_EQ(Expand(Lines({"<clip>", "a<clip>"})), Lines({"first", "afirst"}));
    clipboard.text = "only\nline";
    EXPECT_EQ(Expand("<clip>"), "only");
    clipboard.text.clear();
    EXPECT_EQ(Expand("a<clip>b"), "ab");
    // Without a clipboard source the variable still disappears, just as with an empty clipboard.
    context.Clipboard = nullptr;
    EXPECT_EQ(Expand("a<clip>b"), "ab");
}

TEST_F(Variables, DatesUseThePatternAndTheFileTimes) {
    tree.Make({"a.txt"});
    {
        // Setting the time needs an open file; the block closes it again before the expansion
        // looks at it.
        QFile f(tree.Path("a.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)),
                                  QFileDevice::FileModificationTime));
    }
    Load({"a.txt"});
    // In this format mm is the month and nn the minutes, so 14:07:09 on 5 March 2009 reads
    // 090305_140709.
    context.DefTimeFormat = "yymmdd_hhnnss";
    context.Now = [] {
        return QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    };
    EXPECT_EQ(Expand("<write>|<now>"), "090305_140709|200102_030405");
}

TEST_F(Variables, FileTimesSharingASecondEachShowTheirOwn) {
    // Write times within one second and in the next; access times before
    // 1970, two of them within one second.
    struct Times {
        QString name;
        QDateTime write, access;
    };
    const QDate day(2009, 3, 5), old(1965, 6, 1);
    const QList<Times> files = {
        {"a.txt", QDateTime(day, QTime(14, 7, 9, 100)), QDateTime(old, QTime(10, 20, 30, 700))},
        {"b.txt", QDateTime(day, QTime(14, 7, 9, 900)), QDateTime(old, QTime(10, 20, 30, 200))},
        {"c.txt", QDateTime(day, QTime(14, 7, 10, 50)), QDateTime(old, QTime(10, 20, 31))},
    };
    QStringList names;
    for (const Times& t : files) {
        tree.Make({t.name});
        // QFile refuses times before 1970; the system call takes them.
        const timespec times[2] = {Timespec(t.access), Timespec(t.write)};
        // The array order is fixed by utimensat: access time first, write time second.
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(tree.Path(t.name)).constData(), times, 0),
                  0);
        names << t.name;
    }
    Load(names);
    context.DefTimeFormat = "yyyymmddhhnnss";
    // The first two files share their seconds and differ only in milliseconds, yet both must come
    // out right. Before 1970 the fraction has to be dropped downwards: 10:20:30.700 shows as 30,
    // where rounding towards zero would show 31. The repeated <write> checks that <access> in
    // between does not disturb it.
    EXPECT_EQ(Expand(Lines(QStringList(3, "<write>|<access>|<write>"))),
              Lines({"20090305140709|19650601102030|20090305140709",
                     "20090305140709|19650601102030|20090305140709",
                     "20090305140710|19650601102031|20090305140710"}));
}

TEST_F(Variables, TheFormatQuestionIsAskedOncePerExpansion) {
    LoadFiles(3);
    CountingQuestion question;
    context.Question = &question;
    context.AlwaysAsk = true;
    context.DefTimeFormat = "yy";
    context.Now = [] {
        return QDateTime(QDate(2021, 1, 1), QTime(0, 0));
    };
    // The answer yyyy wins over the setting yy, giving 2021 instead of 21, and a single question
    // serves both lines.
    EXPECT_EQ(Expand(Lines({"<now>", "<now>", "x"})), Lines({"2021", "2021", "x"}));
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(question.lastDefault, "yy");
    // Asked even without a date variable, as soon as one line is expanded ...
    EXPECT_EQ(Expand("x"), "x");
    EXPECT_EQ(question.asked, 2);
    // ... but not when no line has an entry.
    TKvlFileList empty;
    EXPECT_EQ(ExpandVariables("<now>", 0, empty, context), "<now>");
    EXPECT_EQ(question.asked, 2);
    // Without AlwaysAsk the setting is used.
    context.AlwaysAsk = false;
    EXPECT_EQ(Expand("<now>"), "21");
    EXPECT_EQ(question.asked, 2);
}

// The text has no date variable, but AlwaysAsk still raises the question; the exception thrown in
// the answer must reach the caller of the expansion unchanged.
TEST_F(Variables, DecliningTheQuestionCancels) {
    LoadFiles(1);
    CountingQuestion question;
    question.cancel = true;
    context.Question = &question;
    context.AlwaysAsk = true;
    try {
        Expand("<file>");
        FAIL() << "no error";
    } catch (const EUserCancelException& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("操作を中止しました。"));
    }
}

TEST_F(Variables, TrailingBlanksOfTheWholeTextAreRemoved) {
    LoadFiles(2);
    // Blanks and empty lines go only at the very end of the text; the two spaces after a are
    // inside it and stay.
    EXPECT_EQ(Expand("a  \r\nb \t\r\n\r\n"), "a  \r\nb");
}

} // namespace
