#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the integer conversion against the grammar's reference reading for a fixed time.
#   tests/fuzz/run.sh [seconds]      (default 60; needs clang-14 and libclang-rt-14-dev)
# The committed seed corpus is copied, so new inputs found by a run stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out/corpus"
cp tests/fuzz/corpus/* "$out/corpus/"
clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -Idrill -Itests/fuzz drill/intconv.cpp tests/fuzz/intconv_fuzz.cpp -o "$out/intconv_fuzz"
"$out/intconv_fuzz" -max_total_time="$seconds" -max_len=32 -print_final_stats=1 "$out/corpus"
