/*
 * Splits ini text into sections of lines and joins it again, holding the raw text of each line so
 * that untouched lines keep their wording. Parse puts lines into the preamble or the latest
 * section, and MakeLine marks those that carry a key. Lookups and edits compare folded names, and
 * SetValue rewrites just the one line it concerns.
 */
#include "core/settings/ini_document.h"

#include "core/text/text_file.h"

#include <QSet>

namespace kvl {

namespace {

// Names count as equal when they match after trimming and case folding: " Main " and "MAIN" are
// one section.
QString Folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// The section name of a header line "[name]", or nothing for another line.
std::optional<QString> HeaderName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    // Text after the bracket is dropped from the name only: "[ Main ] x" gives "Main", while Parse
    // keeps the raw line as header. "[]" gives an empty name, not nullopt.
    return t.mid(1, close - 1).trimmed();
}

} // namespace

TIniDocument::Line TIniDocument::MakeLine(const QString& text) {
    Line line{text, QString(), 0};
    const QString t = text.trimmed();
    if (t.startsWith(u';'))
        return line;
    // The index refers to the untrimmed text, because Keys, Value and SetValue cut that text at
    // it. A line starting with "=" gets no key.
    const qsizetype eq = text.indexOf(u'=');
    if (eq > 0) {
        line.key = Folded(text.left(eq));
        line.eq = eq;
    }
    return line;
}

TIniDocument TIniDocument::Parse(const QString& text) {
    TIniDocument doc;
    for (const QString& raw : SplitLines(text)) {
        if (std::optional<QString> name = HeaderName(raw)) {
            doc.m_sections.append(Section{Folded(*name), raw, {}});
        } else if (doc.m_sections.isEmpty()) {
            doc.m_preamble.append(Line{raw, QString(), 0});
        } else {
            doc.m_sections.back().lines.append(MakeLine(raw));
        }
    }
    return doc;
}

QString TIniDocument::ToText() const {
    QString text;
    for (const Line& line : m_preamble)
        text += line.text + u'\n';
    for (const Section& s : m_sections) {
        text += s.header + u'\n';
        for (const Line& line : s.lines)
            text += line.text + u'\n';
    }
    return text;
}

TIniDocument::Section* TIniDocument::FindSection(const QString& section) {
    const QString folded = Folded(section);
    for (Section& s : m_sections) {
        if (s.folded == folded)
            return &s;
    }
    return nullptr;
}

const TIniDocument::Section* TIniDocument::FindSection(const QString& section) const {
    return const_cast<TIniDocument*>(this)->FindSection(section);
}

bool TIniDocument::HasSection(const QString& section) const {
    return FindSection(section) != nullptr;
}

QStringList TIniDocument::Keys(const QString& section) const {
    QStringList keys;
    const Section* s = FindSection(section);
    if (!s)
        return keys;
    QSet<QString> seen;
    for (const Line& line : s->lines) {
        if (!line.key.isEmpty() && !seen.contains(line.key)) {
            seen.insert(line.key);
            keys.append(line.text.left(line.eq).trimmed());
        }
    }
    return keys;
}

std::optional<QString> TIniDocument::Value(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s)
        return std::nullopt;
    const QString folded = Folded(key);
    for (const Line& line : s->lines) {
        if (line.key == folded)
            return line.text.mid(line.eq + 1).trimmed();
    }
    return std::nullopt;
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    Section* s = FindSection(section);
    if (!s) {
        m_sections.append(Section{Folded(section), u'[' + section + u']', {}});
        s = &m_sections.back();
    }
    const QString folded = Folded(key);
    qsizetype lastKey = -1;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        Line& line = s->lines[i];
        if (line.key == folded) {
            // The part before "=" stays, so the key keeps its spelling and line.eq remains valid.
            line.text = line.text.left(line.eq) + u'=' + value;
            return;
        }
        if (!line.key.isEmpty())
            lastKey = i;
    }
    // With keys at 0 and 2 and a blank line at 3, lastKey is 2 and the new line goes in at 3,
    // ahead of the blank. Without keys it goes to 0, right under the header.
    s->lines.insert(lastKey + 1, MakeLine(key + u'=' + value));
}

void TIniDocument::EraseKey(const QString& section, const QString& key) {
    if (Section* s = FindSection(section)) {
        const QString folded = Folded(key);
        // Repeated lines must go too; otherwise the next one would become the key's value.
        s->lines.removeIf([&](const Line& line) { return line.key == folded; });
    }
}

void TIniDocument::EraseSection(const QString& section) {
    const QString folded = Folded(section);
    m_sections.removeIf([&](const Section& s) { return s.folded == folded; });
}

} // namespace kvl
