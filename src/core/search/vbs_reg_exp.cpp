/*
 * Tests, lists and replaces the matches of a regular expression, with Qt's engine doing the
 * matching and a parser here reading the replacement text. A changed pattern or option only marks
 * the compiled expression stale; the next Test, Execute or Replace rebuilds it through Compiled
 * and walks the matches with ForEachMatch, which turns an engine failure into an exception.
 * Replace parses the replacement once, against the pattern's group count, and reuses the pieces
 * for each match.
 */
#include "core/search/vbs_reg_exp.h"

#include "core/search/value_modifier.h"

#include "core/text/code_points.h"

#include <QRegularExpressionMatchIterator>

namespace kvl {

// The base class carries the general text, while the reason is kept apart, so what() and Message()
// don't include it.
EIllegalRegExpError::EIllegalRegExpError(const QString& reason)
    : std::runtime_error(Text().toStdString()), m_reason(reason) {}

QString EIllegalRegExpError::Message() const {
    return Text();
}

QString EIllegalRegExpError::Text() {
    return tr("不正な正規表現です");
}

namespace {

// Turns increasing UTF-16 offsets of one subject into 1-based character
// positions without counting from the start every time.
class TCharPositions {
public:
    explicit TCharPositions(const QString& subject) : m_subject(subject) {}

    // Counts only the stretch since the previous call, so offsets must never decrease. In plain
    // ASCII, offsets 2 and then 5 give 3 and 6, the second call counting three characters.
    qsizetype At(qsizetype offset) {
        m_chars += CharCount(QStringView(m_subject).mid(m_offset, offset - m_offset));
        m_offset = offset;
        return m_chars + 1;
    }

private:
    // Held by reference: the subject must outlive this object.
    const QString& m_subject;
    qsizetype m_offset = 0;
    qsizetype m_chars = 0;
};

// A piece of a parsed replacement: literal text, or a group (0 = the match),
// with the modifier of a "<1:upper>" form.
struct TReplacementPiece {
    QString Text;
    int Group = -1;
    QString Modifier;
};

// A group reference with a modifier at i ("<2:lower>"), its group within
// groupCount and its modifier known; returns its length, or 0.
qsizetype ModifiedReferenceAt(const QString& replacement, qsizetype i, int groupCount,
                              TReplacementPiece& piece) {
    const qsizetype close = replacement.indexOf(u'>', i);
    const qsizetype colon = replacement.indexOf(u':', i);
    // The colon must lie before the first ">". In "<b><1:upper>" the first "<" fails here and
    // stays literal, and the reference is found when the caller reaches the second "<".
    if (close < 0 || colon < 0 || colon > close)
        return 0;
    const QStringView digits = QStringView(replacement).sliced(i + 1, colon - i - 1);
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    const int group = digits.toInt();
    const QString modifier = replacement.mid(colon + 1, close - colon - 1);
    // Applying the modifier to an empty value merely asks whether it is known. Replace relies on
    // this check when it dereferences the result without testing it.
    if (group > groupCount || !ApplyValueModifier(QString(), modifier))
        return 0;
    piece = TReplacementPiece{QString(), group, modifier};
    return close - i + 1;
}

// Splits the replacement into literals and group references. A reference to a group the pattern
// lacks stays as literal text, so "$5" with two groups is written out as it stands.
QList<TReplacementPiece> ParseReplacement(const QString& replacement, int groupCount) {
    QList<TReplacementPiece> pieces;
    QString literal;
    // Must run before a group piece is added, so that the literal text collected so far keeps its
    // place in front of it.
    auto flush = [&] {
        if (!literal.isEmpty())
            pieces << TReplacementPiece{literal, -1};
        literal.clear();
    };
    auto digit = [&](qsizetype i) {
        return i < replacement.size() && replacement[i] >= u'0' && replacement[i] <= u'9'
                   ? replacement[i].unicode() - u'0'
                   : -1;
    };
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        TReplacementPiece modified;
        if (c == u'<') {
            if (const qsizetype used = ModifiedReferenceAt(replacement, i, groupCount, modified)) {
                flush();
                pieces << modified;
                // The loop's own increment supplies the last step past the ">".
                i += used - 1;
                continue;
            }
        }
        if (c != u'$' || i + 1 == replacement.size()) {
            literal += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        // "$$" gives one dollar sign and consumes both, so "$$1" yields the text "$1" and not a
        // group.
        if (next == u'$') {
            literal += u'$';
            ++i;
            continue;
        }
        int group = -1;
        qsizetype used = 0;
        if (next == u'&') {
            group = 0;
            used = 1;
        } else if (int d1 = digit(i + 1); d1 >= 0) {
            int d2 = digit(i + 2);
            // Two digits are preferred when such a group exists. "$12" is group 12 if the pattern
            // has twelve groups; with only three it is group 1 followed by a literal "2". "$01" is
            // group 1, while "$00" is the whole match followed by "0".
            if (d2 >= 0 && d1 * 10 + d2 >= 1 && d1 * 10 + d2 <= groupCount) {
                group = d1 * 10 + d2;
                used = 2;
            } else if (d1 <= groupCount) {
                group = d1;
                used = 1;
            }
        }
        if (group < 0) {
            literal += c;
            continue;
        }
        flush();
        pieces << TReplacementPiece{QString(), group};
        i += used;
    }
    flush();
    return pieces;
}

// A match that fails at run time has hit one of the engine's limits.
EIllegalRegExpError MatchLimitError() {
    return EIllegalRegExpError(
        EIllegalRegExpError::tr("照合が正規表現ライブラリの上限を超えました"));
}

// The matches of a compiled pattern, each checked for an engine failure.
template <typename Visit>
void ForEachMatch(const QRegularExpression& re, const QString& subject, bool global, Visit visit) {
    if (!global) {
        const QRegularExpressionMatch m = re.match(subject);
        // A failed match also reports that nothing matched, so validity is tested first; otherwise
        // reaching a limit would pass for a plain miss.
        if (!m.isValid())
            throw MatchLimitError();
        if (m.hasMatch())
            visit(m);
        return;
    }
    QRegularExpressionMatchIterator it = re.globalMatch(subject);
    bool emptyAtEnd = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.isValid())
            throw MatchLimitError();
        visit(m);
        emptyAtEnd = m.capturedLength() == 0 && m.capturedEnd() == subject.size();
    }
    // The iterator turns invalid when the engine fails, and also after an
    // empty match at the very end (there is no place left to search).
    if (!it.isValid() && !emptyAtEnd)
        throw MatchLimitError();
}

} // namespace

