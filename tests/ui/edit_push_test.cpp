// Edits of the text area reach the file list line by line; whatever the
// sequence of edits, the list must end as a push of the whole text leaves a
// list of the same items.
#include "ui_fixture.h"

#include "core/model/intake.h"
#include "core/model/status.h"

#include <QClipboard>
#include <random>

namespace kvl::test {
namespace {

class EditPushTest : public UiTest {
protected:
    // The window's list and a list of the same items, in the same order,
    // that takes the whole text after every edit.
    void Start(bool resolveChains) {
        m_tree.Make({"a.txt", "b.txt", "c.txt", "ab.txt", "ba", "x/", "x/a.txt", "y/"});
        m_window = StartWindow({m_tree.Path()});
        QStringList paths;
        for (int i = 0; i < m_list.Count(); ++i)
            paths.append(m_list.FullPathOf(i));
        m_list.SetResolveChains(resolveChains);
        m_whole.SetResolveChains(resolveChains);
        AddIntakeLines(m_whole, paths, false);
        ASSERT_EQ(m_whole.Lines(), m_list.Lines());
        m_edit = m_window->Editor();
        m_edit->setFocus();
        // The whole text goes to the other list whenever the window pushes
        // an edit.
        QObject::connect(m_edit, &TMSynEdit::OnChange, [this] {
            const QString text = m_edit->text();
            m_whole.SetTextStr(text.isEmpty() && m_whole.Count() == 0 ? text : text + u'\n');
        });
    }

    void ExpectAsWholePush(const std::string& step) {
        ASSERT_EQ(m_list.LineCountMismatch(), m_whole.LineCountMismatch()) << step;
        ASSERT_EQ(m_list.Lines(), m_whole.Lines()) << step;
        for (int i = 0; i < m_list.Count(); ++i)
            ASSERT_EQ(int(m_list.GetEntry(i)->Status), int(m_whole.GetEntry(i)->Status))
                << step << ", line " << i << " " << m_list.Strings(i).toStdString();
        ASSERT_EQ(m_window->CanCommit(), !HasProblems(m_whole) && HasChanges(m_whole)) << step;
    }

