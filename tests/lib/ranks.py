# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The ten rank texts as the repeat practice shows and says them, best first, for the plays that
read them from a window (tests/e2e/) or hear them (tests/windows/)."""

RANK_TEXTS = [
    "　１番　やったね！",
    "　２番　おみごと！",
    "　　３番　さすが！",
    "４番　はやくなったね！",
    "５番　ばんがってるね！",
    "　６番　いよいよだね！",
    "　　７番　これからだ！",
    "８番　よくなってきたよ！",
    "　９番　もうすこし！",
    "１０番　がんばろうね！",
]
