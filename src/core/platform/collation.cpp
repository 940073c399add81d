/*
 * Builds a new collator from the default locale on each call; the caller owns the returned object
 * and its settings.
 */
#include "core/platform/collation.h"

#include <QLocale>

namespace kvl {

QCollator NameCollator(bool numeric) {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(numeric);
    return collator;
}

} // namespace kvl
