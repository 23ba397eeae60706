// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/heldkeys.h"

// Pairs each key's first press with its release: Press records the key, Release succeeds only by
// removing it, and an unmatched release is remembered for Press to compare.
void HeldKeys::Press(int key, bool autoRepeat, std::uint64_t timestamp) {
    if (autoRepeat) {
        return;
    }
    if (stray_ && strayKey_ == key && strayTime_ == timestamp) {
        return;
    }
    pressed_.insert(key);
}

bool HeldKeys::Release(int key, bool autoRepeat, std::uint64_t timestamp) {
    if (autoRepeat) {
        return false;
    }
    if (pressed_.erase(key) == 0) {
        stray_ = true;
        strayKey_ = key;
        strayTime_ = timestamp;
        return false;
    }
    return true;
}

void HeldKeys::Clear() {
    pressed_.clear();
    // Press reads strayKey_ and strayTime_ only while this is set.
    stray_ = false;
}
