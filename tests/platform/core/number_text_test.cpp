// Decimal numbers read from text as std::from_chars would read them, on any C++ library.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/number_text.h"

namespace pel {
namespace {

TEST(NumberText, ReadsWholeDecimalNumbersAndNothingElse) {
    const std::pair<const char*, double> good[] = {
        {"0", 0.0}, {"42", 42.0}, {"-3", -3.0}, {"2.5", 2.5}, {".5", 0.5}, {"5.", 5.0}, {"0.0166667", 0.0166667},
        {"1e3", 1000.0}, {"1E-2", 0.01}, {"-2.5e+1", -25.0}, {"007", 7.0},
    };
    for (auto [text, value] : good) {
        // No entry in the table equals -1, so a call that returns true without storing a result
        // fails the comparison.
        double v = -1.0;
        EXPECT_TRUE(ParseDecimal(text, v)) << text;
        EXPECT_DOUBLE_EQ(v, value) << text;
    }
    // 1e400 is well formed but exceeds a double, whose largest value is about 1.8e308, so range is
    // refused like bad syntax.
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1x", "1.2.3", "e3", "1e", "1e+", "0x10", "inf", "nan",
                             "-inf", "1e400", "1,5", "--1"}) {
        double v = 7.0;
        EXPECT_FALSE(ParseDecimal(text, v)) << "'" << text << "'";
        EXPECT_EQ(v, 7.0) << "left as it was: '" << text << "'";
    }
    float f = 0.f;
    EXPECT_TRUE(ParseDecimal("12.5", f));
    EXPECT_EQ(f, 12.5f);
    // 1e39 fits a double but not a float, which ends near 3.4e38: the limit follows the output's
    // type.
    EXPECT_FALSE(ParseDecimal("1e39", f)) << "past a float";
}

}  // namespace
}  // namespace pel
