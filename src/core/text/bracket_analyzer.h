#pragma once

#include "core/platform/path_rules.h"
#include "core/text/code_points.h"

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kvl {

// Parses one line into a tree of bracket blocks, separators and plain text,
// by definitions read from "Separator.txt". Positions and lengths are 1-based
// and count characters (code points): a character beyond the Basic
// Multilingual Plane is one character and is never split.

class TStringAnalyzer;
class TStringElementBaseList;

// An element used where it has no analyzer: created by hand, outside a parsed tree.
class EStringAnalyzerError : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(EStringAnalyzerError)

public:
    EStringAnalyzerError();
    QString Message() const;

private:
    static QString Text();
};

// One definition: a line of the definition file.
class TStringElementBase {
public:
    explicit TStringElementBase(TStringElementBaseList* owner, const QString& text);
    virtual ~TStringElementBase() = default;

    QString Text;
    TStringElementBaseList* Owner = nullptr;
};

// A separator: Text is the separator text.
class TStringConnectorBase : public TStringElementBase {
public:
    TStringConnectorBase(TStringElementBaseList* owner, const QString& text);
    const TCodePoints& Token() const { return m_token; }

private:
    TCodePoints m_token;
};

// A bracket kind: the opening bracket, a TAB, the closing bracket.
class TStringBlockBase : public TStringElementBase {
public:
    TStringBlockBase(TStringElementBaseList* owner, const QString& text);
    QString OpenText() const { return m_openText; }
    QString CloseText() const { return m_closeText; }
    const TCodePoints& OpenToken() const { return m_open; }
    const TCodePoints& CloseToken() const { return m_close; }

    // A block of this kind also takes one half-width space right after its
    // closing bracket.
    bool CanHasSuffBlank = false;

private:
    QString m_openText, m_closeText;
    TCodePoints m_open, m_close;
};

// All definitions, in file order.
class TStringElementBaseList {
public:
    explicit TStringElementBaseList(TStringAnalyzer* owner) : m_owner(owner) {}

    // Appends the definition a line stands for: a bracket kind when it holds a TAB.
    void AddLine(const QString& line);
    int Count() const { return int(m_items.size()); }
    TStringElementBase* Items(int i) const { return m_items[size_t(i)].get(); }
    TStringAnalyzer* Owner() const { return m_owner; }

private:
    TStringAnalyzer* m_owner;
    std::vector<std::unique_ptr<TStringElementBase>> m_items;
};

// Parse tree.

class TStringElement {
public:
    explicit TStringElement(TStringElement* parent) : Parent(parent) {}
    virtual ~TStringElement() = default;

    // The analyzer that owns the tree, found through the parents.
    virtual TStringAnalyzer* GetAnalyzer() const;
    virtual QString GetText() const = 0;

    TStringElement* Parent = nullptr;
};

using TStringElementList = std::vector<std::unique_ptr<TStringElement>>;

// A run of plain text.
class TStringValue : public TStringElement {
public:
    TStringValue(TStringElement* parent, const QString& value)
        : TStringElement(parent), Value(value) {}
    QString GetText() const override { return Value; }

    QString Value;
};

class TStringConnector : public TStringElement {
public:
    TStringConnector(TStringElement* parent, const TStringConnectorBase* definition)
        : TStringElement(parent), Definition(definition) {}
    QString GetText() const override { return Definition->Text; }

    const TStringConnectorBase* Definition;
};

class TStringParent : public TStringElement {
public:
    using TStringElement::TStringElement;
    QString GetText() const override { return ChildrenText(); }
    // The children's texts joined (for a block: its text without brackets).
    QString ChildrenText() const;

    // Replaces the children by the parse of the text.
    void Parse(TCodePointsView text, const TStringElementBaseList& definitions);

    TStringElementList Children;
};

class TStringBlock : public TStringParent {
public:
    TStringBlock(TStringElement* parent, const TStringBlockBase* definition)
        : TStringParent(parent), Definition(definition) {}
    QString GetText() const override;

    // The kind; assigning another kind changes the brackets of the text.
    const TStringBlockBase* Definition;
    bool HasTrailingSpace = false;
};

// The root of the tree: one parsed line.
class TStringLine : public TStringParent {
public:
    explicit TStringLine(TStringAnalyzer* analyzer)
        : TStringParent(nullptr), m_analyzer(analyzer) {}
    TStringAnalyzer* GetAnalyzer() const override;
    // Parses the text with the analyzer's definitions.
    void SetText(const QString& text);

private:
    TStringAnalyzer* m_analyzer;
};

class TStringAnalyzer {
public:
    TStringAnalyzer();

    // The definition file in the program folder.
    static QString DefinitionFileName();

    // Appends one definition per line of the file; definitions already there stay.
    bool LoadDefinitions(const QString& fileName);
    // Writes the 14 built-in definitions (the last one is the path separator
    // of the style), CR LF line breaks.
    static bool SaveDefaultDefinitions(const QString& fileName, PathStyle style = NativeStyle());
    // Loads the file, writing it with the built-in definitions first when it
    // does not exist; when it cannot be written, the built-ins are used as they are.
    void LoadOrCreateDefinitions(const QString& fileName, PathStyle style = NativeStyle());
    // Sets CanHasSuffBlank of every bracket kind.
    void SetCanHasSuffBlank(bool on);

    // Parses a text into a new tree at Line.
    void SetText(const QString& text);
    QString GetText() const { return Line->GetText(); }

    // Position of the element's first character in the line.
    static qsizetype GetPosition(const TStringElement* element);
    // The child of the parent that covers the position; nothing for a position
    // in a block's closing bracket or trailing space or after the last child.
    // A position just after the end of the line gives the last child.
    static TStringElement* ChildAt(const TStringParent* parent, qsizetype position);

    TStringElementBaseList Definitions;
    std::unique_ptr<TStringLine> Line;
};

// The built-in definitions, in file order.
QStringList DefaultDefinitionLines(PathStyle style);

// The innermost block of the parsed line that contains the column (1-based;
// the column just after the end gives the last child); a value or separator
// outside any block is returned itself. Nothing when no child covers the column.
TStringElement* FindInnermostElement(const TStringLine* line, qsizetype column);

// The one analyzer that the program shares, created on first use.
TStringAnalyzer& SharedStringAnalyzer();

} // namespace kvl
