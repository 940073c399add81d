#pragma once

#include <QIcon>
#include <QList>

namespace kvl {

// The four result images of the rename rows, 16 by 16 on white, by index:
// 0 grey arrow (passed over, renamed already), 1 green arrow, 2 green check
// mark (renamed), 3 red cross (failed).
QList<QIcon> ResultImages();

} // namespace kvl
