// Journals left behind by the window: the commit dialog's process killed
// while it asks "中止しますか？" in the middle of a run, and the question at
// start.
#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/logs/commit_transaction.h"
#include "core/logs/recovery.h"
#include "ui/dialogs/frm_commit.h"
#include "ui/dialogs/recovery_prompt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <sys/stat.h>

namespace kvl::test {
namespace {

// scripts/stress-recovery runs it at 100,000 files.
const int kFiles = qEnvironmentVariableIsSet("KVL_KILL_TEST_FILES")
                       ? qEnvironmentVariableIntValue("KVL_KILL_TEST_FILES")
                       : 3000;
// A third of the run, 1000 of the usual 3000, so that the stop finds many rows done and many still
// to do.
const int kStopFrom = kFiles / 3;

// Name("f", 7) gives f000007.txt. The fixed six digits make name order equal number order, so a
// sorted list still pairs f and g of the same number.
QString Name(const char* stem, int i) {
    return QStringLiteral("%1%2.txt").arg(QLatin1String(stem)).arg(i, 6, 10, QLatin1Char('0'));
}

// In the child: the commit of the folder's files through the dialog, OK,
// then "中止" once a thousand rows are done; says "asking" when the question
// shows and waits there to be killed.
void RunChild(const QString& folder) {
    TKvlFileList list;
    // With extensions shown, a line is the whole file name, so the ".txt" in the new names is not
    // added twice.
    list.SetShowExt(true);
    QStringList paths, names;
    for (int i = 0; i < kFiles; ++i) {
        paths << folder + u'/' + Name("f", i);
        names << Name("g", i);
    }
    list.Add(paths.join(u'\n'));
    // Names are matched to entries by line, so there must be exactly as many as paths were added.
    list.SetTextStr(names.join(u'\n'));
    QTimer driver;
    driver.setInterval(1);
    // 0 waits for the dialog, 1 for enough rows, 2 for the question, 3 is the end. The timer keeps
    // firing, and moving step on before each click keeps a button from being pressed twice.
    int step = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<TFrmCommit*>(w); d && d->isVisible()) {
                if (step == 0) {
                    step = 1;
                    d->BtnOk()->click();
                } else if (step == 1 && d->GetWorker() &&
                           d->GetWorker()->CurrentRow() >= kStopFrom) {
                    step = 2;
                    // Queued rather than clicked here, because the question blocks inside the
                    // click. This handler has to return first, or the timer could not fire again
                    // and find the box.
                    QTimer::singleShot(0, d, [d] { d->BtnCancel()->click(); });
                }
            }
            auto* box = qobject_cast<QMessageBox*>(w);
            if (step == 2 && box && box->isVisible() &&
                box->text() == QStringLiteral("中止しますか？")) {
                step = 3;
                // puts() adds the line end that the parent's canReadLine() waits for. The flush is
                // needed because output to a pipe is held back in a buffer.
                std::puts("asking");
                std::fflush(stdout);
            }
        }
    });
    driver.start();
    TCommitDialogStep dialog(nullptr);
    // Blocks while the dialog runs its event loop, which is also what lets the driver timer fire.
    CommitRenames(list, TCommitSettings{}, &dialog);
}

class KilledWindow : public UiTest {};

