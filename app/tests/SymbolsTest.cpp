// The app's symbols: every name the theme and the shared views use is carried, drawn in the given
// colour, and the filled forms cut their inner marks out of the filled shape.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

int pixelsOf(const QImage& image, const std::function<bool(QColor)>& match) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

}  // namespace

TEST(SymbolsTest, EveryNameTheViewsUseIsCarriedAndDrawnInItsColour) {
    QStringList names;
    for (const char* preset : {"claude", "codex", "opencode", "gemini", "shell", "other"})
        names << Theme::agentIdentity(QString::fromLatin1(preset)).symbol;
    for (SessionStatus status :
         {SessionStatus::Starting, SessionStatus::Working, SessionStatus::Blocked,
          SessionStatus::Idle, SessionStatus::Exited})
        names << Theme::statusPresentation(status, std::nullopt, false).symbol;
    names << Theme::donePresentation(false).symbol;
    names << "wifi.exclamationmark"
          << "stop.circle"
          << "exclamationmark.triangle.fill"
          << "arrow.triangle.branch"
          << "arrow.triangle.pull"
          << "terminal"
          << "chevron.down";
    // The assessment and summary views.
    names << "apple.intelligence"
          << "exclamationmark.triangle"
          << "exclamationmark.circle"
          << "checklist"
          << "arrow.right.circle"
          << "person.fill.questionmark"
          << "hourglass"
          << "arrow.clockwise";
    const QColor tint(0x35, 0x64, 0xB0);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Symbols::contains(name));
        const QImage image = Symbols::pixmap(name, tint, 24, 2.0).toImage();
        EXPECT_EQ(image.size(), QSize(48, 48)) << "drawn at the pixel ratio";
        EXPECT_GT(
            pixelsOf(image, [&](QColor c) { return c.alpha() == 255 && c.rgb() == tint.rgb(); }),
            20);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
        EXPECT_EQ(pixelsOf(image,
                           [&](QColor c) {
                               return c.alpha() >= 128 && !(near(c.red(), tint.red()) &&
                                                            near(c.green(), tint.green()) &&
                                                            near(c.blue(), tint.blue()));
                           }),
                  0)
            << "nothing in another colour";
    }
}

TEST(SymbolsTest, AFilledSymbolCutsItsMarksOutOfTheFilledShape) {
    const QColor green(0x28, 0xCD, 0x41);
    const QImage filled = Symbols::pixmap("checkmark.circle.fill", green, 24).toImage();
    const QImage outline = Symbols::pixmap("checkmark.circle", green, 24).toImage();
    // Inside the circle, away from the check mark: filled in one, empty in the other.
    EXPECT_EQ(filled.pixelColor(12, 6).alpha(), 255);
    EXPECT_EQ(outline.pixelColor(12, 6).alpha(), 0);
    // On the check mark's corner: cut out of the filled form, drawn in the outline form.
    EXPECT_EQ(filled.pixelColor(10, 14).alpha(), 0);
    EXPECT_GT(outline.pixelColor(10, 14).alpha(), 200);
}

// The review tree's "changed since you viewed it" mark is the file page's circling arrows inside a
// filled circle, not an exclamation mark.
TEST(SymbolsTest, TheChangedSinceViewedMarkIsCirclingArrows) {
    const QColor orange(0xFF, 0x95, 0x00);
    const QImage mark =
        Symbols::pixmap("arrow.triangle.2.circlepath.circle.fill", orange, 48).toImage();
    const QImage exclamation = Symbols::pixmap("exclamationmark.circle", orange, 48).toImage();
    // The middle, where an exclamation mark's stroke runs, is filled: the arrows circle it.
    EXPECT_EQ(mark.pixelColor(24, 19).alpha(), 255);
    EXPECT_EQ(mark.pixelColor(24, 24).alpha(), 255);
    // The arrows' arcs on the left and the right are cut out.
    EXPECT_EQ(mark.pixelColor(14, 24).alpha(), 0);
    EXPECT_EQ(mark.pixelColor(34, 24).alpha(), 0);
    EXPECT_NE(mark, exclamation);
}

TEST(SymbolsTest, AnUnknownNameDrawsNothing) {
    EXPECT_FALSE(Symbols::contains("no.such.symbol"));
    EXPECT_TRUE(Symbols::pixmap("no.such.symbol", Qt::red, 16).isNull());
    EXPECT_TRUE(Symbols::icon("no.such.symbol", Qt::red).isNull());
}
