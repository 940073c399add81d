/*
 * Checks how a modifier such as upper, lower or a run of zeros changes one value, and how a text
 * with several modified variables is expanded through a caller's lookup.
 */
#include "core/search/value_modifier.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

TEST(ValueModifier, CaseAndPadding) {
    // The zeros give a minimum width, so 7 under 000 becomes 007 and 1234 under 00 is not cut. The
    // value x7 is no number and gets no padding.
    const struct {
        const char* value;
        const char* modifier;
        const char* result; // nullptr: an unknown modifier
    } cases[] = {
        {"Photo Day", "upper", "PHOTO DAY"},
        {"Photo Day", "lower", "photo day"},
        {"pHOTO dAY", "proper", "Photo day"},
        {"7", "000", "007"},
        {"1234", "00", "1234"},
        {"x7", "000", "x7"},
        {"７", "00", "０７"},
        {"", "000", ""},
        {"a", "Upper", nullptr},
        {"a", "0x", nullptr},
        {"a", "", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> r =
            ApplyValueModifier(QString::fromUtf8(c.value), QString::fromUtf8(c.modifier));
        if (c.result)
            EXPECT_EQ(r, std::optional<QString>(QString::fromUtf8(c.result))) << c.modifier;
        else
            EXPECT_FALSE(r) << c.modifier;
    }
}

TEST(ValueModifier, OnlyKnownNamesAndModifiersExpandAndValuesAreNotSearchedAgain) {
    auto lookup = [](QStringView name) -> std::optional<QString> {
        // Lowercasing gives <ext:upper>jpg, which looks like a variable again; a second search
        // would change it.
        if (name == u"ext")
            return QString("<ext:upper>JPG");
        return std::nullopt;
    };
    EXPECT_EQ(ExpandModifiedValues("a<ext:lower>b<ext:big><file:lower><ext", lookup),
              "a<ext:upper>jpgb<ext:big><file:lower><ext");
}

} // namespace
