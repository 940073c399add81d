// The commands of the command module that act on the selected lines or the
// selected text of the text area.
#include "ui/mainwindow/action_module.h"

#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/search/user_cancel_exception.h"
#include "core/settings/main_config.h"
#include "core/text/bracket_analyzer.h"
#include "core/text/case_conversion.h"
#include "core/text/code_points.h"
#include "core/text/kana_conversion.h"
#include "core/text/normalization.h"
#include "core/text/width_conversion.h"
#include "ui/dialogs/time_format_confirm_dialog.h"
#include "ui/mainwindow/editor_selection.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSet>

namespace kvl {

// The editor counts lines and columns from 0, the commands from 1: a caret at the very start of
// the text gives 1 for all four values. Select converts back by subtracting 1.
TSelectionEnds TDtmAction::SelectionEnds() const {
    const TEditorSelection sel(Edit());
    return {sel.LeftCol + 1, sel.FirstLine + 1, sel.RightCol + 1, sel.LastLine + 1};
}

int TDtmAction::CaretLine() const {
    int line, index;
    Edit()->getCursorPosition(&line, &index);
    return line + 1;
}

void TDtmAction::Select(const TSelectionEnds& ends) {
    TKvlSynEdit* edit = Edit();
    const int last = edit->lines() - 1;
    // A command may have removed lines since the ends were taken, so both lines are limited to the
    // last one: with 3 lines left, BeginLine 5 becomes index 2. A normal selection has its columns
    // limited to the line length as well, while a column selection passes them on unchanged.
    const int beginLine = std::min(ends.BeginLine - 1, last);
    const int endLine = std::min(ends.EndLine - 1, last);
    if (edit->SelectionMode() == TSelectionMode::Column)
        edit->SetColumnSelection(beginLine, ends.BeginChar - 1, endLine, ends.EndChar - 1);
    else
        edit->setSelection(beginLine, std::min(ends.BeginChar - 1, edit->LineChars(beginLine)),
                           endLine, std::min(ends.EndChar - 1, edit->LineChars(endLine)));
}

void TDtmAction::UpdateDirOpenState() {
    const TEditorSelection sel(Edit());
    const int count = List().Count();
    // With the caret below the last entry the action keeps its present state.
    if (sel.CaretLine >= count)
        return;
    bool folder = false;
    // One folder among the selected lines is enough, so the loop stops at the first. The selection
    // may reach below the last entry, hence the limit count - 1.
    for (int i = sel.FirstLine; i <= std::min(sel.LastLine, count - 1) && !folder; ++i)
        folder = List().GetEntry(i)->IsDirectory();
    Action(QStringLiteral("ActDirOpen"))->setEnabled(folder);
}

// Several actions share this handler and are told apart by their object name. The selection is
// read before the list changes and set again at the end; ShiftLevels returns adjusted ends, the
// other commands keep the old ones and leave it to Select to fit them to the remaining text.
void TDtmAction::ActSelectionExecute(QAction* sender) {
    if (!m_window || CaretLine() > List().Count())
        return;
    const TSelectionEnds ends = SelectionEnds();
    const QString name = sender->objectName();
    TKvlFileList& list = List();
    TSelectionEnds result = ends;
    if (name == QLatin1String("ActLevelUp")) {
        result = ShiftLevels(list, ends, 1);
    } else if (name == QLatin1String("ActLevelDown")) {
        result = ShiftLevels(list, ends, -1);
    } else if (name == QLatin1String("ActRemoveSelection")) {
        RemoveLines(list, ends.BeginLine, ends.EndLine);
    } else if (name == QLatin1String("ActClearEditSelection")) {
        ClearEdits(list, ends.BeginLine, ends.EndLine);
    } else if (name == QLatin1String("ActExecuteSelection")) {
        // Runs from the last selected line up to the first. An entry that fails with EFileSysError
        // shows its message and the loop goes on with the next one.
        for (int line = std::min(ends.EndLine, list.Count()); line >= ends.BeginLine; --line) {
            try {
                OpenEntry(*list.GetEntry(line - 1));
            } catch (const EFileSysError& error) {
                m_window->ShowMsg(error.Message(), mtInformation);
            }
        }
    }
    Select(result);
}

void TDtmAction::ActMoveUpDownExecute(QAction* sender) {
    if (!m_window)
        return;
    const bool up = sender->objectName() == QLatin1String("ActMoveUp");
    TSelectionEnds ends = SelectionEnds();
    // When nothing was moved, the selection stays as it is and ReleaseSort is not called.
    if (!MoveLines(List(), ends.BeginLine, ends.EndLine, up))
        return;
    const int step = up ? -1 : 1;
    ends.BeginLine += step;
    ends.EndLine += step;
    Select(ends);
    ReleaseSort();
}

void TDtmAction::ActDirOpenExecute() {
    if (!m_window || CaretLine() > List().Count())
        return;
    TKvlFileList& list = List();
    const TSelectionEnds ends = SelectionEnds();
    // The folders are gathered as entries before anything changes, because line numbers shift once
    // contents are added and folders deleted.
    QList<TKvlFile*> folders;
    for (int line = std::min(ends.EndLine, list.Count()); line >= ends.BeginLine; --line) {
        if (list.GetEntry(line - 1)->IsDirectory())
            folders << list.GetEntry(line - 1);
    }
    // The folders will be gone, so with 10 entries and 2 folders 8 remain and the first new line
    // is 9. This counts on the new entries standing behind the remaining ones.
    const int firstNewLine = list.Count() - int(folders.size()) + 1;
    {
        // The block ends the update before the code below asks the editor for its lines.
        TUpdateScope update(list);
        for (TKvlFile* folder : folders) {
            // The new entries are found by comparison: whatever is in the list after AddFiles but
            // not in this set came from the folder. They go one level below it, so the contents of
            // a folder at level 2 get level 3.
            const QList<TKvlFile*> before = list.Entries();
            const QSet<TKvlFile*> known(before.begin(), before.end());
            m_window->AddFiles(folder->GetFullPath());
            for (TKvlFile* entry : list.Entries()) {
                if (!known.contains(entry))
                    entry->SetLevel(folder->Level + 1);
            }
            // Deleted last, as its path and level are needed until here. The index is asked for
            // now because the earlier rounds have shifted it.
            list.DeleteEntry(folder->GetIndex());
        }
    }
    TKvlSynEdit* edit = Edit();
    // With AutoSort the new entries need not be at the end, so nothing is selected then. The two
    // comparisons make sure that there is a first new line at all, for instance when the folders
    // were empty.
    if (!MainConfig().AutoSort && edit->lines() >= firstNewLine && list.Count() >= firstNewLine) {
        const int last = edit->lines() - 1;
        edit->setSelection(firstNewLine - 1, 0, last, edit->LineChars(last));
    }
    ReleaseSort();
}

void TDtmAction::ActParentDirOpenExecute() {
    if (!m_window || CaretLine() > List().Count())
        return;
    const TSelectionEnds ends = SelectionEnds();
    const int kept = CollapseIntoParents(List(), ends.BeginLine, ends.EndLine);
    // The return value is compared with the new count: with 5 kept and 7 entries now, the
    // selection starts at index 5, the sixth line, and runs to the end of the text. Equal numbers
    // mean there is nothing to select.
    if (List().Count() != kept) {
        TKvlSynEdit* edit = Edit();
        const int last = edit->lines() - 1;
        edit->setSelection(kept, 0, last, edit->LineChars(last));
        ReleaseSort();
    }
}

void TDtmAction::ActInsertExecute(QAction* sender) {
    if (!m_window || CaretLine() > List().Count())
        return;
    static const struct {
        const char* name;
        TInsertPiece piece;
    } kinds[] = {
        {"ActInsNowTime", TInsertPiece::NowTime},
        {"ActInsCreationTime", TInsertPiece::CreationTime},
        {"ActInsWriteTime", TInsertPiece::WriteTime},
        {"ActInsAccessTime", TInsertPiece::AccessTime},
        {"ActInsFile", TInsertPiece::FileName},
        {"ActInsFolder", TInsertPiece::FolderName},
        {"ActInsExt", TInsertPiece::Extension},
    };
    // Stays in force for a sender whose name is not in the table.
    TInsertPiece piece = TInsertPiece::FileName;
    for (const auto& kind : kinds) {
        if (sender->objectName() == QLatin1String(kind.name))
            piece = kind.piece;
    }
    // The time pieces alone need a format. Cancelling the question leaves before the text is
    // touched.
    QString format;
    if (piece == TInsertPiece::NowTime || piece == TInsertPiece::CreationTime ||
        piece == TInsertPiece::WriteTime || piece == TInsertPiece::AccessTime) {
        try {
            format = AskTimeFormat(MainConfig().DefTimeFormat, MainConfig().AlwaysAsk, m_window);
        } catch (const EUserCancelException&) {
            return;
        }
    }
    // Read after the question has been answered, so that the lines and the replacement refer to
    // the same selection.
    const TEditorSelection sel(Edit());
    const QStringList pieces =
        InsertionPieces(List(), sel.FirstLine + 1, sel.LastLine + 1, piece, format);
    sel.Replace(pieces.join(QLatin1Char('\n')));
    ReleaseSort();
}

// Shared by the case, width and kana commands. The conversion gets the selected text in one piece
// and its result replaces the selection; an empty selection changes nothing.
void TDtmAction::ConvertSelection(QString (*conversion)(const QString&)) {
    if (!m_window)
        return;
    const TEditorSelection sel(Edit());
    if (sel.IsEmpty())
        return;
    sel.Replace(conversion(sel.Text()));
    ReleaseSort();
}

void TDtmAction::ActToUpperCaseExecute() {
    ConvertSelection(ToUpperText);
}

void TDtmAction::ActToLowerCaseExecute() {
    ConvertSelection(ToLowerText);
}

void TDtmAction::ActToProperExecute() {
    ConvertSelection(ToProperText);
}

void TDtmAction::ActToFullWidthExecute() {
    ConvertSelection(ToFullWidth);
}

void TDtmAction::ActToHalfWidthExecute() {
    ConvertSelection(ToHalfWidth);
}

void TDtmAction::ActToHalfWidthAsciiExecute() {
    ConvertSelection(ToHalfWidthAscii);
}

void TDtmAction::ActToFullWidthKanaExecute() {
    ConvertSelection(ToFullWidthKana);
}

void TDtmAction::ConvertSelectionOrLine(QString (*conversion)(const QString&)) {
    if (!m_window)
        return;
    // Without a selection the caret's line is selected first, without its line break. On an empty
    // line that selection is empty too, and ConvertSelection then does nothing.
    if (!Edit()->hasSelectedText()) {
        int line, index;
        Edit()->getCursorPosition(&line, &index);
        Edit()->setSelection(line, 0, line, Edit()->LineChars(line));
    }
    ConvertSelection(conversion);
}

void TDtmAction::ActToHiraganaExecute() {
    ConvertSelectionOrLine(ToHiragana);
}

void TDtmAction::ActToKatakanaExecute() {
    ConvertSelectionOrLine(ToKatakana);
}

void TDtmAction::ActToNfcExecute() {
    ConvertSelectionOrLine(ToNfc);
}

void TDtmAction::ActToNfdExecute() {
    ConvertSelectionOrLine(ToNfd);
}

namespace {

// The text of a line of the editor without its line break.
QString EditorLine(TKvlSynEdit* edit, int line) {
    return edit->text(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

// Selects length characters from the 1-based position on the line, the caret
// at the start.
void SelectOnLine(TKvlSynEdit* edit, int line, qsizetype start, qsizetype length) {
    // The editor puts the caret at the second position, so the end is passed first: start 3 and
    // length 4 select from index 6 back to index 2.
    edit->setSelection(line, int(start - 1 + length), line, int(start - 1));
}

} // namespace

// Works in two stages on the innermost element at the caret. A block first gets its contents
// selected; if exactly these are selected already, the next call takes the block with its
// brackets. An element that is no block is selected whole at once.
void TDtmAction::ActEdtSelBlockInExecute() {
    if (!m_window)
        return;
    TKvlSynEdit* edit = Edit();
    const TEditorSelection sel(edit);
    const QString text = EditorLine(edit, sel.CaretLine);
    if (text.isEmpty())
        return;
    TStringAnalyzer& analyzer = SharedStringAnalyzer();
    analyzer.SetText(text);
    TStringElement* element = FindInnermostElement(analyzer.Line.get(), sel.CaretCol + 1);
    if (!element)
        return;
    qsizetype start = TStringAnalyzer::GetPosition(element);
    qsizetype length = CharCount(element->GetText());
    if (auto* block = dynamic_cast<TStringBlock*>(element)) {
        // For a block at position 2 with a one-character opening and two characters inside,
        // innerStart is 3 and innerLength 2.
        const qsizetype innerStart = start + CharCount(block->Definition->OpenText());
        const qsizetype innerLength = CharCount(block->ChildrenText());
        // LeftCol counts from 0 and innerStart from 1, hence the + 1. In the example above LeftCol
        // 2 and RightCol 4 count as selected.
        const bool innerSelected = !sel.IsColumn() && sel.FirstLine == sel.LastLine &&
                                   sel.LeftCol + 1 == innerStart &&
                                   sel.RightCol - sel.LeftCol == innerLength;
        if (!innerSelected) {
            start = innerStart;
            length = innerLength;
        }
    }
    SelectOnLine(edit, sel.CaretLine, start, length);
}

// Selects the innermost element at the caret whole, brackets included, whatever is selected now.
// The caret ends up at the element's start, and a repeated call searches from there.
void TDtmAction::ActEdtSelBlockOutExecute() {
    if (!m_window)
        return;
    TKvlSynEdit* edit = Edit();
    int line, index;
    edit->getCursorPosition(&line, &index);
    const QString text = EditorLine(edit, line);
    if (text.isEmpty())
        return;
    TStringAnalyzer& analyzer = SharedStringAnalyzer();
    analyzer.SetText(text);
    TStringElement* element = FindInnermostElement(analyzer.Line.get(), index + 1);
    if (element)
        SelectOnLine(edit, line, TStringAnalyzer::GetPosition(element),
                     CharCount(element->GetText()));
}

void TDtmAction::ActBlockExchange(QAction* sender) {
    if (!m_window)
        return;
    // The action carries an index into m_blockKinds. Data that is no number reads as 0, the first
    // kind.
    const int k = sender->data().toInt();
    if (k < 0 || k >= int(m_blockKinds.size()))
        return;
    const TStringBlockBase* kind = m_blockKinds[size_t(k)];
    TKvlSynEdit* edit = Edit();
    const TEditorSelection sel(edit);
    if (EditorLine(edit, sel.CaretLine).isEmpty())
        return;
    TStringAnalyzer& analyzer = SharedStringAnalyzer();
    // With a selection, the blocks at the top level of every selected line change their brackets
    // and nested ones keep theirs. Without one, it is the innermost block at the caret that
    // changes.
    if (!sel.IsEmpty()) {
        QStringList lines = SplitEditorLines(sel.Text());
        for (QString& line : lines) {
            analyzer.SetText(line);
            for (const auto& child : analyzer.Line->Children) {
                if (auto* block = dynamic_cast<TStringBlock*>(child.get()))
                    block->Definition = kind;
            }
            // Reads the line back with the new brackets, before the next round gives the shared
            // analyzer another text.
            line = analyzer.GetText();
        }
        sel.Replace(TrimRightBlanks(lines.join(QLatin1Char('\n'))));
    } else {
        analyzer.SetText(EditorLine(edit, sel.CaretLine));
        auto* block = dynamic_cast<TStringBlock*>(
            FindInnermostElement(analyzer.Line.get(), sel.CaretCol + 1));
        if (!block)
            return;
        block->Definition = kind;
        const QString line = analyzer.GetText();
        edit->setSelection(sel.CaretLine, 0, sel.CaretLine, edit->LineChars(sel.CaretLine));
        // A new selection object is needed, since sel still describes the empty selection from
        // before.
        TEditorSelection(edit).Replace(line);
        // The new brackets may be shorter: a caret at column 10 goes to column 8 if the line now
        // has 8 characters.
        edit->setCursorPosition(sel.CaretLine,
                                std::min(sel.CaretCol, edit->LineChars(sel.CaretLine)));
    }
    ReleaseSort();
}

// A focused single-line box gets the command instead of the text area, even without a main window.
// Copy and paste follow the same order.
void TDtmAction::ActCutExecute() {
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        box->cut();
        return;
    }
    if (!m_window)
        return;
    Edit()->cut();
    ReleaseSort();
}

void TDtmAction::ActCopyExecute() {
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        box->copy();
        return;
    }
    // Copying leaves the text unchanged, so unlike cut and paste it does not call ReleaseSort.
    if (m_window)
        Edit()->copy();
}

void TDtmAction::ActPasteExecute() {
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        box->paste();
        return;
    }
    if (!m_window)
        return;
    Edit()->paste();
    ReleaseSort();
}

// The action's check mark decides the mode, and Select later asks the editor for that mode to
// choose how it restores a selection.
void TDtmAction::ActBlockSelectingExecute() {
    if (m_window)
        Edit()->SetSelectionMode(Action(QStringLiteral("ActBlockSelecting"))->isChecked()
                                     ? TSelectionMode::Column
                                     : TSelectionMode::Normal);
}

} // namespace kvl
