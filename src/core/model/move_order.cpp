#include "core/model/move_order.h"

#include <QHash>
#include <algorithm>

namespace kvl {

TMoveOrder OrderMoves(const QStringList& sourceKeys, const QStringList& targetKeys) {
    const int n = int(sourceKeys.size());
    TMoveOrder order;
    order.Steps.reserve(size_t(n) + 1);
    order.Units.reserve(size_t(n));
    // waitsFor[k]: the move whose source is move k's target, or -1.
    std::vector<int> waitsFor(size_t(n), -1);
    {
        QHash<QString, int> bySource;
        bySource.reserve(n);
        for (int k = 0; k < n; ++k)
            bySource.insert(sourceKeys[k], k);
        for (int k = 0; k < n; ++k) {
            const int other = bySource.value(targetKeys[k], -1);
            if (other >= 0 && other != k) {
                waitsFor[size_t(k)] = other;
                order.Chained = true;
            }
        }
    }
    auto direct = [&order](int move) {
        order.Units.push_back(int(order.Steps.size()));
        order.Steps.push_back({move, TMoveStep::Direct});
    };
    if (!order.Chained) {
        for (int k = 0; k < n; ++k)
            direct(k);
        return order;
    }
    // 0: not reached, 1: on the path being followed, 2: ordered.
    std::vector<char> state(size_t(n), 0);
    std::vector<int> path;
    for (int k = 0; k < n; ++k) {
        if (state[size_t(k)] != 0)
            continue;
        path.clear();
        int j = k;
        while (j >= 0 && state[size_t(j)] == 0) {
            state[size_t(j)] = 1;
            path.push_back(j);
            j = waitsFor[size_t(j)];
        }
        // The path ends at a free target (or at a move ordered before), or
        // closes into a cycle at j; the moves on the path before j, if any,
        // wait for the cycle.
        size_t cycle = path.size();
        if (j >= 0 && state[size_t(j)] == 1) {
            cycle = size_t(std::find(path.begin(), path.end(), j) - path.begin());
            order.Units.push_back(int(order.Steps.size()));
            order.Steps.push_back({path[cycle], TMoveStep::ToTemporary});
            for (size_t m = path.size() - 1; m > cycle; --m)
                order.Steps.push_back({path[m], TMoveStep::Direct});
            order.Steps.push_back({path[cycle], TMoveStep::FromTemporary});
        }
        for (size_t m = cycle; m-- > 0;)
            direct(path[m]);
        for (int member : path)
            state[size_t(member)] = 2;
    }
    return order;
}

} // namespace kvl
