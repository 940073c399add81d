/*
 * Filters a log down to its move records; splitting removes each CR LF, so it is put back.
 */
#include "log_text.h"

#include <QFile>

namespace kvl::test {

QString LoggedMoves(const QString& file) {
    QFile f(file);
    QString moves;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(f.readAll()).split("\r\n")) {
            if (line.contains('\t'))
                moves += line + "\r\n";
        }
    }
    return moves;
}

} // namespace kvl::test
