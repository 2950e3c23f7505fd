// The contrast of two colours as the accessibility guidelines measure it (1:1 to 21:1).
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace apptest {

inline double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

inline double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour most pixels of `area` of `image` have.
inline QColor mostCommon(const QImage& image, const QRect& area) {
    QHash<QRgb, int> tally;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++tally[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = 0;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// The contrast of what is drawn in `area` of `image` (a text, a mark) against `background`, as
// the eye gets it: anti-aliased edges spread over paler colours, so the few strongest pixels tell
// the colour it is drawn in (the strongest two hundredth of those that stand out at all, and
// never a lone stray pixel). 1 when nothing stands out.
inline double drawnContrast(const QImage& image, const QRect& area, const QColor& background) {
    std::vector<double> standing;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double c = contrast(QColor(image.pixel(x, y)), background);
            if (c >= 1.05)
                standing.push_back(c);
        }
    if (standing.empty())
        return 1;
    std::sort(standing.begin(), standing.end(), std::greater<>());
    const size_t at = std::min(standing.size() - 1, std::max<size_t>(2, standing.size() / 200));
    return standing[at];
}

// The same against the colour most of the area has (the background of a short text or a mark).
inline double drawnContrast(const QImage& image, const QRect& area) {
    return drawnContrast(image, area, mostCommon(image, area));
}

}  // namespace apptest
