// The Terminal settings over a real settings store in a private folder: the font list's rule for a
// family the catalog lacks, the size stepper's bounds, the scrollback field's parse and clamps,
// and the preview that follows every setting as a session terminal would draw it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "Design/Theme.hpp"
#include "SettingsTestSupport.hpp"
#include "Views/Settings/TerminalPreview.hpp"
#include "Views/Settings/TerminalSettingsPane.hpp"

using namespace settingstest;

// fontChoices offers the catalog unchanged when it holds the saved family, and otherwise puts the
// saved family first. The match is exact: "fira code" is prepended even though "Fira Code" is
// installed. An empty catalog offers the saved family alone.
TEST(TerminalSettingsFonts, TheSavedFamilyStaysSelectableWhenTheCatalogLacksIt) {
    const QStringList installed{"SF Mono", "DejaVu Sans Mono", "Fira Code"};
    struct Case {
        const char* name;
        QStringList families;
        QString current;
        QStringList offered;
    };
    const Case cases[] = {
        {"installed", installed, "Fira Code", installed},
        {"the system's font", installed, "SF Mono", installed},
        {"uninstalled", installed, "Iosevka", QStringList{"Iosevka"} + installed},
        {"case differs", installed, "fira code", QStringList{"fira code"} + installed},
        {"first scan not done", {}, "Fira Code", {"Fira Code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalSettingsPane::fontChoices(c.families, c.current), c.offered);
    }
}

namespace {

// Each test gets a fresh SettingsHarness, whose settings store lives in its own folder.
class TerminalSettingsPaneTest : public ::testing::Test {
  protected:
    // Types `text` into the scrollback field and presses Return.
    void commitScrollback(TerminalSettingsPane& pane, const QString& text) {
        auto* field = named<QLineEdit>(&pane, "Scrollback lines");
        field->setFocus();
        // Selecting everything first makes the typed text replace the field's value rather than
        // add to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        // Return ends the edit, and only then does the pane read the field and store a value.
        QTest::keyClick(field, Qt::Key_Return);
    }

    SettingsHarness h;
};

}  // namespace

TEST_F(TerminalSettingsPaneTest, ScrollbackIsReadWhenTheEditEndsAndKeptInItsRange) {
    AppModel& model = h.build();
    TerminalSettingsPane pane(model.settings(), model.fonts());
    pane.show();
    auto* field = named<QLineEdit>(&pane, "Scrollback lines");
    // The default of 10000 is shown without a group separator.
    EXPECT_EQ(field->text(), "10000") << "no thousands separator";

    struct Case {
        const char* typed;
        qint64 stored;
    };
    // The cases run in order and share state. The stored range is 1000 to 100000 (500 becomes
    // 1000, 250000 becomes 100000, -5 becomes 1000) and spaces are trimmed. "abc" and the empty
    // text leave 42000, the value the case before them stored.
    const Case cases[] = {{"500", 1000},  {"250000", 100000}, {" 42000 ", 42000},
                          {"abc", 42000}, {"", 42000},        {"-5", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        commitScrollback(pane, QString::fromUtf8(c.typed));
        EXPECT_EQ(model.settings().terminalScrollbackLines(), c.stored);
        EXPECT_EQ(h.defaults().integerValue("terminalScrollbackLines"), c.stored);
        // Whatever was typed, the field is rewritten with the number actually stored, for example
        // "abc" becomes "42000".
        EXPECT_EQ(field->text(), QString::number(c.stored)) << "shows the stored number again";
    }
    // Text is written without group separators in any locale, but the German group separator is
    // accepted when parsing: "12.000" reads as 12000.
    EXPECT_EQ(TerminalSettingsPane::linesText(100000, QLocale(QLocale::German)), "100000");
    EXPECT_EQ(TerminalSettingsPane::parseLines("12.000", QLocale(QLocale::German)), 12000);
}

TEST_F(TerminalSettingsPaneTest, EachControlWritesItsSettingAndThePreviewFollows) {
    // The family is saved before the model is built, so the pane starts from a family the font
    // catalog does not have.
    h.defaults().setString("terminalFontFamily", "No Such Family");
    AppModel& model = h.build();
    AppSettings& settings = model.settings();
    TerminalSettingsPane pane(settings, model.fonts());
    pane.show();
    TerminalPreview& preview = *pane.preview();

    auto* family = named<QComboBox>(&pane, "Font family");
    EXPECT_EQ(family->currentText(), "No Such Family");
    EXPECT_EQ(family->itemData(0).toString(), "No Such Family") << "first, selected";
    EXPECT_EQ(preview.renderer().font().family(), TerminalConfig::font("SF Mono", 13).family())
        << "an unknown family draws with the system's monospaced font";

    auto* size = named<QSpinBox>(&pane, "Font size");
    EXPECT_EQ(size->value(), 13);
    // A larger font size must give taller preview cells, which shows that the preview redraws from
    // the setting.
    const int rowHeight = preview.renderer().cellHeight();
    size->stepUp();
    EXPECT_EQ(h.defaults().realValue("terminalFontSize"), 14.0);
    EXPECT_GT(preview.renderer().cellHeight(), rowHeight);
    // A size of 30 set through the model shows 24 in the stepper, stepping up from there stays at
    // 24, and 3 becomes 10. The bounds are 10 to 24.
    settings.setTerminalFontSize(30);
    EXPECT_EQ(size->value(), 24);
    size->stepUp();
    EXPECT_EQ(settings.terminalFontSize(), 24.0);
    size->setValue(3);
    EXPECT_EQ(settings.terminalFontSize(), 10.0);

    auto* theme = named<QComboBox>(&pane, "Theme");
    theme->setCurrentIndex(theme->findText("Pivra Dark"));
    // setCurrentIndex does not emit activated in Qt, so the test emits it to act as the user's
    // choice. Without it nothing would be written.
    emit theme->activated(theme->currentIndex());
    EXPECT_EQ(h.defaults().stringValue("terminalTheme"), "dark");
    EXPECT_EQ(preview.renderer().palette(), Theme::darkTerminalPalette());

    auto* meta = named<QComboBox>(&pane, "Alt key");
    meta->setCurrentIndex(meta->findText("Right Alt sends Escape, left Alt opens menus"));
    emit meta->activated(meta->currentIndex());
    EXPECT_EQ(h.defaults().stringValue("terminalOptionKey"), "right");

    auto* cursor = named<QComboBox>(&pane, "Cursor style");
    cursor->setCurrentIndex(cursor->findText("Bar"));
    emit cursor->activated(cursor->currentIndex());
    EXPECT_EQ(h.defaults().stringValue("terminalCursorStyle"), "bar");
    EXPECT_EQ(preview.config().cursorShape(), TerminalCursorShape::Bar);
}
