// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What an answer box knows of the keys that reach it, and which key release completes a typed
// key, so that the box checks its answer then and at no other release.
//
// Contract:
//   - A release completes a key when the box received that key's first (not auto-repeated) press
//     and the release is not itself auto-repeated. Each first press completes at most once.
//   - Auto-repeated presses and releases change nothing: a key held since it was pressed elsewhere
//     (on the error box, in another window) never completes here, however long it repeats.
//   - A release of a key whose press the box never received is remembered as a stray release: the
//     key was pressed elsewhere and is perhaps still held. A window system now and then reports a
//     held key's repeat as a real release and a new press at the same timestamp; a first press of
//     the stray key at the stray release's very timestamp is that key still held, not a new one.
//   - Clear() forgets every key (the box lost the focus).
#pragma once

#include <cstdint>
#include <set>

class HeldKeys {
  public:
    void Press(int key, bool autoRepeat, std::uint64_t timestamp);
    // True when this release completes a key.
    bool Release(int key, bool autoRepeat, std::uint64_t timestamp);
    void Clear();

  private:
    std::set<int> pressed_;  // first presses whose release is still to come
    bool stray_ = false;
    int strayKey_ = 0;
    std::uint64_t strayTime_ = 0;
};
