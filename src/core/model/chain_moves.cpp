#include "core/model/chain_moves.h"

#include "core/model/file_list.h"
#include "core/platform/folder_case.h"
#include "core/platform/move_file.h"

#include <QCoreApplication>

namespace kvl {

namespace {

// Orders the plan's moves and names the temporary names of the moves that
// break cycles, each in the folder where its item stands.
void Order(TChainPlan& plan) {
    TFolderCaseCache cases;
    plan.Order = OrderMoves(cases.Keys(plan.Sources), cases.Keys(plan.Targets));
    plan.Temporary = QStringList(plan.Entries.size());
    for (const TMoveStep& step : plan.Order.Steps) {
        if (step.Kind == TMoveStep::ToTemporary)
            plan.Temporary[step.Move] = FreeTemporaryName(plan.Sources[step.Move]);
    }
}

// Where the entry's item stands: at its temporary name, at its new full
// path once renamed, else at its current full path.
QString LocationOf(const TKvlFileList& list, const TKvlFile* e) {
    const QString temporary = list.TemporaryPathOf(e);
    if (!temporary.isEmpty())
        return temporary;
    return e->Status == stRenamed ? e->GetNewFullPath() : e->GetFullPath();
}

// One step made: the item moved from one path to another, and the state the
// entry had before, to undo it.
struct TMadeStep {
    TKvlFile* Entry = nullptr;
    QString From;
    QString To;
    QString Temporary;
    quint8 Status = stNone;
    quint32 MoveOrder = 0;
};

bool RunStep(TKvlFileList& list, const TChainPlan& plan, const TMoveStep& step,
             TRenameJournal* journal, TMadeStep& made) {
    TKvlFile* e = plan.Entries[step.Move];
    made = {e, LocationOf(list, e), QString(), list.TemporaryPathOf(e), e->Status, e->MoveOrder};
    const bool toTemporary = step.Kind == TMoveStep::ToTemporary;
    if (toTemporary)
        made.To = plan.Temporary[step.Move];
    else
        made.To = plan.Back ? e->GetFullPath() : e->GetNewFullPath();
    // A forward move from the current path is refreshed and checked as
    // RenameForward does; every step moves only the planned item.
    if (!plan.Back && made.Temporary.isEmpty() && !ReadyToMove(e, journal))
        return false;
    if (!MovePlannedItem(e, made.From, made.To, journal, plan.Back))
        return false;
    if (toTemporary) {
        list.SetTemporaryPath(e, made.To);
        return true;
    }
    list.SetTemporaryPath(e, QString());
    e->Status = plan.Back ? stChanging : stRenamed;
    e->MoveOrder = plan.Back ? 0 : list.NextMoveOrder();
    return true;
}

// Moves the item of a step back to where the step took it from and gives the
// entry its state of before.
bool UndoStep(TKvlFileList& list, const TMadeStep& made, bool back, TRenameJournal* journal) {
    if (!MovePlannedItem(made.Entry, made.To, made.From, journal, !back))
        return false;
    list.SetTemporaryPath(made.Entry, made.Temporary);
    made.Entry->Status = made.Status;
    made.Entry->MoveOrder = made.MoveOrder;
    return true;
}

} // namespace

QList<QPair<QString, QString>> TChainPlan::TemporaryMoves() const {
    QList<QPair<QString, QString>> moves;
    for (qsizetype k = 0; k < Temporary.size(); ++k) {
        if (!Temporary[k].isEmpty())
            moves.append({Back ? Targets[k] : Sources[k], Temporary[k]});
    }
    return moves;
}

TChainPlan PlanForward(const TKvlFileList& list, const QList<int>& lines,
                       const QStringList& targets) {
    TChainPlan plan;
    // A move waits for another only where the check found its target held.
    bool held = false;
    for (int i : lines)
        held = held || list.GetEntry(i)->ChainBase != 0;
    if (!list.ResolveChains() || !held)
        return plan;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        plan.Entries.append(list.GetEntry(lines[k]));
        plan.Sources.append(list.FullPathOf(lines[k]));
    }
    plan.Targets = targets;
    Order(plan);
    return plan;
}

TChainPlan PlanBack(const TKvlFileList& list) {
    TChainPlan plan;
    plan.Back = true;
    if (!list.ResolveChains() && !list.HasTemporaryPaths())
        return plan;
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status != stRenamed && list.TemporaryPathOf(e).isEmpty())
            continue;
        plan.Entries.append(e);
        plan.Sources.append(LocationOf(list, e));
        plan.Targets.append(list.FullPathOf(i));
    }
    Order(plan);
    // An item at a temporary name goes back through the plan even when no
    // move waits for another.
    plan.Order.Chained = plan.Order.Chained || list.HasTemporaryPaths();
    return plan;
}

bool RunChainUnit(TKvlFileList& list, const TChainPlan& plan, int unit, TRenameJournal* journal,
                  TUnitOutcome* outcome) {
    std::vector<TMadeStep> made;
    const int begin = plan.Order.UnitBegin(unit);
    const int end = plan.Order.UnitEnd(unit);
    for (int s = begin; s < end; ++s) {
        const TMoveStep& step = plan.Order.Steps[size_t(s)];
        TMadeStep one;
        if (RunStep(list, plan, step, journal, one)) {
            made.push_back(std::move(one));
            if (outcome && step.Kind != TMoveStep::ToTemporary)
                outcome->Done.push_back(step.Move);
            continue;
        }
        if (outcome) {
            outcome->Failed = step.Move;
            outcome->Done.clear();
        }
        // The steps of the cycle made so far are undone, last first, as far
        // as they can be.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (!UndoStep(list, *it, plan.Back, journal))
                break;
        }
        return false;
    }
    return true;
}

QString MsgTemporaryLeft() {
    return QCoreApplication::translate(
        "Rename", "入れ替えの途中で一時的な名前のまま戻せなかった項目があります。"
                  "「取り消し」で元の名前に戻してください。");
}

bool RunChainPlan(TKvlFileList& list, const TChainPlan& plan, TRenameJournal* journal,
                  std::atomic<int>* moved) {
    for (int unit = 0; unit < plan.Order.UnitCount(); ++unit) {
        TUnitOutcome outcome;
        if (!RunChainUnit(list, plan, unit, journal, moved ? &outcome : nullptr))
            return false;
        if (moved)
            moved->fetch_add(int(outcome.Done.size()), std::memory_order_release);
    }
    return true;
}

} // namespace kvl
