#include "core/model/hashed_string_list.h"

#include "qt_print.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace kvl {
namespace {

// The lines, from the highest down, whose text equals s (letter case aside
// unless case-sensitive): what IndexOf and then FindNext must give.
QList<int> EqualLines(const QStringList& items, const QString& s, bool caseSensitive) {
    QList<int> lines;
    // The index is signed, so an empty list starts at -1 and gives no lines. For {"a", "b", "A"}
    // and "a" the result is [2, 0] when case is ignored and [0] when it counts.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (caseSensitive ? items[i] == s : items[i].toUpper() == s.toUpper())
            lines.append(int(i));
    }
    return lines;
}

// A hashed path list over a plain list of texts, its owner: the texts change as
// the index is told of each change.
struct TIndexedTexts {
    explicit TIndexedTexts(bool caseSensitive)
        : Index(
              caseSensitive, [this](int i) { return Texts[i]; },
              [this](int i, const QString& s) { return Texts[i] == s; }) {}
    QStringList Texts;
    TKvlHashedStringList Index;
};

void ExpectIndexLookups(const TKvlHashedStringList& index, const QStringList& model,
                        const QStringList& probes, bool caseSensitive) {
    ASSERT_EQ(index.Count(), model.size());
    index.PrepareLookups();
    for (const QString& s : probes) {
        const QList<int> expected = EqualLines(model, s, caseSensitive);
        for (int except : {-1, expected.value(0, -1), expected.value(1, -1)}) {
            int other = -1;
            for (int i : expected) {
                if (i != except) {
                    other = i;
                    break;
                }
            }
            EXPECT_EQ(index.IndexOfOther(s, except), other)
                << s.toStdString() << " except " << except;
        }
        QList<int> found;
        for (int i = index.IndexOf(s); i >= 0; i = index.FindNext())
            found.append(i);
        EXPECT_EQ(found, expected) << s.toStdString();
    }
    // Asked by line, the other line is the highest equal one but itself.
    for (int i = 0; i < model.size(); ++i) {
        const QList<int> equal = EqualLines(model, model[i], caseSensitive);
        EXPECT_EQ(index.IndexOfOtherLine(i), equal.value(equal.first() == i ? 1 : 0, -1))
            << "line " << i;
    }
}

// Random edits of a hashed path list against a plain list of texts: every lookup finds the highest
// equal line first and the others in falling order, whether the table was kept up to date or
// rebuilt.
TEST(HashedStringList, LookupsFollowEveryKindOfChange) {
    QRandomGenerator random(16);
    // Few distinct texts, so that equal keys are common; letter case varies.
    const QStringList words{"a", "A", "b", "B", "c", "dd", "Dd", "e", "ff", "g"};
    auto word = [&] {
        return words[random.bounded(int(words.size()))];
    };
    for (bool caseSensitive : {true, false}) {
        TIndexedTexts indexed(caseSensitive);
        QStringList& model = indexed.Texts;
        TKvlHashedStringList& index = indexed.Index;
        for (int step = 0; step < 3000; ++step) {
            const int n = int(model.size());
            switch (random.bounded(9)) {
            case 0: {
                const QString s = word();
                model.append(s);
                index.Insert(n, s);
                break;
            }
            case 1: {
                const int at = random.bounded(n + 1);
                const QString s = word();
                model.insert(at, s);
                index.Insert(at, s);
                break;
            }
            case 2:
                if (n > 0) {
                    const int at = random.bounded(n);
                    model.removeAt(at);
                    index.Delete(at);
                }
                break;
            case 3:
            case 4:
                if (n > 0) {
                    const int at = random.bounded(n);
                    const QString s = word();
                    index.Put(at, s);
                    model[at] = s;
                }
                break;
            case 5:
                if (n > 1) {
                    const int i = random.bounded(n), j = random.bounded(n);
                    model.swapItemsAt(i, j);
                    index.Exchange(i, j);
                }
                break;
            case 6: {
                QList<int> order(n);
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), std::mt19937(random.generate()));
                QStringList next;
                for (int k : order)
                    next.append(model[k]);
                model = next;
                index.Permute(order);
                break;
            }
            case 7: {
                QList<int> at;
                QStringList texts;
                for (int i = 0; i < n; ++i) {
                    if (random.bounded(3) == 0) {
                        at.append(i);
                        texts.append(word());
                        model[i] = texts.last();
                    }
                }
                index.PutMany(at, texts);
                break;
            }
            case 8: {
                const int at = random.bounded(n + 1);
                const QStringList items{word(), word(), word()};
                for (int k = 0; k < items.size(); ++k)
                    model.insert(at + k, items[k]);
                index.InsertMany(at, items);
                break;
            }
            }
            if (model.size() > 60) {
                model.clear();
                index.Clear();
            }
            if (step % 7 == 0) {
                ExpectIndexLookups(index, model, words + QStringList{"zz"}, caseSensitive);
            }
            if (HasFailure())
                return;
        }
    }
}

TEST(HashedStringList, ManyEqualAndManyDistinctTexts) {
    TIndexedTexts indexed(true);
    QStringList& model = indexed.Texts;
    for (int i = 0; i < 5000; ++i) {
        model.append(i % 2 ? QStringLiteral("same") : QString::number(i));
        indexed.Index.Insert(i, model.last());
    }
    ExpectIndexLookups(indexed.Index, model, {"same", "0", "4998", "4999", "x"}, true);
    // Replaced one by one, beyond what the table takes in place.
    for (int i = 0; i < 5000; i += 2) {
        indexed.Index.Put(i, QStringLiteral("same"));
        model[i] = QStringLiteral("same");
    }
    ExpectIndexLookups(indexed.Index, model, {"same", "0"}, true);
}

} // namespace
} // namespace kvl
