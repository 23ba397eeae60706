// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An independent reading of the answer grammar, used to check the integer conversion:
//
//   text    := blank* sign? number
//   blank   := ' '
//   sign    := '+' | '-'
//   number  := decimal | '$' hex | 'x' hex | 'X' hex | '0x' hex | '0X' hex
//   decimal := one or more of 0-9;  hex := one or more of 0-9 a-f A-F
//
// and the value must lie in -2^31 .. 2^31 - 1. It matches the text with a regular expression and
// works the value out with wide arithmetic on the digits left after the leading zeros, so it
// shares no code and no parsing strategy with the conversion itself.
#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace reference {

inline std::optional<std::int64_t> Convert(const std::string& text) {
    static const std::regex grammar("^ *([+-]?)(?:([0-9]+)|(?:\\$|[xX]|0[xX])([0-9a-fA-F]+))$",
                                    std::regex::ECMAScript | std::regex::optimize);
    std::smatch match;
    if (!std::regex_match(text, match, grammar)) {
        return std::nullopt;
    }
    const bool negative = match[1].str() == "-";
    const bool hex = match[3].matched;
    std::string digits = hex ? match[3].str() : match[2].str();
    const auto first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    // 2^31 has 10 decimal and 8 hexadecimal digits; anything longer is out of range.
    if (digits.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    __int128 value = 0;
    for (char c : digits) {
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            d = c - 'A' + 10;
        }
        value = value * (hex ? 16 : 10) + d;
    }
    if (negative) {
        value = -value;
    }
    if (value < -(static_cast<__int128>(1) << 31) || value > (static_cast<__int128>(1) << 31) - 1) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace reference
