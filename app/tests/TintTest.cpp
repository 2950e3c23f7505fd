// Colours given through `Tint` follow the appearance when it switches after the widgets were made,
// reach their contrast against the background they sit on, and reach labels inside buttons (which
// paint in the button's text colour).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
#include "Views/Components/Tint.hpp"

using namespace apptest;

namespace {

class TintTest : public ::testing::Test {
  protected:
    void TearDown() override { Theme::applyToApplication(false); }
};

// The colour a label's text is painted in.
QColor ink(const QLabel& label) {
    return label.palette().color(QPalette::Active, label.foregroundRole());
}

QColor background(const QLabel& label) {
    return label.palette().color(QPalette::Active, label.backgroundRole());
}

}  // namespace

TEST_F(TintTest, TintedTextFollowsALiveSwitchAndStaysReadable) {
    struct Case {
        const char* what;
        Tint::Rule rule;
        bool inButton;
    };
    const QList<Case> cases{
        {"secondary text", [](const QPalette& p) { return p.color(QPalette::PlaceholderText); },
         false},
        {"orange warning", [](const QPalette& p) { return Theme::orange(p); }, false},
        {"red error", [](const QPalette& p) { return Theme::red(p); }, false},
        {"link in a button", [](const QPalette& p) { return p.color(QPalette::Link); }, true},
        {"orange in a button", [](const QPalette& p) { return Theme::orange(p); }, true},
    };
    for (const bool startsDark : {false, true}) {
        Theme::applyToApplication(startsDark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (startsDark ? ", made dark" : ", made light"));
            QWidget window;
            QPushButton button(&window);
            auto* row = new QHBoxLayout(&button);
            auto* label = new QLabel(QStringLiteral("Text"), c.inButton ? &button : &window);
            if (c.inButton)
                row->addWidget(label);
            Tint::text(label, c.rule);
            for (const bool dark : {startsDark, !startsDark, startsDark}) {
                Theme::applyToApplication(dark);
                QApplication::processEvents();
                const QPalette theme = Theme::windowPalette(dark);
                const QColor expected = c.rule(theme);
                EXPECT_GE(contrast(ink(*label), background(*label)), 4.5)
                    << (dark ? "dark" : "light");
                // The named colour, where it reads as it is; otherwise moved toward the text.
                if (contrast(expected, background(*label)) >= 4.5) {
                    EXPECT_EQ(ink(*label), expected);
                }
                EXPECT_EQ(Theme::isDark(label->palette()), dark);
            }
        }
    }
}

TEST_F(TintTest, FollowRunsAgainOnEachSwitchButNotForItsOwnChanges) {
    Theme::applyToApplication(false);
    QWidget window;
    auto* label = new QLabel(&window);
    int runs = 0;
    Tint::follow(label, [&] {
        ++runs;
        // A change of its own palette inside must not run it again.
        Tint::role(label, QPalette::Window,
                   [](const QPalette& p) { return p.color(QPalette::Base); });
    });
    const int made = runs;
    EXPECT_GE(made, 1);
    Theme::applyToApplication(true);
    QApplication::processEvents();
    EXPECT_GT(runs, made);
    EXPECT_LT(runs, made + 4) << "no loop of palette changes";
    EXPECT_EQ(label->palette().color(QPalette::Window),
              Theme::windowPalette(true).color(QPalette::Base));
}

// A widget with a style sheet of its own (a flat, left-aligned button at the sidebar's foot) paints
// in the palette it was first shown in unless the app's style lets style sheets add to the palette:
// after a switch its text was the light appearance's on the dark window.
TEST_F(TintTest, WidgetsWithAStyleSheetFollowALiveSwitch) {
    struct Case {
        const char* what;
        const char* styleSheet;
        bool tinted;
    };
    const QList<Case> cases{
        {"tinted flat button", "QPushButton { text-align: left; border: none; }", true},
        {"plain flat button", "QPushButton { text-align: left; border: none; }", false},
        {"button whose sheet names no colour", "QPushButton { padding: 0px; }", false},
    };
    for (const bool startsDark : {false, true}) {
        Theme::applyToApplication(startsDark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (startsDark ? ", shown dark" : ", shown light"));
            QWidget window;
            auto* column = new QHBoxLayout(&window);
            auto* button = new QPushButton(QStringLiteral("Add Server"), &window);
            button->setFlat(true);
            button->setStyleSheet(QString::fromLatin1(c.styleSheet));
            column->addWidget(button);
            if (c.tinted)
                Tint::secondaryText(button);
            window.show();
            QApplication::processEvents();
            for (const bool dark : {startsDark, !startsDark, startsDark}) {
                Theme::applyToApplication(dark);
                QApplication::processEvents();
                const QColor ground = Theme::windowPalette(dark).color(QPalette::Window);
                // The strongest pixel of the text: the inside of its strokes.
                const QImage shot = button->grab().toImage();
                double strongest = 1;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        strongest = std::max(strongest, contrast(shot.pixelColor(x, y), ground));
                EXPECT_GE(strongest, 4.5) << (dark ? "dark" : "light");
                EXPECT_EQ(Theme::isDark(button->palette()), dark);
            }
        }
    }
}
