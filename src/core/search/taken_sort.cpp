/*
 * Orders a file list by the taken date in each entry's metadata, with undated entries last. It
 * loads the metadata, sorts the list by name, copies the dates into arrays and stably sorts an
 * index list, which it hands to the list in one step.
 */
#include "core/search/taken_sort.h"

#include "core/metadata/file_metadata.h"
#include "core/model/file_list.h"
#include "core/model/sorting.h"
#include "core/search/metadata_variables.h"

#include <algorithm>
#include <vector>

namespace kvl {

void SortByTaken(TKvlFileList& list, bool natural) {
    TUpdateScope update(list);
    TMetadataRequest taken;
    taken.Variables << QStringLiteral("taken");
    ReadMetadataOfFiles(list, taken);
    // By name first; the stable sort by date then keeps that order among
    // equal dates and among the files without one.
    SortBy(list, skName, sdAscending, true, natural);
    // Indexes below mean positions after the name sort, so the dates must be collected after it.
    const int n = list.Count();
    std::vector<qint64> dates(static_cast<size_t>(n));
    std::vector<char> dated(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const TKvlFile* e = list.GetEntry(i);
        if (e->Metadata && e->Metadata->Taken) {
            dated[size_t(i)] = 1;
            dates[size_t(i)] = e->Metadata->Taken->toMSecsSinceEpoch();
        }
    }
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // Dated lines come before undated ones; two undated lines compare equal and keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (dated[size_t(a)] != dated[size_t(b)])
            return dated[size_t(a)] > dated[size_t(b)];
        return dated[size_t(a)] && dates[size_t(a)] < dates[size_t(b)];
    });
    list.ApplyOrder(order);
}

} // namespace kvl
