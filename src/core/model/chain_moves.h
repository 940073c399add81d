#pragma once

#include "core/model/move_order.h"
#include "core/model/rename_operation.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

namespace kvl {

class TKvlFile;
class TKvlFileList;

// A batch's moves in an order in which every target is free when its move
// is made (OrderMoves), with the temporary names that break its cycles.
struct TChainPlan {
    // The batch's entries in line order, where each item stands when the
    // batch starts, and where it goes.
    QList<TKvlFile*> Entries;
    QStringList Sources;
    QStringList Targets;
    // Per move: the temporary name of a move that breaks a cycle, else empty.
    QStringList Temporary;
    TMoveOrder Order;
    // The moves bring renamed items back to their current paths.
    bool Back = false;

    // Whether some move waits for another; otherwise the batch runs in line
    // order as it always does, and Order is left empty.
    bool Chained() const { return Order.Chained; }
    // (the item's old full path, its temporary name) for every move through
    // a temporary name: the journal records them before the batch starts.
    QList<QPair<QString, QString>> TemporaryMoves() const;
};

// Plans the moves of the given lines to their new full paths (targets, as
// NewFullPathsOf gave them). Chained only when the list resolves chains and
// some line's target is held by another entry; a plain batch costs a look
// at each entry.
TChainPlan PlanForward(const TKvlFileList& list, const QList<int>& lines,
                       const QStringList& targets);
// Plans moving back every Renamed entry and every item at a temporary name.
// Chained when the moves back wait for one another (the list resolves
// chains) or an item stands at a temporary name.
TChainPlan PlanBack(const TKvlFileList& list);

// What a unit of a plan did: the moves it completed, in the order made, and
// the move that failed (-1: none).
struct TUnitOutcome {
    std::vector<int> Done;
    int Failed = -1;
};

// Makes the steps of one unit (a move, or a whole cycle). A forward move is
// refreshed and checked first as RenameForward does, and every step moves
// only the Planned item. A cycle that fails part-way is undone step by step,
// its temporary name included; what cannot be undone stays where it is, and
// the list knows an item left at its temporary name. True when every move
// of the unit is done.
bool RunChainUnit(TKvlFileList& list, const TChainPlan& plan, int unit, TRenameJournal* journal,
                  TUnitOutcome* outcome = nullptr);
// The warning for a run asked for while an item stands at a temporary name.
QString MsgTemporaryLeft();

// Runs every unit in order up to the first that fails; moved counts the
// moves done as it goes.
bool RunChainPlan(TKvlFileList& list, const TChainPlan& plan, TRenameJournal* journal,
                  std::atomic<int>* moved = nullptr);

} // namespace kvl
