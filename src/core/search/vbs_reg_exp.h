#pragma once

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kvl {

// Regular expressions (the PCRE2 syntax of QRegularExpression). Positions and
// lengths are 1-based and count characters (code points).

// A pattern that does not compile, or a match that exceeds the engine's limits
// (catastrophic backtracking): always "不正な正規表現です".
class EIllegalRegExpError : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(EIllegalRegExpError)

public:
    // reason: why the engine refused, in its own words when it gave some.
    explicit EIllegalRegExpError(const QString& reason = QString());
    QString Message() const;
    QString Reason() const { return m_reason; }

private:
    static QString Text();
    QString m_reason;
};

enum RegExpFlag : int { rfGlobal = 1, rfIgnoreCase = 2, rfMultiline = 4 };
using RegExpFlags = int;

// One string per capturing group, in group order; a group that took no part
// in the match gives an empty string.
using TSubMatches = QStringList;

struct TMatch {
    qsizetype FirstIndex = 0; // 1-based
    qsizetype Length = 0;
    QString Value;
    TSubMatches SubMatches;
};

using TMatchCollection = QList<TMatch>;

// A compiled pattern with its settings; the pattern is compiled again only when
// the pattern or a setting that changes its meaning has changed.
class TVbsRegExp {
public:
    void SetGlobal(bool on) { m_global = on; }
    void SetMultiline(bool on);
    void SetIgnoreCase(bool on);
    void SetPattern(const QString& pattern);

    // True when the pattern matches the subject.
    bool Test(const QString& subject) const;
    // The matches (every one with Global, else at most the first).
    TMatchCollection Execute(const QString& subject) const;
    // The subject with the matches (every one with Global, else the first)
    // replaced. In the replacement "$0" and "$&" stand for the whole match,
    // "$1" to "$99" for the groups (two digits when such a group exists, else
    // one), "$$" for "$"; every other character is copied.
    QString Replace(const QString& subject, const QString& replacement) const;

private:
    const QRegularExpression& Compiled() const;

    bool m_global = false;
    QRegularExpression::PatternOptions m_options;
    QString m_pattern;
    mutable QRegularExpression m_compiled;
    mutable bool m_compiledValid = false;
};

// The one instance the program shares (case-sensitive, as set up by its users).
TVbsRegExp& SharedRegExp();

// Test and replace through one instance of their own, configured from the
// flags and the pattern; unchanged settings are kept, not applied again.
bool RegExpTest(const QString& subject, const QString& pattern, RegExpFlags flags);
QString RegExpReplace(const QString& subject, const QString& pattern, const QString& replacement,
                      RegExpFlags flags);

} // namespace kvl
