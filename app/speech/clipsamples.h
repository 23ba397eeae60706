// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Samples of the clip book that are not all at hand from the start (the web page fetches them):
// what the voice asks before it makes an utterance's audio. Ready(segments) says whether every
// sample of the segments is there; Fetch(segments, arrived) gets what they lack and calls
// `arrived` once all of it is there, or never when a part of it cannot be had.
#pragma once

#include <QList>
#include <functional>

#include "speech/clipbook.h"

class ClipSamples {
  public:
    virtual ~ClipSamples() = default;
    virtual bool Ready(const QList<ClipBook::Segment>& segments) const = 0;
    virtual void Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) = 0;
};
