// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intconv.h"

namespace drill {

// Parses an answer in one pass with a single index: blanks, sign, prefix, then digits, each step
// leaving the index at the first character it did not consume. StrToInt relies on TryStrToInt and
// turns its empty result into a ConvertError, whose base class message is built before the text is
// moved into the member.
ConvertError::ConvertError(std::string text)
    : std::runtime_error("not an integer: '" + text + "'"), text_(std::move(text)) {}

namespace {

// Returns -1 for a character that is no digit in the base: 'a' gives 10 in base 16 but -1 in base
// 10.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;  // nothing to convert: empty, blanks, a lone sign or a lone prefix
    }
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the signed 32-bit range.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) {
            return std::nullopt;
        }
        // The check after each digit keeps the magnitude at or below 2147483648 before the next
        // multiplication, so 64 bits cannot overflow however long the text is.
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negated while still 64 bits wide, because 2147483648 itself does not fit the result type.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw ConvertError(std::string(text));
}

}  // namespace drill
