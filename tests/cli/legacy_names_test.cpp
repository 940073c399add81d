// Names written in a legacy encoding (a zip archive from Windows): repaired
// with --legacy-encoding, rolled back to the exact bytes, and recovered
// after a kill like any batch.
#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl::test;

namespace {

// The text in the encoding, by iconv.
QByteArray Encoded(const QString& text, const char* encoding) {
    iconv_t cd = iconv_open(encoding, "UTF-8");
    QByteArray in = text.toUtf8();
    QByteArray out(4 * in.size() + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    EXPECT_NE(rc, size_t(-1)) << text.toStdString();
    out.truncate(dst - out.data());
    return out;
}

// The names of a folder, as raw bytes, sorted.
QList<QByteArray> RawNames(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* dir = opendir(folder.constData())) {
        while (dirent* de = readdir(dir)) {
            if (strcmp(de->d_name, ".") && strcmp(de->d_name, ".."))
                names << QByteArray(de->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what the folder holds by the raw bytes of the names, which Qt's
// listing does not show.
void RemoveInside(const QByteArray& folder) {
    for (const QByteArray& name : RawNames(folder)) {
        const QByteArray path = folder + "/" + name;
        struct stat st;
        if (lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            RemoveInside(path);
            rmdir(path.constData());
        } else {
            unlink(path.constData());
        }
    }
}

struct TLegacyCase {
    const char* option;
    const char* iconvName;
};

class LegacyNamesCli : public ::testing::TestWithParam<TLegacyCase> {
protected:
    LegacyNamesCli() {
        QDir().mkpath(cli.Home() + "/share/Trash");
        qputenv("XDG_DATA_HOME", (cli.Home() + "/share").toUtf8());
        dir = tree.Path("d").toUtf8();
        QDir().mkpath(tree.Path("d"));
        // A file of kana, a folder of kanji holding a file, a name of ASCII
        // and kana, a UTF-8 name, and a name that decodes in neither.
        MakeFile(Raw("かな.txt"));
        mkdir((dir + "/" + Raw("漢字")).constData(), 0700);
        MakeFile(Raw("漢字") + "/inner.txt");
        MakeFile(Raw("abcテスト1.txt"));
        MakeFile("plain.txt");
        MakeFile("bad\x81");
        before = RawNames(dir);
        inner = RawNames(dir + "/" + Raw("漢字"));
    }
    ~LegacyNamesCli() override { RemoveInside(dir); }
    QByteArray Raw(const QString& name) const { return Encoded(name, GetParam().iconvName); }
    void MakeFile(const QByteArray& name) {
        const int fd = open((dir + "/" + name).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, name.constData(), size_t(name.size())), name.size());
        close(fd);
    }
    QStringList Args(const QString& command) const {
        return {command, "--ext", "--legacy-encoding", GetParam().option};
    }
    QList<QByteArray> Repaired() const {
        QList<QByteArray> names{"abcテスト1.txt", "bad\x81", "かな.txt", "plain.txt", "漢字"};
        std::sort(names.begin(), names.end());
        return names;
    }
    QStringList Logs() const {
        return QDir(cli.Home() + "/log").entryList({"*.log"}, QDir::Files, QDir::Name);
    }

    TCliRunner cli;
    TempTree tree;
    QByteArray dir;
    QList<QByteArray> before, inner;
};

// Listed by their decoded names, the one that decodes in neither counted;
// repaired to those names in UTF-8; a rollback gives back the exact bytes,
// the files' contents and the folder's inside untouched.
TEST_P(LegacyNamesCli, RepairsAndRollsBackToTheExactBytes) {
    TCliResult r = cli.Run(Args("list") << tree.Path("d"));
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "abcテスト1.txt\nplain.txt\nかな.txt\n漢字\n");
    EXPECT_TRUE(r.Err.contains(" 1 ")) << r.Err.toStdString();
    // Without the option they are refused as before.
    r = cli.Run({"list", "--ext", tree.Path("d")});
    EXPECT_EQ(r.Out, "plain.txt\n");

    r = cli.Run(Args("check") << "--names"
                              << "-" << tree.Path("d"),
                "abcテスト1.txt\nplain.txt\nかな.txt\n漢字\n");
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.count("Changing\t"), 3) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("None\t" + tree.Path("d/plain.txt"))) << r.Out.toStdString();

    r = cli.Run(Args("rename") << "--names"
                               << "-" << tree.Path("d"),
                "abcテスト1.txt\nplain.txt\nかな.txt\n漢字\n");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(RawNames(dir), Repaired());
    EXPECT_EQ(RawNames(dir + "/漢字"), inner);
    QFile file(tree.Path("d/かな.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Raw("かな.txt"));
    // The log keeps each old byte as U+0010 and two hexadecimal digits.
    ASSERT_EQ(Logs().size(), 1);
    QFile log(cli.Home() + "/log/" + Logs()[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_EQ(logged.count('\t'), 3);
    EXPECT_TRUE(logged.contains('\x10'));
    EXPECT_TRUE(QString::fromUtf8(logged).toUtf8() == logged);

    r = cli.Run({"rollback", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.count("x\tChanging\t"), 3) << r.Out.toStdString();
    r = cli.Run({"rollback"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(RawNames(dir), before);
    EXPECT_EQ(RawNames(dir + "/" + Raw("漢字")), inner);
}

// Paths read from standard input are taken by their bytes where their
// components decode: a file inside a folder of a legacy name shows its
// path below the list's folder decoded.
TEST_P(LegacyNamesCli, PathsFromStandardInputAreTakenByTheirBytes) {
    MakeFile(Raw("漢字") + "/" + Raw("かな"));
    const QByteArray paths =
        dir + "/" + Raw("かな.txt") + '\0' + dir + "/" + Raw("漢字") + "/" + Raw("かな") + '\0';
    TCliResult r = cli.Run(Args("list") << "--full-path"
                                        << "-0"
                                        << "-",
                           paths);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, tree.Path("d/かな.txt") + "\n" + tree.Path("d/漢字/かな") + "\n");
    r = cli.Run(Args("list") << "-0"
                             << "-",
                paths + dir + "/bad\x81" + '\0');
    EXPECT_NE(r.Code, 0);
    EXPECT_TRUE(r.Out.isEmpty());
}

// Killed after its first move, a repair leaves its journal; recover moves
// the item back to its exact old bytes, or keeps it and logs the move so
// that a rollback restores them.
TEST_P(LegacyNamesCli, AKilledRepairRecoversLikeAnyBatch) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        const TCliResult killed = cli.Run(Args("rename") << "--names"
                                                         << "-" << tree.Path("d"),
                                          "abcテスト1.txt\nplain.txt\nかな.txt\n漢字\n",
                                          {{"KVL_SHIM_KILL_AFTER", "2"}}, true);
        ASSERT_EQ(killed.Code, -1) << killed.Err.toStdString();
        EXPECT_NE(RawNames(dir), before);
        EXPECT_TRUE(Logs().isEmpty());
        TCliResult r = cli.Run({"recover"});
        EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains("\tcommit\t1\t2\t")) << r.Out.toStdString();
        r = cli.Run({"recover", keep ? "--keep" : "--move-back"});
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        if (keep) {
            ASSERT_EQ(Logs().size(), 1);
            r = cli.Run({"rollback"});
            ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
            QDir(cli.Home() + "/log").removeRecursively();
        }
        EXPECT_EQ(RawNames(dir), before);
        EXPECT_EQ(RawNames(dir + "/" + Raw("漢字")), inner);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LegacyNamesCli,
                         ::testing::Values(TLegacyCase{"cp932", "CP932"},
                                           TLegacyCase{"euc-jp", "EUC-JP"}),
                         [](const auto& info) {
                             return std::string(info.param.iconvName[0] == 'C' ? "Cp932" : "EucJp");
                         });

} // namespace
