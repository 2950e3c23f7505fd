// What a screen reader hears of a label whose shown text the app reshapes: a long word given
// invisible marks to wrap at, a name shortened with an ellipsis. The reader hears the text itself,
// whole, and again after the text changes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

#include "Views/Assessments/ToneLabel.hpp"
#include "Views/Components/BreakableText.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

const QString kToken = QStringLiteral("docs/numbered/notes-of-the-lines-") +
                       QStringLiteral("a1b2c3d4e5f6").repeated(5) + QStringLiteral(".txt");

QString heard(QLabel* label) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

}  // namespace

// A label, and how a new text is shown in it.
struct Shown {
    QLabel* label;
    std::function<void(const QString&)> show;
};

TEST(LabelReadingTest, AReshapedLabelIsHeardAsItsWholeText) {
    const QString first = QStringLiteral("Added to ") + kToken;
    const QString second = QStringLiteral("Read ") + kToken + QStringLiteral(" again");
    const struct {
        const char* what;
        std::function<Shown(QWidget& window)> make;  // showing `first`
        bool marked;                                 // the words given marks, else shortened
    } cases[] = {
        {"a summary's line",
         [&](QWidget& window) {
             auto* label = new ToneLabel(first, ToneLabel::Tone::Primary, QFont(),
                                         ToneLabel::Selection::Selectable, &window);
             return Shown{label, [label](const QString& text) { setBreakableText(label, text); }};
         },
         true},
        {"a label of a server's check",
         [&](QWidget& window) {
             auto* label = new QLabel(&window);
             label->setWordWrap(true);
             setBreakableText(label, first);
             return Shown{label, [label](const QString& text) { setBreakableText(label, text); }};
         },
         true},
        {"a server's shortened name",
         [&](QWidget& window) {
             auto* text = new SymbolText(QStringLiteral("server.rack"), SymbolText::Tint::Primary,
                                         first, &window);
             text->setElided(Qt::ElideMiddle);
             return Shown{text->textLabel(),
                          [text](const QString& words) { text->setText(words); }};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        const Shown shown = c.make(window);
        column->addWidget(shown.label->parentWidget() == &window ? shown.label
                                                                 : shown.label->parentWidget());
        window.setFixedWidth(160);
        window.show();
        QApplication::processEvents();
        if (c.marked)
            EXPECT_TRUE(shown.label->text().contains(QChar(0x200B))) << "the word has marks";
        else
            EXPECT_TRUE(shown.label->text().contains(QStringLiteral("…"))) << "shortened";
        EXPECT_EQ(heard(shown.label), first);
        shown.show(second);
        QApplication::processEvents();
        EXPECT_EQ(heard(shown.label), second);
    }
}

// What the label shows without the marks is its text while it shows the marked one, and its own
// text once a text without them replaced it.
TEST(LabelReadingTest, TheUnbrokenTextFollowsWhatTheLabelShows) {
    QLabel label;
    setBreakableText(&label, kToken);
    ASSERT_NE(label.text(), kToken);
    EXPECT_EQ(unbrokenText(&label), kToken);
    label.setText(QStringLiteral("Short"));
    EXPECT_EQ(unbrokenText(&label), QStringLiteral("Short"));
}
