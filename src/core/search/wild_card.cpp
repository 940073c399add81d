#include "core/search/wild_card.h"

#include "core/search/value_modifier.h"

#include "core/text/code_points.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kvl {

namespace {

constexpr char32_t kAny = U'*';
constexpr char32_t kOne = U'?';

bool IsWildcard(char32_t c) {
    return c == kAny || c == kOne;
}

// A part of the reduced pattern between two "*": literal characters and "?".
struct TSegment {
    TCodePoints Text;
    size_t LeadingOnes = 0; // "?" before the first literal character
    TCodePoints Prefix;     // the literal characters after them, up to the next "?"
    size_t RestStart = 0;   // where the part after the prefix begins (a "?" or the end)
};

struct TToken {
    bool Any = false; // a "*"; otherwise Segment holds the part
    TSegment Segment;
};

// The pattern reduced for matching: every run of wildcards that holds a "*"
// becomes one "*"; runs of "?" alone stay.
class TCompiledPattern {
public:
    explicit TCompiledPattern(TCodePointsView pattern) {
        TCodePoints segment;
        size_t i = 0;
        while (i < pattern.size()) {
            if (!IsWildcard(pattern[i])) {
                segment += pattern[i++];
                continue;
            }
            size_t end = i;
            bool any = false;
            for (; end < pattern.size() && IsWildcard(pattern[end]); ++end)
                any = any || pattern[end] == kAny;
            if (any) {
                FlushSegment(segment);
                m_tokens.push_back(TToken{true, {}});
            } else {
                segment.append(pattern.substr(i, end - i));
            }
            i = end;
        }
        FlushSegment(segment);
    }

    // 0-based start and length of the first match at or after start.
    std::optional<std::pair<size_t, size_t>> Find(TCodePointsView text, size_t start) const {
        if (m_tokens.empty() || text.size() <= start)
            return std::nullopt;
        size_t current = start;
        std::optional<size_t> matchStart;
        size_t matchEnd = current;
        for (size_t t = 0; t < m_tokens.size(); ++t) {
            const TToken& token = m_tokens[t];
            const bool last = t + 1 == m_tokens.size();
            if (token.Any) {
                if (!matchStart)
                    matchStart = current;
                if (last)
                    matchEnd = text.size();
                continue;
            }
            std::optional<size_t> found = FindSegment(token.Segment, text, current);
            if (!found)
                return std::nullopt;
            if (!matchStart)
                matchStart = *found;
            current = *found + token.Segment.Text.size();
            if (last)
                matchEnd = current;
        }
        return std::make_pair(*matchStart, matchEnd - *matchStart);
    }

private:
    void FlushSegment(TCodePoints& text) {
        if (text.empty())
            return;
        TToken token;
        TSegment& s = token.Segment;
        s.Text = std::move(text);
        text.clear();
        while (s.LeadingOnes < s.Text.size() && s.Text[s.LeadingOnes] == kOne)
            ++s.LeadingOnes;
        size_t prefixEnd = s.Text.find(kOne, s.LeadingOnes);
        if (prefixEnd == TCodePoints::npos)
            prefixEnd = s.Text.size();
        s.Prefix = s.Text.substr(s.LeadingOnes, prefixEnd - s.LeadingOnes);
        s.RestStart = prefixEnd;
        m_tokens.push_back(std::move(token));
    }

    // Where the segment matches at or after current: the leftmost occurrence
    // of its literal prefix that leaves room for the leading "?" and whose
    // remaining characters fit. The search resumes after a whole rejected
    // occurrence, so occurrences overlapping it are never tried.
    static std::optional<size_t> FindSegment(const TSegment& s, TCodePointsView text,
                                             size_t current) {
        if (s.Prefix.empty()) {
            if (text.size() - current >= s.LeadingOnes)
                return current;
            return std::nullopt;
        }
        size_t from = current;
        while (true) {
            size_t at = text.find(s.Prefix, from);
            if (at == TCodePointsView::npos)
                return std::nullopt;
            from = at + s.Prefix.size();
            if (at - current < s.LeadingOnes)
                continue;
            if (RestFits(TCodePointsView(s.Text).substr(s.RestStart), text, from))
                return at - s.LeadingOnes;
        }
    }

    static bool RestFits(TCodePointsView rest, TCodePointsView text, size_t at) {
        if (text.size() - at < rest.size())
            return false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != kOne && rest[i] != text[at + i])
                return false;
        }
        return true;
    }

    std::vector<TToken> m_tokens;
};

} // namespace

// The pattern as compared (lower-cased when letter case is ignored), reduced
// for matching, and the reduced rest of the pattern after each "*" between
// two other characters, by which a sub-match finds where its "*" ends.
struct TWildPlan {
    TWildPlan(const QString& source, bool ignoreCase)
        : Source(source), IgnoreCase(ignoreCase),
          Pattern(ignoreCase ? LowerCodePoints(ToCodePoints(source)) : ToCodePoints(source)),
          Compiled(Pattern), Remainders(Pattern.size()) {
        for (size_t i = 0; i + 1 < Pattern.size(); ++i) {
            if (Pattern[i] == kAny && Pattern[i + 1] != kAny)
                Remainders[i].emplace(TCodePointsView(Pattern).substr(i + 1));
        }
    }

    QString Source;
    bool IgnoreCase;
    TCodePoints Pattern;
    TCompiledPattern Compiled;
    std::vector<std::optional<TCompiledPattern>> Remainders; // by position in Pattern
};

