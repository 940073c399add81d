/*
 * Checks the order in which OrderMoves arranges a set of renames so that no step lands on a name
 * still in use. Moves holds the renames as two parallel lists, and a step refers to them by index.
 * A table of small cases compares the steps as text through Steps and then replays them with
 * ExpectPlayable, which judges them without knowing the expected order. A last test repeats shifts
 * and swaps at great length.
 */
#include "core/model/move_order.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Moves "a>b" for a move from a to b.
struct Moves {
    // Entry i of both lists belongs to move i, so they must stay equally long.
    QStringList sources, targets;
    explicit Moves(const QStringList& pairs) {
        for (const QString& p : pairs) {
            sources << p.section('>', 0, 0);
            targets << p.section('>', 1, 1);
        }
    }
};

// The steps as text: "a>b" direct, "a>~" to the temporary name, "~>b" from it.
QStringList Steps(const Moves& m, const TMoveOrder& order) {
    QStringList out;
    for (const TMoveStep& s : order.Steps) {
        const QString& from = m.sources[s.Move];
        const QString& to = m.targets[s.Move];
        switch (s.Kind) {
        case TMoveStep::Direct:
            out << from + ">" + to;
            break;
        case TMoveStep::ToTemporary:
            out << from + ">~";
            break;
        case TMoveStep::FromTemporary:
            out << "~>" + to;
            break;
        }
    }
    return out;
}

// Plays the steps on the names taken: each target must be free when its step
// is made, and every move is made once.
void ExpectPlayable(const Moves& m, const TMoveOrder& order) {
    // At the start the sources are the names in use; a target that is nobody's source is free.
    QSet<QString> taken(m.sources.begin(), m.sources.end());
    QSet<int> made;
    bool temporaryTaken = false;
    for (const TMoveStep& s : order.Steps) {
        const QString& from = m.sources[s.Move];
        const QString& to = m.targets[s.Move];
        if (s.Kind == TMoveStep::ToTemporary) {
            // There is one temporary name, so a second cycle may not begin before the first has
            // taken its item back out.
            ASSERT_FALSE(temporaryTaken);
            taken.remove(from);
            temporaryTaken = true;
            // The move is only half done here and is counted when its FromTemporary step comes.
            continue;
        }
        // A move onto its own name finds that name in the set and is still allowed.
        ASSERT_TRUE(from == to || !taken.contains(to)) << to.toStdString() << " is taken";
        // A FromTemporary step must not free its source again, since another move may hold that
        // name by now. In "a>~", "b>a", "~>b" the name a belongs to the second move when the last
        // step runs. Freeing comes before the insert below, so that "A>A" leaves A taken.
        taken.remove(s.Kind == TMoveStep::Direct ? from : QString());
        temporaryTaken = temporaryTaken && s.Kind != TMoveStep::FromTemporary;
        taken.insert(to);
        EXPECT_FALSE(made.contains(s.Move));
        made.insert(s.Move);
    }
    // No move was made twice, so equal counts mean that none was left out.
    EXPECT_EQ(made.size(), m.sources.size());
    EXPECT_FALSE(temporaryTaken);
}

TEST(OrderMoves, FreesEveryTargetBeforeItsMove) {
    struct Case {
        const char* name;
        QStringList moves;
        QStringList steps;
        // True in the cases where a move's target is the source of another move; "A>A" alone does
        // not count.
        bool chained;
        // A cycle is one unit however many steps it takes, and a move outside a cycle is one by
        // itself. The last case has x>y, 2>3, 1>2, p>q and the swap: 5 units in 7 steps.
        int units;
    } cases[] = {
        {"independent moves keep their order",
         {"a>x", "b>y", "c>z"},
         {"a>x", "b>y", "c>z"},
         false,
         3},
        {"a shift runs from its free end", {"1>2", "2>3", "3>4"}, {"3>4", "2>3", "1>2"}, true, 3},
        {"a shift given from its free end stays",
         {"3>4", "2>3", "1>2"},
         {"3>4", "2>3", "1>2"},
         true,
         3},
        {"a swap through a temporary name", {"a>b", "b>a"}, {"a>~", "b>a", "~>b"}, true, 1},
        {"a rotation of three", {"a>b", "b>c", "c>a"}, {"a>~", "c>a", "b>c", "~>b"}, true, 1},
        {"a change of case waits for nothing", {"A>A", "b>c"}, {"A>A", "b>c"}, false, 2},
        {"chains start where their first move stands",
         {"x>y", "1>2", "2>3", "p>q", "a>b", "b>a"},
         {"x>y", "2>3", "1>2", "p>q", "a>~", "b>a", "~>b"},
         true,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Moves m(c.moves);
        const TMoveOrder order = OrderMoves(m.sources, m.targets);
        EXPECT_EQ(Steps(m, order), c.steps);
        EXPECT_EQ(order.Chained, c.chained);
        EXPECT_EQ(order.UnitCount(), c.units);
        ExpectPlayable(m, order);
    }
}

// A shift of a long series by one, given in either order, and many swaps.
TEST(OrderMoves, LongSeriesAreLinear) {
    // At this length, work that grows with the square of n would be about 10^10 steps. n must be
    // even for the pairs of the swaps below.
    constexpr int n = 100000;
    for (bool reversed : {false, true}) {
        QStringList sources, targets;
        for (int i = 0; i < n; ++i) {
            const int k = reversed ? n - 1 - i : i;
            sources << QString::number(k);
            targets << QString::number(k + 1);
        }
        const TMoveOrder order = OrderMoves(sources, targets);
        ASSERT_EQ(order.Steps.size(), size_t(n));
        // Only the name 100000 is free at first, so the move from 99999 has to lead, whichever way
        // the series was given.
        EXPECT_EQ(sources[order.Steps.front().Move], QString::number(n - 1));
        EXPECT_EQ(sources[order.Steps.back().Move], "0");
    }
    QStringList sources, targets;
    for (int i = 0; i < n; i += 2) {
        sources << QString::number(i) << QString::number(i + 1);
        targets << QString::number(i + 1) << QString::number(i);
    }
    const TMoveOrder order = OrderMoves(sources, targets);
    EXPECT_EQ(order.UnitCount(), n / 2);
    // The 50000 swaps take three steps each, 150000 in all.
    EXPECT_EQ(order.Steps.size(), size_t(n / 2 * 3));
}

} // namespace
