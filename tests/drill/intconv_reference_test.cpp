// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conversion against the grammar's reference reading (the fuzz harness's oracle) over a fixed
// stream of texts built from the characters that matter, so every build checks what the fuzzer
// checks at length.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "intconv.h"
#include "intconv_reference.h"

namespace {

TEST(IntegerConversionReference, AgreesOnTextsMadeOfTheGrammarsCharacters) {
    static const char kAlphabet[] = " +-$xX0123456789aAfFgG\t.";
    std::mt19937 generator(20261216);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (int n = length(generator); n > 0; --n) {
            text += kAlphabet[pick(generator)];
        }
        const auto expected = reference::Convert(text);
        const auto got = drill::TryStrToInt(text);
        ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"';
        if (got) {
            ASSERT_EQ(*got, *expected) << '"' << text << '"';
        }
    }
}

TEST(IntegerConversionReference, AgreesAtTheEdgesOfTheRange) {
    for (const char* text :
         {"2147483647", "2147483648", "-2147483648", "-2147483649", "$7FFFFFFF", "$80000000",
          "-$80000000", "-0x80000001", "0x0000000000001", "00000000002147483647"}) {
        const auto expected = reference::Convert(text);
        const auto got = drill::TryStrToInt(text);
        ASSERT_EQ(got.has_value(), expected.has_value()) << text;
        if (got) {
            EXPECT_EQ(*got, *expected) << text;
        }
    }
}

}  // namespace
