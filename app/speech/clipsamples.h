// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A clip book's samples that are not all at hand from the start (the web page fetches them): what
// the voice asks before it makes an utterance's audio.
#pragma once

#include <QList>
#include <functional>

#include "speech/clipbook.h"

class ClipSamples {
  public:
    virtual ~ClipSamples() = default;
    // Whether every sample of the segments is there.
    virtual bool Ready(const QList<ClipBook::Segment>& segments) const = 0;
    // Gets what the segments lack, then calls `arrived` once all of it is there, or never when a
    // part cannot be had.
    virtual void Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) = 0;
};