    int Random(int n) {
        return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(m_random);
    }
    QString RandomText(int maxLines) {
        static const QStringList pieces = {"a", "b", "c", "ab", "x/", "d", " ", ".txt", "ba", "/"};
        QStringList lines;
        const int n = 1 + Random(maxLines);
        for (int k = 0; k < n; ++k) {
            QString line;
            for (int p = Random(3); p >= 0; --p)
                line += pieces[Random(int(pieces.size()))];
            lines.append(line);
        }
        return lines.join(Random(6) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    }
    void PlaceCaret() {
        const int line = Random(m_edit->lines());
        m_edit->setCursorPosition(line, Random(m_edit->LineChars(line) + 1));
    }
    // A selection within a line or across the break to the next.
    void SelectStream() {
        const int l1 = Random(m_edit->lines());
        const int l2 = std::min(l1 + Random(2), m_edit->lines() - 1);
        m_edit->setSelection(l1, Random(m_edit->LineChars(l1) + 1), l2,
                             Random(m_edit->LineChars(l2) + 1));
    }
    void SelectColumns() {
        const int l1 = Random(m_edit->lines()), l2 = Random(m_edit->lines());
        const int c1 = Random(4), c2 = Random(3) == 0 ? c1 : Random(4);
        m_edit->SetColumnSelection(l1, c1, l2, c2);
    }

    // One random edit, described for the failure message. While the line
    // count differs from the list's, undo is likely, so that the lines come
    // back.
    std::string Edit() {
        static const char keys[] = "abx/. ";
        if (m_list.LineCountMismatch() && Random(2) == 0) {
            m_edit->undo();
            return "undo";
        }
        switch (Random(15)) {
        case 13:
        case 14: {
            // Another item's name: swaps and series of renames, which chains
            // resolve.
            static const QStringList names = {"a", "b", "c", "ab", "ba"};
            const int line = Random(m_edit->lines());
            m_edit->setSelection(line, 0, line, m_edit->LineChars(line));
            m_edit->ExecuteCommand(TEditCommand::Paste, names[Random(int(names.size()))]);
            return "another item's name";
        }
        case 0:
            PlaceCaret();
            QTest::keyClick(m_edit, keys[Random(6)]);
            return "type";
        case 1:
            PlaceCaret();
            QTest::keyClick(m_edit, Qt::Key_Backspace);
            return "backspace";
        case 2:
            PlaceCaret();
            QTest::keyClick(m_edit, Qt::Key_Delete);
            return "delete";
        case 3:
            PlaceCaret();
            QTest::keyClick(m_edit, Qt::Key_Return);
            return "split a line";
        case 4: {
            const int line = Random(m_edit->lines());
            m_edit->setCursorPosition(line, m_edit->LineChars(line));
            QTest::keyClick(m_edit, Qt::Key_Delete);
            return "join lines";
        }
        case 5:
            Random(2) ? PlaceCaret() : SelectStream();
            m_edit->ExecuteCommand(TEditCommand::Paste, RandomText(3));
            return "paste";
        case 6:
            SelectStream();
            QTest::keyClick(m_edit, Random(2) ? Qt::Key_Delete : Qt::Key_X);
            return "replace a selection";
        case 7:
            SelectColumns();
            QTest::keyClick(m_edit, keys[Random(6)]);
            return "type into columns";
        case 8:
            SelectColumns();
            QTest::keyClick(m_edit, Random(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            return "delete in columns";
        case 9:
            SelectColumns();
            m_edit->ExecuteCommand(TEditCommand::Paste, RandomText(1));
            return "paste into columns";
        case 10:
            m_edit->undo();
            return "undo";
        case 11:
            m_edit->redo();
            return "redo";
        default:
            if (Random(8) > 0) {
                m_edit->ReplaceAllText(m_list.GetTextStr());
                return "replace the whole text";
            }
            m_edit->selectAll();
            QTest::keyClick(m_edit, Qt::Key_Delete);
            return "delete everything";
        }
    }

    void RunEdits(unsigned seed, int steps) {
        m_random.seed(seed);
        std::string history;
        for (int step = 0; step < steps; ++step) {
            history =
                Edit() + " (step " + std::to_string(step) + ", seed " + std::to_string(seed) + ")";
            ASSERT_NO_FATAL_FAILURE(ExpectAsWholePush(history));
        }
    }

    TempTree m_tree;
    std::unique_ptr<TFrmMain> m_window;
    TKvlSynEdit* m_edit = nullptr;
    TKvlFileList m_whole;
    std::mt19937 m_random;
};

// A series of renames: each line asks for the name of the next item, which
// becomes free only when the last line asks for a free name; the lines
// before it change their statuses without being edited.
TEST_F(EditPushTest, ASeriesOfRenamesSettlesTheLinesBeforeTheLastEdit) {
    Start(true);
    const QStringList before = m_list.Lines();
    auto rename = [&](const QString& from, const QString& to) {
        const int line = int(before.indexOf(from));
        ASSERT_GE(line, 0) << from.toStdString();
        m_edit->setSelection(line, 0, line, m_edit->LineChars(line));
        QTest::keyClicks(m_edit, to);
    };
    rename("a", "b");
    ASSERT_NO_FATAL_FAILURE(ExpectAsWholePush("a to b"));
    EXPECT_FALSE(m_window->CanCommit());
    rename("b", "c");
    ASSERT_NO_FATAL_FAILURE(ExpectAsWholePush("b to c"));
    rename("c", "d");
    ASSERT_NO_FATAL_FAILURE(ExpectAsWholePush("c to d"));
    EXPECT_TRUE(m_window->CanCommit());
    m_edit->undo();
    ASSERT_NO_FATAL_FAILURE(ExpectAsWholePush("undo"));
    EXPECT_FALSE(m_window->CanCommit());
}

TEST_F(EditPushTest, RandomEditsEndAsTheWholeTextPushed) {
    Start(false);
    RunEdits(20261221, 2000);
}

TEST_F(EditPushTest, RandomEditsEndAsTheWholeTextPushedWithChainsResolved) {
    Start(true);
    RunEdits(4242, 2000);
}

} // namespace
} // namespace kvl::test
