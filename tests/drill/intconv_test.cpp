// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>

#include "intconv.h"

namespace {

// Two tables of texts drive both forms of the conversion, TryStrToInt with its optional result and
// StrToInt with its exception. An accepted text must give the same value through each; a rejected
// one must give an empty optional and a ConvertError. The last test checks that the error carries
// the text it was raised for.
struct Accepted {
    const char* text;
    std::int32_t value;
};

// The smallest value is written -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
// int. The last row has twenty digits but the value 12, so length alone cannot decide the range.
const Accepted kAccepted[] = {
    {"0", 0},
    {"7", 7},
    {"12", 12},
    {"007", 7},
    {"+5", 5},
    {"-3", -3},
    {"   42", 42},
    {" -8", -8},
    {"$1F", 31},
    {"$ff", 255},
    {"x10", 16},
    {"X10", 16},
    {"0x1a", 26},
    {"0XA", 10},
    {"-$10", -16},
    {"+0x7FFFFFFF", 2147483647},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-$80000000", -2147483647 - 1},
    {"00000000000000000012", 12},
};

const char* const kRejected[] = {
    "",
    " ",
    "+",
    "-",
    "$",
    "x",
    "0x",
    "-$",
    "12 ",
    "1 2",
    "+-1",
    "--1",
    "a",
    "1a",
    "$G",
    "0x1g",
    "1.0",
    "\t5",
    "\xEF\xBC\x91",          // full-width one
    "1\xEF\xBC\x92",         // "1" then full-width two
    "2147483648",            // one past the largest
    "-2147483649",           // one past the smallest
    "$80000000",             // 2147483648 in hexadecimal
    "$FFFFFFFF",             // would be -1 if it wrapped
    "99999999999999999999",  // far outside
};

TEST(IntegerConversion, AcceptedTexts) {
    for (const auto& row : kAccepted) {
        SCOPED_TRACE(row.text);
        const auto value = drill::TryStrToInt(row.text);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, row.value);
        EXPECT_EQ(drill::StrToInt(row.text), row.value);
    }
}

TEST(IntegerConversion, RejectedTexts) {
    for (const char* text : kRejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(drill::TryStrToInt(text).has_value());
        EXPECT_THROW(drill::StrToInt(text), drill::ConvertError);
    }
}

TEST(IntegerConversion, TheRaisedErrorCarriesTheText) {
    try {
        drill::StrToInt("1あ");
        FAIL() << "no error raised";
    } catch (const drill::ConvertError& error) {
        EXPECT_EQ(error.text(), "1あ");
    }
}

}  // namespace
