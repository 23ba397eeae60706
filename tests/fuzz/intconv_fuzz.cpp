// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer harness: the integer conversion must agree with the grammar's reference reading on
// every input, in both its forms, and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "intconv.h"
#include "intconv_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto expected = reference::Convert(text);
    const auto got = drill::TryStrToInt(text);
    bool raised = false;
    std::int32_t raisedValue = 0;
    try {
        raisedValue = drill::StrToInt(text);
    } catch (const drill::ConvertError& error) {
        raised = true;
        if (error.text() != text) {
            std::abort();
        }
    }
    const bool agree = expected.has_value() == got.has_value() && (!got || *got == *expected) &&
                       raised == !got && (raised || raisedValue == *got);
    if (!agree) {
        std::fprintf(stderr, "disagreement on \"%s\"\n", text.c_str());
        std::abort();
    }
    return 0;
}
