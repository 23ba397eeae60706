// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which key release completes a key typed into an answer box, so that the box checks its answer
// then and at no other release. The box reports each key press and release it receives, with
// the event's auto-repeat flag and timestamp.
#pragma once

#include <cstdint>
#include <set>

class HeldKeys {
  public:
    // Auto-repeated presses and releases change nothing.
    void Press(int key, bool autoRepeat, std::uint64_t timestamp);
    // True when the box received this key's first press and the release is not auto-repeated;
    // each first press completes at most once. A key held since it was pressed elsewhere (the
    // error box, another window) so never completes here, however long it repeats.
    bool Release(int key, bool autoRepeat, std::uint64_t timestamp);
    // Forgets every key: the box lost the focus.
    void Clear();

  private:
    std::set<int> pressed_;  // first presses whose release is still to come
    // The last release of a key never pressed here: pressed elsewhere and perhaps still held. A
    // window system now and then reports a held key's repeat as a real release and a new press at
    // one timestamp, so a press of that key at that very timestamp is the key still held.
    bool stray_ = false;
    int strayKey_ = 0;
    std::uint64_t strayTime_ = 0;
};