TEST_F(KilledWindow, AtTheStopQuestionTheJournalAccountsForEveryFile) {
    if (qEnvironmentVariableIsSet("KVL_KILLED_WINDOW_FOLDER")) {
        qputenv("KAVOLIN_HOME", qgetenv("KVL_KILLED_WINDOW_HOME"));
        RunChild(qEnvironmentVariable("KVL_KILLED_WINDOW_FOLDER"));
        return;
    }
    TempTree tree;
    QStringList names;
    for (int i = 0; i < kFiles; ++i)
        names << Name("f", i);
    tree.Make(names);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVL_KILLED_WINDOW_HOME"), Home());
    env.insert(QStringLiteral("KVL_KILLED_WINDOW_FOLDER"), tree.Path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledWindow.*")});
    ASSERT_TRUE(child.waitForStarted());
    bool asking = false;
    while (!asking && child.waitForReadyRead(300000)) {
        while (child.canReadLine())
            asking = asking || child.readLine().trimmed() == "asking";
    }
    ASSERT_TRUE(asking) << child.readAllStandardError().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    int renamed = 0;
    for (int i = 0; i < kFiles; ++i) {
        const bool atOld = tree.Exists(Name("f", i));
        const bool atNew = tree.Exists(Name("g", i));
        ASSERT_NE(atOld, atNew) << i;
        renamed += atNew ? 1 : 0;
    }
    EXPECT_GE(renamed, kStopFrom);
    EXPECT_LT(renamed, kFiles);

    auto journals = TakeLeftJournals();
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(journals[0]->Count(TRowState::Done), renamed);
    EXPECT_EQ(journals[0]->Count(TRowState::NotDone), kFiles - renamed);
    const TRecoveryResult r = journals[0]->Keep();
    EXPECT_TRUE(r.JournalRemoved);
    EXPECT_EQ(r.Logged, renamed);
    QFile log(r.LogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_EQ(bytes.count("\t"), renamed);
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray line =
            (tree.Path(Name("f", i)) + u'\t' + tree.Path(Name("g", i)) + "\r\n").toUtf8();
        EXPECT_EQ(bytes.contains(line), tree.Exists(Name("g", i))) << i;
    }
    EXPECT_TRUE(TakeLeftJournals().empty());
}

} // namespace
} // namespace kvl::test

namespace kvl::test {
namespace {

// Clicks, in each message box that opens, the button with the next text.
class ButtonClicker : public QObject {
public:
    explicit ButtonClicker(QStringList answers) : m_answers(std::move(answers)) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // A box can stay visible for further ticks before its queued click runs. The
                // property keeps it from using up a second answer.
                if (!box || !box->isVisible() || box->property("kvlAnswered").toBool())
                    continue;
                box->setProperty("kvlAnswered", true);
                Texts.append(box->text());
                // Once the answers run out, the button with the accept role is taken. A given
                // answer must equal the button's text exactly; if none matches, the box stays
                // open.
                const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
                for (QAbstractButton* b : box->buttons()) {
                    if (answer.isEmpty() ? box->buttonRole(b) == QMessageBox::AcceptRole
                                         : b->text() == answer) {
                        // Clicked after this handler has returned; with b as the context, the
                        // click is dropped if the button is gone by then.
                        QTimer::singleShot(0, b, [b] { b->click(); });
                        break;
                    }
                }
            }
        });
        m_timer.start();
    }
    QStringList Texts;

private:
    QTimer m_timer;
    QStringList m_answers;
};

class StartUpQuestion : public UiTest {
protected:
    // Renames the items as the lines of text say, in a batch that ends
    // without removing its journal (as a process killed after its moves
    // leaves it); whether every move was planned and made.
    static bool RenameLeavingJournal(const QStringList& paths, const QString& text) {
        TKvlFileList list;
        list.SetShowExt(true);
        list.Add(paths.join(u'\n'));
        list.SetTextStr(text);
        TBatchJournal journal(TBatchKind::Commit);
        TRenameJournal record;
        record.Batch = &journal;
        const QList<int> lines = list.LinesWithStatus(stChanging);
        return PlanMoves(record, list, lines, MovesOf(list, lines, list.NewFullPathsOf(lines)),
                         true) &&
               RenameAllForward(list, &record);
    }
};

