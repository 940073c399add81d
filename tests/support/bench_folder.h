#pragma once

#include <QString>
#include <QStringList>

namespace kvl::test {

// A folder of n empty files for the benchmarks, on tmpfs where there is one.
// The names come from nameFormat with %1 standing for the six-digit index.
// Made once per size and format for the whole run; removed at exit.
struct TBenchFolder {
    QString Path;
    QStringList Files; // full paths, in index order
};
const TBenchFolder& BenchFolder(int n, const QString& nameFormat);

} // namespace kvl::test
