/*
 * Each function keeps its images in static storage and hands one to the loader, which reads the
 * resource only while that image is null. The references returned therefore stay valid for the
 * whole run.
 */
#include "pictures.h"

#include <QString>
#include <array>

namespace pictures {
namespace {

const QImage& Load(QImage& cache, const char* name) {
    if (cache.isNull()) {
        cache.load(QStringLiteral(":/pictures/") + QLatin1String(name));
    }
    return cache;
}

}  // namespace

const QImage& StartGlyph() {
    static QImage image;
    return Load(image, "start_glyph.png");
}

const QImage& ProgramIcon() {
    static QImage image;
    return Load(image, "app_icon.png");
}

const QImage& Counting() {
    static QImage image;
    return Load(image, "counting.png");
}

const QImage& Award(int rank) {
    static std::array<QImage, 10> images;
    static const std::array<const char*, 10> names = {
        "award01.png", "award02.png", "award03.png", "award04.png", "award05.png",
        "award06.png", "award07.png", "award08.png", "award09.png", "award10.png"};
    // Ranks outside 1 to 10 take the nearest picture: 0 gives index 0, and 12 gives index 9.
    const int index = rank < 1 ? 0 : (rank > 10 ? 9 : rank - 1);
    return Load(images[index], names[index]);
}

const QImage& CorrectMark() {
    static QImage image;
    return Load(image, "correct_mark.png");
}

}  // namespace pictures
