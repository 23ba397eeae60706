// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which key releases complete a typed key in an answer box, played as sequences of the events
// that reach the box.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "widgets/heldkeys.h"

namespace {

enum class Kind { Press, Release, Clear };

constexpr int kFour = '4';
constexpr int kEnter = 0x01000004;

struct Step {
    Kind kind;
    int key = 0;
    bool autoRepeat = false;
    std::uint64_t time = 0;
    bool completes = false;  // for a release: whether it completes a key
};

Step Press(int key, std::uint64_t time, bool autoRepeat = false) {
    return {Kind::Press, key, autoRepeat, time, false};
}
Step Release(int key, std::uint64_t time, bool completes, bool autoRepeat = false) {
    return {Kind::Release, key, autoRepeat, time, completes};
}
Step Clear() {
    return {Kind::Clear};
}

struct Case {
    std::string name;
    std::vector<Step> steps;
};

// Names a case by its name in the test's output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HeldKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(HeldKeysTest, CompletesExactlyTheReleasesOfFirstPressesItReceived) {
    HeldKeys keys;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(index++);
        switch (step.kind) {
            case Kind::Press:
                keys.Press(step.key, step.autoRepeat, step.time);
                break;
            case Kind::Release:
                EXPECT_EQ(keys.Release(step.key, step.autoRepeat, step.time), step.completes);
                break;
            case Kind::Clear:
                keys.Clear();
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HeldKeysTest,
    ::testing::Values(
        // Catches a release that never completes, or one that completes twice.
        Case{"PressThenRelease",
             {Press(kFour, 10), Release(kFour, 20, true), Release(kFour, 30, false)}},
        // Catches an auto-repeated release taken for the key's end: only the last one counts.
        Case{
            "AutoRepeatCompletesOnlyAtTheLastRelease",
            {Press(kFour, 10), Release(kFour, 500, false, true), Press(kFour, 500, true),
             Release(kFour, 530, false, true), Press(kFour, 530, true), Release(kFour, 560, true)}},
        // The Enter that dismissed the error box (pressed there) is released in the box, then a
        // held key pressed elsewhere repeats here: neither completes.
        Case{"ReleaseOfAKeyPressedOnAnotherWindow",
             {Release(kEnter, 10, false), Press(kFour, 40, true), Release(kFour, 70, false, true),
              Press(kFour, 70, true), Release(kFour, 100, false)}},
        // Catches the X11 repeat pair taken for a new press: a held key's repeat reported as a
        // real release and press at the same timestamp.
        Case{"X11RepeatPairAtTheStrayReleasesTimestamp",
             {Release(kFour, 100, false), Press(kFour, 100), Release(kFour, 130, false)}},
        // Catches a stray rule so wide that a real new press of the key is lost.
        Case{"NewPressOfTheStrayKeyLater",
             {Release(kFour, 100, false), Press(kFour, 250), Release(kFour, 300, true)}},
        Case{"OtherKeyAtTheStrayReleasesTimestamp",
             {Release(kEnter, 100, false), Press(kFour, 100), Release(kFour, 130, true)}},
        // Catches a box that remembers presses across a loss of the focus.
        Case{"FocusLostBetweenPressAndRelease",
             {Press(kFour, 10), Clear(), Release(kFour, 20, false)}},
        // After a loss of the focus the stray release is forgotten too: a press at its timestamp
        // is a new one.
        Case{"ClearForgetsTheStrayRelease",
             {Release(kFour, 100, false), Clear(), Press(kFour, 100), Release(kFour, 130, true)}},
        // Two keys held at once each complete at their own release.
        Case{"OverlappingKeys",
             {Press('1', 10), Press('2', 20), Release('1', 30, true), Release('2', 40, true)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
