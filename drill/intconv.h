// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How an answer text becomes a number.
//
// Accepted: any number of leading blanks (ASCII space), one optional '+' or '-', then either
//   - decimal digits '0'..'9' up to the end of the text, or
//   - a hexadecimal prefix "$", "x", "X", "0x" or "0X" followed by hexadecimal digits
//     (either case) up to the end of the text.
// Everything else fails: the empty text, blanks only, a lone sign, a prefix without digits,
// trailing blanks or any other character after the digits, full-width digits.
// The value must lie within signed 32 bits (-2147483648 .. 2147483647, for either base); a text
// whose value lies outside fails rather than wrapping around.
//
// Two forms: StrToInt raises ConvertError carrying the text; TryStrToInt reports the outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drill {

class ConvertError : public std::runtime_error {
  public:
    explicit ConvertError(std::string text);
    // The text that failed to convert, exactly as given.
    const std::string& text() const noexcept { return text_; }

  private:
    std::string text_;
};

// The reporting form: the value, or nothing when the text does not convert.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// The raising form: the value, or throws ConvertError.
std::int32_t StrToInt(std::string_view text);

}  // namespace drill
