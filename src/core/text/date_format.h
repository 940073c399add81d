#pragma once

#include <QDateTime>
#include <QString>

namespace kvl {

// Formats a date and time by a pattern of these tokens (letters in either case):
//   yy    two-digit year            yyyy  four-digit year (a run of 3 or 4 y)
//   m mm  month ("mm" with a leading zero), or the minute when the pattern
//         letter before it belongs to an hour token ("hh:mm" is hour:minute)
//   d dd  day        h hh  hour (24-hour clock)
//   n nn  minute     s ss  second
// Text between double or single quotes is copied without the quotes; every
// other character is copied, and so is a run of a letter longer than its
// longest token. "yymmdd_hhnnss" gives 090305_140709 for 2009-03-05 14:07:09.
QString FormatDateTime(const QString& pattern, const QDateTime& dateTime);

} // namespace kvl
