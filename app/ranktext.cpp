/*
 * Looks the title text up in a fixed table of ten, place 1 at index 0; anything outside 1 to 10
 * gives an empty string.
 */
#include "ranktext.h"

#include <array>

namespace ranktext {

QString ForPlace(int place) {
    static const std::array<QString, 10> kTexts = {
        QStringLiteral("　１番　やったね！"),     QStringLiteral("　２番　おみごと！"),
        QStringLiteral("　　３番　さすが！"),     QStringLiteral("４番　はやくなったね！"),
        QStringLiteral("５番　ばんがってるね！"), QStringLiteral("　６番　いよいよだね！"),
        QStringLiteral("　　７番　これからだ！"), QStringLiteral("８番　よくなってきたよ！"),
        QStringLiteral("　９番　もうすこし！"),   QStringLiteral("１０番　がんばろうね！"),
    };
    if (place < 1 || place > static_cast<int>(kTexts.size())) {
        return {};
    }
    // The check above keeps the index within 0 to 9.
    return kTexts[static_cast<std::size_t>(place - 1)];
}

}  // namespace ranktext
