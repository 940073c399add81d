#pragma once

#include <QStringList>
#include <vector>

namespace kvl {

// One step of a batch of moves.
struct TMoveStep {
    enum TKind : quint8 {
        Direct,        // the move from its source to its target
        ToTemporary,   // its source to a temporary name: the move breaks a cycle
        FromTemporary, // the temporary name to its target, once the cycle is through
    };
    int Move = 0;
    TKind Kind = Direct;
};

// The steps of a batch in an order in which every target is free when its
// step is made, grouped into units: a unit is one move, or a whole cycle
// (a swap, a rotation), which stands or falls as one.
struct TMoveOrder {
    std::vector<TMoveStep> Steps;
    // The first step of each unit, ascending.
    std::vector<int> Units;
    // Whether some move waits for another (otherwise every unit is one
    // direct move, in the order given).
    bool Chained = false;

    int UnitCount() const { return int(Units.size()); }
    int UnitBegin(int unit) const { return Units[size_t(unit)]; }
    int UnitEnd(int unit) const {
        return size_t(unit) + 1 < Units.size() ? Units[size_t(unit) + 1] : int(Steps.size());
    }
};

// Orders moves given by the keys of their sources and targets (paths as
// they compare: two moves with equal keys name one item). A move whose
// target is another move's source waits until that one is made: a chain
// (1 to 2, 2 to 3) runs from its free end back. A cycle (1 to 2, 2 to 1) is
// broken at its move that comes first in the given order, which goes to a
// temporary name first and from there to its target last. Moves that wait
// for none keep the given order among themselves, and each chain starts
// where its first move stands in the given order. A move onto its own
// source (a change of letter case) waits for nothing. Linear in the number
// of moves.
TMoveOrder OrderMoves(const QStringList& sourceKeys, const QStringList& targetKeys);

} // namespace kvl
