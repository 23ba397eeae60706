// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ClipBook::Embedded(), apart from the rest of the book: only a build with the voice's clips (not
// the web page's) has the symbols it reads.

#include "speech/clipbook.h"

// The clips the build embeds (voice/clips.cpp.in).
extern "C" {
extern const char fuwariko_voice_index[];
extern const char fuwariko_voice_index_end[];
extern const char fuwariko_voice_samples[];
extern const char fuwariko_voice_samples_end[];
}

const ClipBook& ClipBook::Embedded() {
    static const ClipBook book(
        QByteArrayView(fuwariko_voice_index, fuwariko_voice_index_end - fuwariko_voice_index),
        QByteArrayView(fuwariko_voice_samples,
                       fuwariko_voice_samples_end - fuwariko_voice_samples));
    return book;
}
