#pragma once

#include <QCollator>

namespace kvl {

// The collator for sorting names: the user's locale, case-insensitive. Under
// the "C" locale, which collates by code point, English collation stands in so
// that letter case is still ignored. numeric: digit runs compare by their
// value (scan2 before scan10).
QCollator NameCollator(bool numeric = false);

} // namespace kvl
