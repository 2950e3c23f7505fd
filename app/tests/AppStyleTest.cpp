// The app's looks in both appearances: the borders of fields and checkboxes stand out from the
// window, and the main window's symbols follow the appearance when it changes after they were
// made (a dark desktop's answer comes after the window is built).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "AppModelTestSupport.hpp"
#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
#include "Views/Components/SymbolImage.hpp"
#include "Views/Window/ContentView.hpp"

using namespace apptest;

namespace {

// The strongest contrast to the window colour along the widget's left edge, where its border
// (a field's frame, a checkbox's box) is drawn.
double edgeContrast(QWidget& widget, const QColor& window) {
    const QImage image = widget.grab().toImage();
    double best = 1;
    for (int x = 0; x < 6 && x < image.width(); ++x)
        for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
            best = std::max(best, contrast(image.pixelColor(x, y), window));
    return best;
}

// The average colour of the drawn parts of a symbol.
QColor inkOf(const QImage& image) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            r += c.redF(), g += c.greenF(), b += c.blueF(), ++n;
        }
    return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

class AppStyleTest : public ::testing::Test {
  protected:
    void TearDown() override { Theme::applyToApplication(false); }
};

}  // namespace

TEST_F(AppStyleTest, FieldAndCheckboxBordersStandOutFromTheWindowInBothAppearances) {
    for (const bool dark : {false, true}) {
        Theme::applyToApplication(dark);
        const QPalette palette = Theme::windowPalette(dark);
        EXPECT_GE(contrast(Theme::controlBorder(dark), palette.color(QPalette::Base)), 3.0);
        EXPECT_GE(contrast(Theme::focusRing(dark), palette.color(QPalette::Window)), 3.0);
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* checkbox = new QCheckBox(QStringLiteral("Option"), &window);
        auto* radio = new QRadioButton(QStringLiteral("Choice"), &window);
        auto* spin = new QSpinBox(&window);
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        const std::pair<const char*, QWidget*> controls[] = {{"field", field},
                                                             {"checkbox", checkbox},
                                                             {"radio button", radio},
                                                             {"spin box", spin},
                                                             {"editable combo box", combo}};
        int y = 0;
        for (const auto& [name, control] : controls) {
            control->move(10, y += 40);
            control->resize(control->sizeHint().expandedTo(QSize(120, 0)));
        }
        window.resize(200, 260);
        window.show();
        for (const auto& [name, control] : controls)
            EXPECT_GE(edgeContrast(*control, palette.color(QPalette::Window)), 3.0)
                << name << (dark ? " in dark" : " in light");
    }
}

TEST_F(AppStyleTest, TheWindowsSymbolsFollowTheAppearanceMadeAfterThem) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    Theme::applyToApplication(false);
    ContentView content(model, nullptr);
    content.resize(1100, 700);
    content.show();

    // The button of that name with a symbol (the welcome view has a plain "Add Server…" too).
    const auto button = [&](const QString& name) -> QAbstractButton* {
        for (QAbstractButton* b : content.findChildren<QAbstractButton*>())
            if (b->accessibleName() == name && !b->icon().isNull())
                return b;
        return nullptr;
    };
    const std::pair<const char*, std::function<QImage()>> symbols[] = {
        {"New Session (toolbar)",
         [&] { return content.newSessionAction()->icon().pixmap(24, 24).toImage(); }},
        {"Add Server…",
         [&] { return button(QStringLiteral("Add Server…"))->icon().pixmap(24, 24).toImage(); }},
        {"New Project",
         [&] { return button(QStringLiteral("New Project"))->icon().pixmap(24, 24).toImage(); }},
        {"Select a session",
         [&] {
             const QList<SymbolImage*> labels = content.findChildren<SymbolImage*>();
             return labels.isEmpty() ? QImage() : labels.first()->pixmap().toImage();
         }},
    };
    for (const bool dark : {true, false}) {
        Theme::applyToApplication(dark);
        QApplication::processEvents();
        for (const auto& [name, draw] : symbols) {
            const QColor ink = inkOf(draw());
            ASSERT_TRUE(ink.isValid()) << name;
            const QColor window = Theme::windowPalette(dark).color(QPalette::Window);
            // Light on dark, dark on light, and well apart.
            EXPECT_EQ(luminance(ink) > luminance(window), dark) << name;
            EXPECT_GE(contrast(ink, window), 2.5) << name << (dark ? " in dark" : " in light");
        }
    }
}
