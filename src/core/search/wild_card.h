#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kvl {

// Wildcard patterns: "*" stands for any run of characters (also an empty
// one), "?" for exactly one character, every other character for itself.
// There is no escape character. All positions and lengths are 1-based and
// count characters (code points): a character beyond the Basic Multilingual
// Plane is one character and is never split by a match.

// One string per wildcard of the pattern as written, in pattern order.
using TWildSubMatches = QStringList;

struct TWildMatch {
    qsizetype FirstIndex = 0; // 1-based position of the first matched character
    qsizetype Length = 0;     // matched characters, at least 1
    QString Value;            // the matched text, in the subject's own letter case
    TWildSubMatches SubMatches;
};

using TWildMatches = QList<TWildMatch>;

// Position and length of a match; (0, 0) when there is none.
struct TWildSpan {
    qsizetype Pos = 0;
    qsizetype Length = 0;
    bool operator==(const TWildSpan&) const = default;
};

struct TWildPlan;

class TWildCard {
public:
    QString Pattern;
    // Pattern and subject are compared without regard to letter case.
    bool IgnoreCase = false;
    // Execute returns every match, not only the first.
    bool Global = false;
    // Format of a reference in a replacement: "%d" stands for its number.
    QString SubMatchFormat = QStringLiteral("$%d");

    // The matches of the pattern in the subject, left to right, without overlap.
    TWildMatches Execute(const QString& subject) const;
    // The subject with every match (whatever Global says) replaced by the
    // replacement, its references expanded per match. Inserted text is never
    // searched again.
    QString Replace(const QString& subject, const QString& replacement) const;

private:
    // The pattern prepared for matching, made again when Pattern or
    // IgnoreCase has changed since; one object serves one thread at a time.
    const TWildPlan& Plan() const;
    mutable std::shared_ptr<const TWildPlan> m_plan;
};

// The one matcher that the program's users share; each sets the members it
// needs before every use.
TWildCard& SharedWildCard();

// The first match that begins at or after start (1-based), compared exactly.
// A run of wildcards holding a "*" matches like one "*"; a "*" between two
// literal parts takes the shortest run, a trailing "*" the rest of the text.
TWildSpan WildcardFind(const QString& pattern, const QString& text, qsizetype start = 1);
// True when the pattern matches anywhere in the text.
bool WildcardContains(const QString& pattern, const QString& text);
// What each wildcard of the pattern as written took in a matched text.
TWildSubMatches WildcardSubMatches(const QString& pattern, const QString& matched,
                                   bool ignoreCase = false);

// Replaces, for k = 0, 1, ..., every occurrence of the format with "%d" set
// to k by values[k], each step working on the previous step's output.
// References beyond the last value stay as written.
QString ExpandReferences(const QString& replacement, const QStringList& values,
                         const QString& format);
// The same with the match's Value as value 0 followed by its sub-matches.
QString ExpandReferences(const QString& replacement, const TWildMatch& match,
                         const QString& format);

} // namespace kvl
