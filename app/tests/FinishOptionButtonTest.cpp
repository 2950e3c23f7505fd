// A finish option that cannot be taken stays readable: its title and its reason stand out from
// its box in both appearances, as much as an available option's reason does.
#include "Views/Tasks/FinishOptionButton.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"

using namespace apptest;

namespace {

// The strongest contrast of the rows [top, bottom) against the box's colour in the middle of its
// padding.
double inkContrast(const QImage& image, int top, int bottom) {
    const QColor box = image.pixelColor(6, image.height() / 2);
    double best = 1;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 12; x < image.width() - 40; ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), box));
    return best;
}

}  // namespace

TEST(FinishOptionButton, AnOptionThatCannotBeTakenStaysReadableInBothAppearances) {
    for (const bool dark : {false, true}) {
        Theme::applyToApplication(dark);
        for (const bool available : {true, false}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") +
                         (available ? ", available" : ", unavailable"));
            FinishOptionButton button;
            button.setOption(QStringLiteral("Merge into main"),
                             QStringLiteral("The branch has no commits of its own yet."), false,
                             available);
            button.setEnabled(available);
            button.resize(button.sizeHint());
            const QImage image = button.grab().toImage();
            const int title = 12 + QFontMetrics(QApplication::font()).height();
            EXPECT_GE(inkContrast(image, 12, title), 3.5) << "title";
            EXPECT_GE(inkContrast(image, title + 4, image.height() - 8), 3.5) << "reason";
        }
    }
    Theme::applyToApplication(false);
}
