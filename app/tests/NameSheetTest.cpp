// The naming sheet as a user meets it: which texts can be confirmed, Return and Escape, the focus
// in the field when it opens, and the text handed back as typed.
#include "Views/Components/NameSheet.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Title, confirm button text and placeholder. The checks below read the first as the window title
// and the last as the field's placeholder.
const NameSheet::Texts kTexts{"Rename Session", "Rename", "app"};

// Each row is checked twice: once through the button's enabled state after setText, and once
// through the static canConfirm, so the two cannot drift apart. Text made only of spaces, tabs or
// line breaks counts as blank unless the sheet allows empty text.
TEST(NameSheet, EnablesConfirmOnlyForTextsItMayTake) {
    struct Row {
        const char* name;
        const char* text;
        bool allowsEmpty;
        bool enabled;
    };
    const Row rows[] = {
        {"empty text refused", "", false, false},
        {"spaces and tabs only refused", " \t  ", false, false},
        {"a name with surrounding spaces taken", "  fix  ", false, true},
        {"line breaks only are blank too: names are one line", "\n\r\n", false, false},
        {"empty text taken when allowed", "", true, true},
        {"spaces taken when allowed", "  ", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NameSheet sheet(kTexts, QString(), row.allowsEmpty);
        sheet.field()->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(sheet.confirmButton()->isEnabled(), row.enabled);
        EXPECT_EQ(NameSheet::canConfirm(QString::fromUtf8(row.text), row.allowsEmpty), row.enabled);
    }
}

TEST(NameSheet, ConfirmsOneLineTrimmedOfSpacesAndTabs) {
    // Inner spaces are kept: only the spaces and tabs at the ends go.
    EXPECT_EQ(NameSheet::confirmedName(" \t a b \t "), "a b");
    // Names are one line: a line break inside becomes a space, one at the ends goes.
    EXPECT_EQ(NameSheet::confirmedName("\nfirst\r\nsecond\n"), "first second");
    EXPECT_EQ(NameSheet::confirmedName("   "), "");
}

// Ctrl+A selects "old", so the typed text replaces it. The confirmed signal carries " new "
// untrimmed, leaving trimming to confirmedName. Focus is awaited for up to 10 seconds because
// activation reaches the window later.
TEST(NameSheet, ReturnConfirmsTheTextAsTypedWithTheFocusInTheField) {
    NameSheet sheet(kTexts, "old", false);
    QSignalSpy confirmed(&sheet, &NameSheet::confirmed);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.field()->hasFocus(); }, 10000));
    EXPECT_EQ(sheet.field()->placeholderText(), "app");
    EXPECT_EQ(sheet.field()->accessibleName(), "Name");
    EXPECT_EQ(sheet.windowTitle(), "Rename Session");

    QTest::keyClick(sheet.field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet.field(), " new ");
    QTest::keyClick(sheet.field(), Qt::Key_Return);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), " new ");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());
}

// The sheet opens on blank text, so Return leaves it open. Escape then rejects it, and confirmed
// is never emitted.
TEST(NameSheet, ReturnOnARefusedTextAndEscapeConfirmNothing) {
    NameSheet sheet(kTexts, "  ", false);
    QSignalSpy confirmed(&sheet, &NameSheet::confirmed);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::keyClick(sheet.field(), Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    QTest::keyClick(sheet.field(), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(confirmed.count(), 0);
}

}  // namespace
