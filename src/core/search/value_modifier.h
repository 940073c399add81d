#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace kvl {

// Modifiers of replacement values, written after a colon inside a
// reference or a variable: "<1:upper>", "<ext:lower>", "<2:proper>",
// "<1:0000>".
//   upper, lower  the value in upper or lower case;
//   proper        the value in lower case with its first character upper;
//   0, 00, 000... the value, when it is a number (ASCII or full-width
//                 digits), written with at least that many digits, zeros in
//                 front; any other value stays as it is.
// The value with the modifier applied; nothing for an unknown modifier.
std::optional<QString> ApplyValueModifier(const QString& value, QStringView modifier);

// Replaces every "<name:modifier>" of text whose name is one the lookup
// knows (it returns the value) and whose modifier is known; every other form
// stays as written. Inserted values are not searched again.
QString ExpandModifiedValues(const QString& text,
                             const std::function<std::optional<QString>(QStringView name)>& value);

} // namespace kvl
