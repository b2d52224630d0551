// How two pictures of the form differ, pixel for pixel.
#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>

struct Difference {
    qsizetype pixels = 0;
    QRect where;
};

inline Difference Compare(const QImage& a, const QImage& b)
{
    Difference difference;
    if (a.size() != b.size()) {
        // Pictures of different size are not compared: the count is the larger area, 4 for 2x2
        // against 3x1, and where stays null.
        difference.pixels = std::max(a.width() * a.height(), b.width() * b.height());
        return difference;
    }
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                ++difference.pixels;
                // Uniting with the initial null rectangle gives just this pixel, so where ends as
                // the bounding box of the differences.
                difference.where |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}
