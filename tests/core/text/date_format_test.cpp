/*
 * Checks FormatDateTime, which replaces runs of the letters y, m, d, h, n and s, in either case,
 * by parts of a moment and copies the rest. Quoted text is copied without its quotes. The meaning
 * of "m" depends on what stands before it: month by default, minutes after an hour.
 */
#include "core/text/date_format.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

struct Case {
    const char* pattern;
    const char* expected;
};

class DateFormat : public ::testing::TestWithParam<Case> {};

TEST_P(DateFormat, FormatsTheSampleMoment) {
    // Month 3, day 5 and minute 7 differ, so the result shows which of them a letter was taken
    // for, and each has one digit, so padding shows too.
    const QDateTime moment(QDate(2009, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().pattern), moment),
              QString::fromUtf8(GetParam().expected))
        << GetParam().pattern;
}

// In "hh mm/dd" the blank does not end the effect of the hour, so "mm" gives 07. In "hhdmm" the
// day comes between, and the parts are 14, 5 and 03. A quote left open runs to the end of the
// pattern, and a run of unknown length such as "mmm" is copied as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFormat,
    ::testing::Values(Case{"yymmdd_hhnnss", "090305_140709"}, Case{"yyyy/m/d", "2009/3/5"},
                      Case{"YYYY-MM-DD", "2009-03-05"}, Case{"h:n:s", "14:7:9"},
                      // After an hour token "m" and "mm" mean minutes.
                      Case{"hh:mm:ss", "14:07:09"}, Case{"h_m", "14_7"},
                      Case{"hh mm/dd", "14 07/05"},
                      // Quoted text is no pattern letter; another letter in between makes it
                      // the month again.
                      Case{"hh'x'mm", "14x07"}, Case{"hhdmm", "14503"}, Case{"\"yy\"yy", "yy09"},
                      Case{"'h'mm", "h03"}, Case{"yyyy年mm月dd日", "2009年03月05日"},
                      Case{"'open", "open"}, Case{"", ""}, Case{"zq", "zq"}, Case{"mmm", "mmm"}));

TEST(DateFormat, PadsOnlyTwoLetterTokens) {
    const QDateTime moment(QDate(2001, 1, 2), QTime(3, 4, 5));
    // Here "m" comes before the hour and is the month, 1; the minutes come from "n".
    EXPECT_EQ(FormatDateTime(QStringLiteral("yy m d h n s"), moment), "01 1 2 3 4 5");
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy mm dd hh nn ss"), moment), "2001 01 02 03 04 05");
}

} // namespace
