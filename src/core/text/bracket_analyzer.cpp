/*
 * Splits a line of text into a tree by trying the definitions at each position, and maps columns
 * back to tree nodes. Definitions are added to the analyzer first, then its SetText hangs a new
 * tree at Line. Nodes keep raw pointers to their definition and parent, so they are usable only
 * while the analyzer and that tree exist. Positions are not stored: they are summed from the
 * nodes' current texts on each request.
 */
#include "core/text/bracket_analyzer.h"

#include "core/platform/program_folder.h"
#include "core/text/text_file.h"

#include <QFile>
#include <QSaveFile>

namespace kvl {

namespace {

constexpr QChar kTab = u'\t';

// An empty token never occurs.
bool OccursAt(TCodePointsView text, size_t p, const TCodePoints& token) {
    // The view's substr is cut short at the end of the text, so a token that would run past it
    // compares unequal. It throws when p exceeds the size, so callers keep p below it.
    return !token.empty() && text.substr(p, token.size()) == token;
}

// Position of the closing bracket that matches an opening bracket, searching
// from q: only brackets of the same kind nest, the closing one is tested first.
std::optional<size_t> MatchingClose(TCodePointsView text, size_t q, const TStringBlockBase& kind) {
    int depth = 1;
    for (size_t p = q; p < text.size(); ++p) {
        // Testing the closing token first lets a kind with equal brackets end at the next
        // occurrence instead of nesting. In "(a(b)c)" with q = 1, depth goes to 2 at index 2, to 1
        // at index 4 and to 0 at index 6, which is returned.
        if (OccursAt(text, p, kind.CloseToken())) {
            if (--depth == 0)
                return p;
        } else if (OccursAt(text, p, kind.OpenToken())) {
            ++depth;
        }
    }
    return std::nullopt;
}

qsizetype CharLength(const TStringElement* element) {
    return CharCount(element->GetText());
}

qsizetype OpenLength(const TStringElement* element) {
    auto block = dynamic_cast<const TStringBlock*>(element);
    return block ? qsizetype(block->Definition->OpenToken().size()) : 0;
}

} // namespace

// The text comes from a static function because the base class is initialised before this object
// exists. what() keeps that text, while Message() translates anew.
EStringAnalyzerError::EStringAnalyzerError() : std::runtime_error(Text().toStdString()) {}

QString EStringAnalyzerError::Message() const {
    return Text();
}

QString EStringAnalyzerError::Text() {
    return tr("手動で生成されたオブジェクトであるため TStringAnalyzer を取得できません。");
}

TStringElementBase::TStringElementBase(TStringElementBaseList* owner, const QString& text)
    : Text(text), Owner(owner) {}

TStringConnectorBase::TStringConnectorBase(TStringElementBaseList* owner, const QString& text)
    : TStringElementBase(owner, text), m_token(ToCodePoints(text)) {}

TStringBlockBase::TStringBlockBase(TStringElementBaseList* owner, const QString& text)
    : TStringElementBase(owner, text) {
    // Only the first TAB divides the line: "(\t)" has it at index 1, giving "(" and ")". A kind
    // with an empty side never forms a block, since an empty token never matches.
    const qsizetype tab = text.indexOf(kTab);
    m_openText = text.left(tab);
    m_closeText = text.mid(tab + 1);
    m_open = ToCodePoints(m_openText);
    m_close = ToCodePoints(m_closeText);
}

void TStringElementBaseList::AddLine(const QString& line) {
    if (line.contains(kTab))
        m_items.push_back(std::make_unique<TStringBlockBase>(this, line));
    else
        m_items.push_back(std::make_unique<TStringConnectorBase>(this, line));
}

// Climbs parent by parent until TStringLine's override answers. A chain that ends in any other
// element throws.
TStringAnalyzer* TStringElement::GetAnalyzer() const {
    if (!Parent)
        throw EStringAnalyzerError();
    return Parent->GetAnalyzer();
}

QString TStringParent::ChildrenText() const {
    QString text;
    for (const auto& child : Children)
        text += child->GetText();
    return text;
}

void TStringParent::Parse(TCodePointsView text, const TStringElementBaseList& definitions) {
    Children.clear();
    // Without definitions the whole text becomes one value, even an empty text. With definitions
    // an empty text leaves no children.
    if (definitions.Count() == 0) {
        Children.push_back(std::make_unique<TStringValue>(this, FromCodePoints(text)));
        return;
    }
    size_t p = 0, s = 0;
    while (p < text.size()) {
        const TStringConnectorBase* connector = nullptr;
        const TStringBlockBase* kind = nullptr;
        size_t close = 0;
        // The first definition in list order that matches wins, not the longest, so a longer
        // separator must stand before one that is its prefix.
        for (int i = 0; i < definitions.Count() && !connector && !kind; ++i) {
            TStringElementBase* d = definitions.Items(i);
            if (auto c = dynamic_cast<const TStringConnectorBase*>(d)) {
                if (OccursAt(text, p, c->Token()))
                    connector = c;
            } else if (auto b = dynamic_cast<const TStringBlockBase*>(d)) {
                if (OccursAt(text, p, b->OpenToken())) {
                    // An opening bracket without its partner is no block. The later definitions
                    // are still tried, and failing those it stays in the plain text run that began
                    // at s.
                    if (auto c = MatchingClose(text, p + b->OpenToken().size(), *b)) {
                        kind = b;
                        close = *c;
                    }
                }
            }
        }
        if (!connector && !kind) {
            ++p;
            continue;
        }
        if (s < p)
            Children.push_back(
                std::make_unique<TStringValue>(this, FromCodePoints(text.substr(s, p - s))));
        if (connector) {
            p += connector->Token().size();
            Children.push_back(std::make_unique<TStringConnector>(this, connector));
        } else {
            p += kind->OpenToken().size();
            auto block = std::make_unique<TStringBlock>(this, kind);
            // The inside is parsed with the same definitions, so "a(b.c)d" gives the value "a", a
            // block holding "b", "." and "c", and the value "d".
            block->Parse(text.substr(p, close - p), definitions);
            p = close + kind->CloseToken().size();
            // The space is taken before the next round could match it as a separator. With the
            // flag on, "(a) b" is a block and a value; otherwise a separator lies between them.
            if (kind->CanHasSuffBlank && p < text.size() && text[p] == U' ') {
                block->HasTrailingSpace = true;
                ++p;
            }
            Children.push_back(std::move(block));
        }
        s = p;
    }
    if (s < p)
        Children.push_back(std::make_unique<TStringValue>(this, FromCodePoints(text.substr(s))));
}

QString TStringBlock::GetText() const {
    QString text = Definition->OpenText() + ChildrenText() + Definition->CloseText();
    if (HasTrailingSpace)
        text += u' ';
    return text;
}

TStringAnalyzer* TStringLine::GetAnalyzer() const {
    if (!m_analyzer)
        throw EStringAnalyzerError();
    return m_analyzer;
}

void TStringLine::SetText(const QString& text) {
    // The converted text is a temporary that lives until Parse returns. That is enough, because
    // the nodes store copies and no views.
    Parse(ToCodePoints(text), GetAnalyzer()->Definitions);
}

// Definitions is declared before Line and so destroyed after it; the tree never outlives the
// definitions it points to.
TStringAnalyzer::TStringAnalyzer() : Definitions(this), Line(std::make_unique<TStringLine>(this)) {}

QString TStringAnalyzer::DefinitionFileName() {
    return ProgramFolder() + QStringLiteral("/Separator.txt");
}

bool TStringAnalyzer::LoadDefinitions(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QString& line : SplitLines(DecodeText(file.readAll())))
        Definitions.AddLine(line);
    return true;
}