void TVbsRegExp::SetMultiline(bool on) {
    auto options = m_options;
    options.setFlag(QRegularExpression::MultilineOption, on);
    if (options != m_options) {
        m_options = options;
        m_compiledValid = false;
    }
}

void TVbsRegExp::SetIgnoreCase(bool on) {
    auto options = m_options;
    options.setFlag(QRegularExpression::CaseInsensitiveOption, on);
    if (options != m_options) {
        m_options = options;
        m_compiledValid = false;
    }
}

void TVbsRegExp::SetPattern(const QString& pattern) {
    // Setting the same pattern again keeps the compiled expression, which spares a compilation
    // when one pattern is applied to many lines.
    if (pattern != m_pattern || !m_compiledValid) {
        m_pattern = pattern;
        m_compiledValid = false;
    }
}

// m_compiledValid means up to date, not legal: an illegal pattern is compiled once and then throws
// on each call until the pattern or an option changes. The offset in the message is raised by one
// to count from 1.
const QRegularExpression& TVbsRegExp::Compiled() const {
    if (!m_compiledValid) {
        m_compiled = QRegularExpression(m_pattern, m_options);
        m_compiled.optimize();
        m_compiledValid = true;
    }
    if (!m_compiled.isValid())
        throw EIllegalRegExpError(EIllegalRegExpError::tr("%1（%2 文字目）")
                                      .arg(m_compiled.errorString())
                                      .arg(m_compiled.patternErrorOffset() + 1));
    return m_compiled;
}

bool TVbsRegExp::Test(const QString& subject) const {
    bool found = false;
    ForEachMatch(Compiled(), subject, false, [&](const QRegularExpressionMatch&) { found = true; });
    return found;
}

TMatchCollection TVbsRegExp::Execute(const QString& subject) const {
    TMatchCollection matches;
    TCharPositions positions(subject);
    const QRegularExpression& re = Compiled();
    ForEachMatch(re, subject, m_global, [&](const QRegularExpressionMatch& m) {
        TMatch match;
        match.FirstIndex = positions.At(m.capturedStart());
        match.Value = m.captured();
        match.Length = CharCount(match.Value);
        // Each group gets an entry, an empty one if it took no part in the match, so entry g - 1
        // always belongs to group g.
        for (int g = 1; g <= re.captureCount(); ++g)
            match.SubMatches << m.captured(g);
        matches << match;
    });
    return matches;
}

QString TVbsRegExp::Replace(const QString& subject, const QString& replacement) const {
    const QRegularExpression& re = Compiled();
    const QList<TReplacementPiece> pieces = ParseReplacement(replacement, re.captureCount());
    QString result;
    qsizetype copied = 0;
    // Copies the text between matches unchanged and writes the pieces in place of each match.
    // Replacing "(\d)(\d)" by "$2$1" in "ab12" adds "ab", "2" and "1", giving "ab21". Without a
    // match, copied stays 0 and the whole subject is returned. If the engine fails midway the
    // exception discards the partial result.
    ForEachMatch(re, subject, m_global, [&](const QRegularExpressionMatch& m) {
        result += QStringView(subject).mid(copied, m.capturedStart() - copied);
        for (const TReplacementPiece& piece : pieces) {
            if (piece.Group < 0)
                result += piece.Text;
            else if (piece.Modifier.isEmpty())
                result += m.capturedView(piece.Group);
            else
                result += *ApplyValueModifier(m.captured(piece.Group), piece.Modifier);
        }
        copied = m.capturedEnd();
    });
    result += QStringView(subject).mid(copied);
    return result;
}

TVbsRegExp& SharedRegExp() {
    static TVbsRegExp instance;
    return instance;
}

namespace {

// All settings are written on each call, so nothing carries over from the previous caller. The
// instance is separate from SharedRegExp, whose settings therefore stay untouched, and it keeps
// its compiled expression while pattern and options repeat.
TVbsRegExp& Configured(const QString& pattern, RegExpFlags flags) {
    static TVbsRegExp instance;
    instance.SetGlobal(flags & rfGlobal);
    instance.SetIgnoreCase(flags & rfIgnoreCase);
    instance.SetMultiline(flags & rfMultiline);
    instance.SetPattern(pattern);
    return instance;
}

} // namespace

bool RegExpTest(const QString& subject, const QString& pattern, RegExpFlags flags) {
    return Configured(pattern, flags).Test(subject);
}

QString RegExpReplace(const QString& subject, const QString& pattern, const QString& replacement,
                      RegExpFlags flags) {
    return Configured(pattern, flags).Replace(subject, replacement);
}

} // namespace kvl