// A journal left behind (its batch ended without removing it) is asked
// about once at start; moving back restores the names, and the journal
// goes.
TEST_F(StartUpQuestion, AsksOnceAndMovesBack) {
    TempTree tree({"a.txt", "b.txt"});
    ASSERT_TRUE(RenameLeavingJournal({tree.Path("a.txt"), tree.Path("b.txt")},
                                     QStringLiteral("sub/x.txt\ny.txt")));
    ASSERT_EQ(tree.List(), QStringList({"sub/", "sub/x.txt", "y.txt"}));
    {
        ButtonClicker clicker({QStringLiteral("元に戻す")});
        AskAboutLeftJournals(nullptr);
        ASSERT_EQ(clicker.Texts.size(), 2);
        EXPECT_TRUE(clicker.Texts[0].contains(QStringLiteral("新しい名前になっている項目: 2 個")))
            << clicker.Texts[0].toStdString();
        EXPECT_TRUE(clicker.Texts[1].contains(QStringLiteral("2 個の項目を元の名前に戻しました")))
            << clicker.Texts[1].toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt"}));
    ButtonClicker none({});
    AskAboutLeftJournals(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(none.Texts.isEmpty());
}

// In a log folder that another user may write in, a journal is not read:
// the question at start is a warning that names the folder and its mode,
// and nothing moves.
TEST_F(StartUpQuestion, AFolderOthersMayWriteInIsNotRead) {
    TempTree tree({"a.txt"});
    ASSERT_TRUE(RenameLeavingJournal({tree.Path("a.txt")}, QStringLiteral("b.txt")));
    const QString logDir = Home() + QStringLiteral("/log");
    ASSERT_EQ(chmod(QFile::encodeName(logDir).constData(), 0777), 0);
    ButtonClicker clicker({});
    AskAboutLeftJournals(nullptr);
    ASSERT_EQ(clicker.Texts.size(), 1);
    EXPECT_TRUE(clicker.Texts[0].contains(logDir) && clicker.Texts[0].contains("0777"))
        << clicker.Texts[0].toStdString();
    EXPECT_EQ(tree.List(), QStringList({"b.txt"}));
    EXPECT_EQ(QDir(logDir).entryList({"*.journal"}, QDir::Files).size(), 1);
}

} // namespace
} // namespace kvl::test

namespace kvl::test {
namespace {

// An empty journal (a power cut before its header reached the disk) was
// mentioned at every start; the question at start offers to move it aside,
// and then it is asked about no more. Later means it stays.
TEST_F(StartUpQuestion, AnUnreadableJournalIsMovedAsideOnRequest) {
    const QString logDir = Home() + QStringLiteral("/log");
    QDir().mkpath(logDir);
    QFile empty(logDir + QStringLiteral("/200101_000000-1.journal"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& answer :
         {QStringLiteral("後で"), QStringLiteral("discarded フォルダに移す")}) {
        ButtonClicker clicker({answer});
        AskAboutLeftJournals(nullptr);
        ASSERT_EQ(clicker.Texts.size(), 1);
        EXPECT_TRUE(clicker.Texts[0].contains(empty.fileName())) << clicker.Texts[0].toStdString();
    }
    EXPECT_FALSE(empty.exists());
    EXPECT_TRUE(QFile::exists(logDir + QStringLiteral("/discarded/200101_000000-1.journal")));
    ButtonClicker none({});
    AskAboutLeftJournals(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(none.Texts.isEmpty());
}

// An item found under neither name is left alone, and the summary names it.
TEST_F(StartUpQuestion, NamesTheItemsLeftAsTheyWere) {
    TempTree tree({"a.txt", "b.txt"});
    ASSERT_TRUE(RenameLeavingJournal({tree.Path("a.txt"), tree.Path("b.txt")},
                                     QStringLiteral("x.txt\ny.txt")));
    ASSERT_TRUE(QFile::remove(tree.Path("y.txt")));
    ButtonClicker clicker({QStringLiteral("元に戻す")});
    AskAboutLeftJournals(nullptr);
    ASSERT_EQ(clicker.Texts.size(), 2);
    EXPECT_TRUE(clicker.Texts[1].contains(QStringLiteral("1 個の項目はどちらの名前にもないため")))
        << clicker.Texts[1].toStdString();
    EXPECT_TRUE(clicker.Texts[1].contains(tree.Path("b.txt") + " → " + tree.Path("y.txt")))
        << clicker.Texts[1].toStdString();
    EXPECT_FALSE(clicker.Texts[1].contains(tree.Path("a.txt") + " → "));
    EXPECT_EQ(tree.List(), QStringList({"a.txt"}));
}

} // namespace
} // namespace kvl::test