namespace {

// Sub-matches of a match: m is the matched text as it is, search the same
// text as compared (lower-cased when letter case is ignored).
TWildSubMatches SubMatchesOf(const TWildPlan& plan, TCodePointsView m, TCodePointsView search) {
    const TCodePointsView pattern(plan.Pattern);
    TWildSubMatches result;
    const size_t lastWildcard = pattern.find_last_of(U"*?");
    if (lastWildcard == TCodePointsView::npos)
        return result;
    size_t p = 0;
    for (size_t i = 0; i <= lastWildcard; ++i) {
        const char32_t c = pattern[i];
        const size_t at = std::min(p, m.size());
        if (c == kOne) {
            result << FromCodePoints(m.substr(at, 1));
            ++p;
        } else if (c != kAny) {
            ++p;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == kAny) {
            result << QString();
        } else if (i + 1 == pattern.size()) {
            result << FromCodePoints(m.substr(at));
            p = m.size();
        } else {
            // The shortest run after which the rest of the pattern matches up
            // to the end of the match. When the reduction absorbed a "?" next
            // to this "*" there may be none: the "*" then takes nothing.
            const TCompiledPattern& remainder = *plan.Remainders[i];
            const TCodePointsView rest = search.substr(at);
            size_t run = 0;
            for (size_t start = 0; start <= rest.size(); ++start) {
                auto found = remainder.Find(rest, start);
                if (!found)
                    break;
                if (found->first + found->second == rest.size()) {
                    run = found->first;
                    break;
                }
            }
            result << FromCodePoints(m.substr(at, run));
            p = at + run;
        }
    }
    return result;
}

// A subject as it is and as compared with the plan's pattern.
struct TSubjectTexts {
    TCodePoints Subject;
    TCodePoints Search;
};

TSubjectTexts PrepareSubject(const QString& subject, bool ignoreCase) {
    TSubjectTexts texts{ToCodePoints(subject), {}};
    texts.Search = ignoreCase ? LowerCodePoints(texts.Subject) : texts.Subject;
    return texts;
}

} // namespace

const TWildPlan& TWildCard::Plan() const {
    if (!m_plan || m_plan->Source != Pattern || m_plan->IgnoreCase != IgnoreCase)
        m_plan = std::make_shared<const TWildPlan>(Pattern, IgnoreCase);
    return *m_plan;
}

TWildMatches TWildCard::Execute(const QString& subject) const {
    const TWildPlan& plan = Plan();
    const TSubjectTexts texts = PrepareSubject(subject, IgnoreCase);
    const TCodePointsView s(texts.Subject), search(texts.Search);
    TWildMatches matches;
    size_t start = 0;
    while (auto found = plan.Compiled.Find(search, start)) {
        const auto [pos, length] = *found;
        TWildMatch match;
        match.FirstIndex = qsizetype(pos) + 1;
        match.Length = qsizetype(length);
        match.Value = FromCodePoints(s.substr(pos, length));
        match.SubMatches = SubMatchesOf(plan, s.substr(pos, length), search.substr(pos, length));
        matches << match;
        if (!Global)
            break;
        start = pos + length;
    }
    return matches;
}

QString TWildCard::Replace(const QString& subject, const QString& replacement) const {
    const TWildPlan& plan = Plan();
    const TSubjectTexts texts = PrepareSubject(subject, IgnoreCase);
    const TCodePointsView s(texts.Subject), search(texts.Search);
    // A match never looks at the text before its start position, and the
    // search goes on right after each expansion, so the expansions are
    // collected in a separate result and the subject is searched as it is.
    TCodePoints result;
    size_t start = 0;
    while (auto found = plan.Compiled.Find(search, start)) {
        const auto [pos, length] = *found;
        const TCodePointsView value = s.substr(pos, length);
        QStringList values{FromCodePoints(value)};
        values << SubMatchesOf(plan, value, search.substr(pos, length));
        result.append(s.substr(start, pos - start));
        result.append(ToCodePoints(ExpandReferences(replacement, values, SubMatchFormat)));
        start = pos + length;
    }
    result.append(s.substr(std::min(start, s.size())));
    return FromCodePoints(result);
}

TWildCard& SharedWildCard() {
    static TWildCard instance;
    return instance;
}

TWildSpan WildcardFind(const QString& pattern, const QString& text, qsizetype start) {
    const TCodePoints t = ToCodePoints(text);
    auto found =
        TCompiledPattern(ToCodePoints(pattern)).Find(t, size_t(std::max<qsizetype>(start, 1) - 1));
    if (!found)
        return {};
    return {qsizetype(found->first) + 1, qsizetype(found->second)};
}

bool WildcardContains(const QString& pattern, const QString& text) {
    return WildcardFind(pattern, text).Pos > 0;
}

TWildSubMatches WildcardSubMatches(const QString& pattern, const QString& matched,
                                   bool ignoreCase) {
    const TSubjectTexts texts = PrepareSubject(matched, ignoreCase);
    return SubMatchesOf(TWildPlan(pattern, ignoreCase), texts.Subject, texts.Search);
}

QString ExpandReferences(const QString& replacement, const QStringList& values,
                         const QString& format) {
    QString result = replacement;
    // A format in angle brackets also takes a modifier: "<1:upper>".
    if (format == QLatin1String("<%d>") && result.contains(u':')) {
        result =
            ExpandModifiedValues(result, [&values](QStringView name) -> std::optional<QString> {
                bool ok = false;
                const int k = name.toInt(&ok);
                if (!ok || k < 0 || k >= values.size() || name.startsWith(u'+'))
                    return std::nullopt;
                return values[k];
            });
    }
    for (qsizetype k = 0; k < values.size(); ++k) {
        QString reference = format;
        reference.replace(QLatin1String("%d"), QString::number(k));
        result.replace(reference, values[k]);
    }
    return result;
}

QString ExpandReferences(const QString& replacement, const TWildMatch& match,
                         const QString& format) {
    return ExpandReferences(replacement, QStringList{match.Value} + match.SubMatches, format);
}

} // namespace kvl