bool TStringAnalyzer::SaveDefaultDefinitions(const QString& fileName, PathStyle style) {
    // QSaveFile replaces the target only in commit(), which also reports earlier write errors, so
    // a failed save leaves an existing file intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : DefaultDefinitionLines(style))
        file.write((line + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

void TStringAnalyzer::LoadOrCreateDefinitions(const QString& fileName, PathStyle style) {
    if (!QFile::exists(fileName))
        SaveDefaultDefinitions(fileName, style);
    // The result of saving is not needed, as loading decides. A failed load has added nothing, so
    // the built-ins below are not doubled.
    if (LoadDefinitions(fileName))
        return;
    for (const QString& line : DefaultDefinitionLines(style))
        Definitions.AddLine(line);
}

// Reaches only definitions already in the list, so call it after loading. Existing blocks keep
// their HasTrailingSpace until the next parse.
void TStringAnalyzer::SetCanHasSuffBlank(bool on) {
    for (int i = 0; i < Definitions.Count(); ++i) {
        if (auto kind = dynamic_cast<TStringBlockBase*>(Definitions.Items(i)))
            kind->CanHasSuffBlank = on;
    }
}

void TStringAnalyzer::SetText(const QString& text) {
    // The previous tree is destroyed here, and element pointers taken from it become invalid.
    Line = std::make_unique<TStringLine>(this);
    Line->SetText(text);
}

qsizetype TStringAnalyzer::GetPosition(const TStringElement* element) {
    const TStringElement* parent = element->Parent;
    if (!parent)
        return 1;
    // For "c" in "a(b.c)d" the block is at 2 and its bracket adds 1; "b" and "." add 1 each,
    // giving 5.
    qsizetype position = GetPosition(parent) + OpenLength(parent);
    for (const auto& sibling : static_cast<const TStringParent*>(parent)->Children) {
        if (sibling.get() == element)
            break;
        position += CharLength(sibling.get());
    }
    return position;
}

TStringElement* TStringAnalyzer::ChildAt(const TStringParent* parent, qsizetype position) {
    if (parent->Children.empty())
        return nullptr;
    const TStringElement* root = parent;
    while (root->Parent)
        root = root->Parent;
    if (position == CharLength(root) + 1)
        return parent->Children.back().get();
    // end is the position just after the child. In "a(b)c" the block's child "b" ends at 4, so
    // position 4, the closing bracket, finds nothing.
    qsizetype end = GetPosition(parent) + OpenLength(parent);
    for (const auto& child : parent->Children) {
        end += CharLength(child.get());
        if (end > position)
            return child.get();
    }
    return nullptr;
}

QStringList DefaultDefinitionLines(PathStyle style) {
    // " - " stands before " " so that "a - b" is cut at one separator rather than at two spaces.
    return {QStringLiteral("(\t)"),   QStringLiteral("[\t]"),       QStringLiteral("{\t}"),
            QStringLiteral("（\t）"), QStringLiteral("「\t」"),     QStringLiteral("［\t］"),
            QStringLiteral("【\t】"), QStringLiteral("『\t』"),     QStringLiteral("｛\t｝"),
            QStringLiteral("."),      QStringLiteral(" - "),        QStringLiteral("_"),
            QStringLiteral(" "),      QString(SeparatorChar(style))};
}

TStringElement* FindInnermostElement(const TStringLine* line, qsizetype column) {
    TStringElement* element = TStringAnalyzer::ChildAt(line, column);
    while (auto block = dynamic_cast<TStringBlock*>(element)) {
        TStringElement* child = TStringAnalyzer::ChildAt(block, column);
        // A value, a separator or nothing below the block stops the descent, leaving the block as
        // the answer. In "a(b)c" columns 3 and 4 both give the block, column 1 the value "a".
        if (!dynamic_cast<TStringBlock*>(child))
            break;
        element = child;
    }
    return element;
}

TStringAnalyzer& SharedStringAnalyzer() {
    // Starts without definitions, so a text parsed before they are loaded stays a single value.
    static TStringAnalyzer instance;
    return instance;
}

} // namespace kvl
