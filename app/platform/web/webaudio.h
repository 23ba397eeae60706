// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's audio (voiceoutput_web.cpp): a browser lets it sound only from the child's own
// gesture. Call this once the program's screen is in the page, before the first gesture can come:
// the page's audio is then made and woken by that gesture, on the page and in the screen's frame.
#pragma once

void WakeAudioAtTheFirstGesture();
