#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvl {

// The lines of an ini file, taken apart into sections and keys so that single
// keys can be changed while every other line keeps its text and its place.
// A section header is "[name]"; a key line is "key=value" inside a section;
// any other line (comments, blank lines, lines before the first section,
// lines without "=") is kept as it is. Section and key names are compared
// ignoring letter case; with repeated names the first one counts.
class TIniDocument {
public:
    static TIniDocument Parse(const QString& text);
    // The lines, each ended by LF.
    QString ToText() const;

    bool HasSection(const QString& section) const;
    // Key names of a section as spelled in the file, in file order, each once.
    QStringList Keys(const QString& section) const;
    // The text after the "=" of the key, blanks around it removed.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // Replaces the key's value, or appends the key after the last key of its
    // section, or appends the section at the end.
    void SetValue(const QString& section, const QString& key, const QString& value);
    // Removes every line of the key from its section.
    void EraseKey(const QString& section, const QString& key);
    // Removes every section of that name with all its lines.
    void EraseSection(const QString& section);

private:
    struct Line {
        QString text;
        QString key;    // folded key name of a key line, else empty
        qsizetype eq{}; // index of "=" in text for a key line
    };
    struct Section {
        QString folded;
        QString header;
        QList<Line> lines;
    };

    static Line MakeLine(const QString& text);
    Section* FindSection(const QString& section);
    const Section* FindSection(const QString& section) const;

    QList<Line> m_preamble;
    QList<Section> m_sections;
};

} // namespace kvl
