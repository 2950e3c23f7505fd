// The Keyboard settings over a real settings store in a private folder, driven with real key
// events: what a recording takes, refuses, ignores and cancels; a combination taken from another
// command or custom shortcut with its notice; turning off and back to the default; the custom
// shortcuts kept keystroke by keystroke; restoring the defaults after the question; keys that
// reach no menu command while a field records; and a menu command's own keys, which move only
// once the user says so.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include "Model/Shortcuts/MenuKeys.hpp"
#include "SettingsTestSupport.hpp"
#include "Views/Settings/KeyboardSettingsPane.hpp"
#include "Views/Settings/ShortcutField.hpp"

using namespace settingstest;

namespace {

constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class KeyboardSettingsPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model = &h.build();
        pane = std::make_unique<KeyboardSettingsPane>(model->settings(), nullptr);
        pane->resize(700, 600);
        pane->show();
    }

    ShortcutField* field(ShortcutCommand command) { return pane->field(command); }
    QPushButton* button(ShortcutField* field) { return field->findChild<QPushButton*>(); }
    // The field's button with this help text (its name says which command it acts on).
    static QToolButton* helped(ShortcutField* field, const QString& help) {
        for (auto* button : field->findChildren<QToolButton*>())
            if (button->toolTip() == help)
                return button;
        return nullptr;
    }
    bool offers(ShortcutField* field, const QString& help) {
        auto* button = helped(field, help);
        return button && button->isVisibleTo(pane.get());
    }
    // A key pressed while anything of the pane has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(pane.get(), key, modifiers);
    }
    void record(ShortcutField* field, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        button(field)->click();
        ASSERT_TRUE(field->isRecording());
        press(key, modifiers);
        EXPECT_FALSE(field->isRecording());
    }
    QString notice() {
        auto* label = named<QLabel>(pane.get(), "Shortcut notice");
        return label->isVisibleTo(pane.get()) ? label->text() : QString();
    }
    // The shortcuts as stored in the defaults file.
    ShortcutSettings stored() {
        DefaultsStore reread(h.base.defaults->filePath());
        return ShortcutSettings::fromJson(reread.dataValue("shortcuts").value_or(QByteArray()))
            .value_or(ShortcutSettings());
    }

    SettingsHarness h;
    AppModel* model = nullptr;
    std::unique_ptr<KeyboardSettingsPane> pane;
};

}  // namespace

TEST_F(KeyboardSettingsPaneTest, ARecordingTakesOnlyKeysWithAModifierAndEscapeCancelsIt) {
    ShortcutField* newSession = field(ShortcutCommand::newSession);
    EXPECT_EQ(newSession->label(), "Ctrl+Shift+N");
    EXPECT_TRUE(offers(newSession, "Turn this shortcut off"));
    EXPECT_FALSE(offers(newSession, "Use the default keys"));

    button(newSession)->click();
    EXPECT_EQ(newSession->label(), "Press keys…");
    EXPECT_FALSE(offers(newSession, "Turn this shortcut off"));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* label;
    };
    const Case refused[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, "Add Ctrl, Super or Alt"},
        {"shift and a letter", Qt::Key_A, Qt::ShiftModifier, "Add Ctrl, Super or Alt"},
        {"a modifier alone", Qt::Key_Shift, Qt::ShiftModifier, "Add Ctrl, Super or Alt"},
        {"return", Qt::Key_Return, Qt::NoModifier, "Add a modifier key"},
        {"an arrow", Qt::Key_Left, Qt::NoModifier, "Add a modifier key"},
        {"space", Qt::Key_Space, Qt::NoModifier, "Add a modifier key"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        press(c.key, c.modifiers);
        EXPECT_TRUE(newSession->isRecording());
        EXPECT_EQ(newSession->label(), c.label);
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(newSession->isRecording());
    EXPECT_EQ(newSession->label(), "Ctrl+Shift+N");
    EXPECT_TRUE(model->settings().shortcuts().overrides.empty());

    const Case accepted[] = {
        {"shift and return", Qt::Key_Return, Qt::ShiftModifier, "Shift+Return"},
        {"super and a letter", Qt::Key_J, Qt::MetaModifier, "Meta+J"},
        {"alt and escape", Qt::Key_Escape, Qt::AltModifier, "Alt+Esc"},
        {"shift and escape", Qt::Key_Escape, Qt::ShiftModifier, "Shift+Esc"},
    };
    ShortcutField* find = field(ShortcutCommand::find);
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.name);
        record(find, c.key, c.modifiers);
        EXPECT_EQ(find->label(), c.label);
        EXPECT_TRUE(offers(find, "Use the default keys"));
    }
    EXPECT_EQ(stored().combo(ShortcutCommand::find),
              KeyCombo::special(KeyCombo::SpecialKey::escape, KeyCombo::shift));

    // A field that leaves the screen (another tab) stops recording and takes no more keys.
    button(find)->click();
    pane->hide();
    EXPECT_FALSE(find->isRecording());
    press(Qt::Key_K, kCtrlShift);
    EXPECT_EQ(find->label(), "Shift+Esc");
}

TEST_F(KeyboardSettingsPaneTest, ACombinationTakenFromAnotherOwnerSaysFromWhom) {
    ShortcutField* newSession = field(ShortcutCommand::newSession);
    ShortcutField* close = field(ShortcutCommand::removeSession);
    record(newSession, Qt::Key_W, kCtrlShift);
    EXPECT_EQ(newSession->label(), "Ctrl+Shift+W");
    EXPECT_EQ(close->label(), "None");
    EXPECT_TRUE(offers(close, "Use the default keys"));
    EXPECT_FALSE(offers(close, "Turn this shortcut off"));
    EXPECT_EQ(notice(), "Ctrl+Shift+W was taken from Close Session.");

    // Its own combination again: no notice, nothing changes.
    const ShortcutSettings before = model->settings().shortcuts();
    record(newSession, Qt::Key_W, kCtrlShift);
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(model->settings().shortcuts(), before);

    // Back to its own default: the override goes.
    record(newSession, Qt::Key_N, kCtrlShift);
    EXPECT_FALSE(model->settings().shortcuts().overrides.contains(ShortcutCommand::newSession));
    EXPECT_FALSE(offers(newSession, "Use the default keys"));

    // A custom shortcut takes a command's default; an unnamed one is named in the notice.
    named<QPushButton>(pane.get(), "Add Shortcut")->click();
    ShortcutField* custom = pane->customField(0);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->label(), "None");
    EXPECT_FALSE(offers(custom, "Use the default keys"));
    record(custom, Qt::Key_N, kCtrlShift);
    EXPECT_EQ(notice(), "Ctrl+Shift+N was taken from New Session….");
    EXPECT_EQ(newSession->label(), "None");
    record(field(ShortcutCommand::find), Qt::Key_N, kCtrlShift);
    EXPECT_EQ(notice(), "Ctrl+Shift+N was taken from Custom shortcut.");
    EXPECT_EQ(custom->label(), "None");
    EXPECT_FALSE(offers(custom, "Turn this shortcut off"));

    // "Use Default" does not take the default back from its new owner.
    helped(newSession, "Use the default keys")->click();
    EXPECT_EQ(newSession->label(), "Ctrl+Shift+N");
    EXPECT_EQ(field(ShortcutCommand::find)->label(), "Ctrl+Shift+N");
    helped(newSession, "Turn this shortcut off")->click();
    EXPECT_EQ(notice(), "") << "turning off clears the notice";
    EXPECT_EQ(stored().overrides.at(ShortcutCommand::newSession), std::nullopt);
}

// A screen reader hears each field's command with its keys, and each button beside it names the
// command it acts on: no two rows read the same.
TEST_F(KeyboardSettingsPaneTest, EachFieldReadsItsKeysAndItsButtonsNameTheirCommand) {
    record(field(ShortcutCommand::find), Qt::Key_K, kCtrlShift);
    QStringList names;
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        SCOPED_TRACE(command.title().toStdString());
        ShortcutField* shown = field(command);
        EXPECT_EQ(button(shown)->accessibleName(), command.title() + ": " + shown->label());
        for (const char* help : {"Turn this shortcut off", "Use the default keys"})
            if (QToolButton* other = helped(shown, help))
                names << other->accessibleName();
        EXPECT_EQ(helped(shown, "Turn this shortcut off")->accessibleName(),
                  "Turn off the shortcut for " + command.title());
    }
    EXPECT_EQ(button(field(ShortcutCommand::find))->accessibleName(), "Find…: Ctrl+Shift+K");
    EXPECT_EQ(helped(field(ShortcutCommand::find), "Use the default keys")->accessibleName(),
              "Use the default keys for Find…");
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size())
        << names.join(u'\n').toStdString();

    // A custom shortcut's field goes by the shortcut's name, once it has one.
    named<QPushButton>(pane.get(), "Add Shortcut")->click();
    ShortcutField* custom = pane->customField(0);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(button(custom)->accessibleName(), "Custom shortcut: None");
    QTest::keyClicks(named<QLineEdit>(pane.get(), "Name"), "Status");
    ASSERT_EQ(pane->customField(0), custom) << "the row stays while typing";
    record(custom, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(button(custom)->accessibleName(), "Status: " + custom->label());
    EXPECT_EQ(helped(custom, "Turn this shortcut off")->accessibleName(),
              "Turn off the shortcut for Status");
    button(custom)->click();
    EXPECT_EQ(button(custom)->accessibleName(), "Status: Press keys…");
    press(Qt::Key_Escape);
}

TEST_F(KeyboardSettingsPaneTest, CustomShortcutsAreKeptAsTypedAndSurviveRestoringTheDefaults) {
    named<QPushButton>(pane.get(), "Add Shortcut")->click();
    auto* name = named<QLineEdit>(pane.get(), "Name");
    auto* text = named<QLineEdit>(pane.get(), "Text to send");
    QTest::keyClicks(name, "Status");
    EXPECT_EQ(stored().custom.first().name, "Status");
    QTest::keyClicks(text, "git status\\r");
    EXPECT_EQ(stored().custom.first().text, "git status\\r");
    EXPECT_EQ(name, named<QLineEdit>(pane.get(), "Name")) << "the row stays while typing";
    record(pane->customField(0), Qt::Key_0, Qt::ControlModifier);
    record(field(ShortcutCommand::clearScrollback), Qt::Key_L, kCtrlShift);
    helped(field(ShortcutCommand::find), "Turn this shortcut off")->click();

    named<QPushButton>(pane.get(), "Restore Defaults…")->click();
    ASSERT_NE(pane->restoreQuestion(), nullptr);
    EXPECT_EQ(pane->restoreQuestion()->informativeText(), "Your own shortcuts stay.");
    pane->restoreQuestion()->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(stored().overrides.size(), 3u);

    named<QPushButton>(pane.get(), "Restore Defaults…")->click();
    named<QPushButton>(pane->restoreQuestion(), "Restore Defaults")->click();
    const ShortcutSettings after = stored();
    EXPECT_TRUE(after.overrides.empty());
    ASSERT_EQ(after.custom.size(), 1);
    EXPECT_EQ(after.custom.first().name, "Status");
    EXPECT_EQ(after.custom.first().combo, KeyCombo::character("0", KeyCombo::command))
        << "keeps the default combination it took";
    EXPECT_EQ(field(ShortcutCommand::find)->label(), "Ctrl+Shift+F");
    EXPECT_EQ(notice(), "");

    named<QToolButton>(pane.get(), "Delete Shortcut")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stored().custom.isEmpty());
    EXPECT_EQ(pane->customField(0), nullptr);
}

TEST_F(KeyboardSettingsPaneTest, WhileAFieldRecordsNoMenuCommandSeesTheKeys) {
    QWidget window;
    pane->setParent(&window);
    auto* close = new QAction(&window);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    window.addAction(close);
    int closes = 0;
    QObject::connect(close, &QAction::triggered, [&] { ++closes; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(pane.get(), Qt::Key_W, kCtrlShift);
    ASSERT_EQ(closes, 1) << "the command answers its keys";
    record(field(ShortcutCommand::newSession), Qt::Key_W, kCtrlShift);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(field(ShortcutCommand::newSession)->label(), "Ctrl+Shift+W");
    pane->setParent(nullptr);
}

// Tab walks the custom shortcuts' rows where they are drawn: after the commands and before "Add
// Shortcut", then "Restore Defaults…".
TEST_F(KeyboardSettingsPaneTest, TabReachesCustomRowsBeforeTheButtonsBelowThem) {
    auto* add = named<QPushButton>(pane.get(), "Add Shortcut");
    add->click();
    add->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* restore = named<QPushButton>(pane.get(), "Restore Defaults…");
    QList<QWidget*> rows;
    for (qsizetype i = 0; i < 2; ++i) {
        ASSERT_NE(pane->customField(i), nullptr);
        rows << pane->customField(i);
    }
    // The order in which Tab visits them, from the first command's field on.
    QList<QWidget*> visited;
    QWidget* start = field(ShortcutCommand::newline);
    for (QWidget* next = start->nextInFocusChain(); next != start && visited.size() < 500;
         next = next->nextInFocusChain()) {
        for (QWidget* wanted :
             {rows[0], rows[1], static_cast<QWidget*>(add), static_cast<QWidget*>(restore)}) {
            if ((next == wanted || wanted->isAncestorOf(next)) && !visited.contains(wanted))
                visited << wanted;
        }
    }
    EXPECT_EQ(visited, (QList<QWidget*>{rows[0], rows[1], add, restore}));
}

// A menu command's own keys (Quit's, Settings'), recorded for a shortcut: the pane asks first and
// names the command. Kept, nothing changes and the menu item keeps its keys; taken, the shortcut
// has them, the notice says from whom right under the keys recorded, and the menu item gives
// them up.
TEST_F(KeyboardSettingsPaneTest, AMenuCommandsOwnKeysMoveOnlyWhenTheUserSaysSo) {
    named<QPushButton>(pane.get(), "Add Shortcut")->click();
    // The keys the menu item carries.
    const auto menuKeys = [&](MenuKeys::Command command) {
        return MenuKeys::keySequence(command, model->settings().shortcuts());
    };
    struct Case {
        const char* name;
        MenuKeys::Command command;
        Qt::Key key;
        bool custom;  // recorded for the custom shortcut, else for Find
        bool take;
    };
    const Case cases[] = {
        {"Quit's keys kept", MenuKeys::Command::quit, Qt::Key_Q, true, false},
        {"Quit's keys taken", MenuKeys::Command::quit, Qt::Key_Q, true, true},
        {"Settings' keys kept", MenuKeys::Command::settings, Qt::Key_Comma, false, false},
        {"Settings' keys taken", MenuKeys::Command::settings, Qt::Key_Comma, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutField* recorder = c.custom ? pane->customField(0) : field(ShortcutCommand::find);
        ASSERT_NE(recorder, nullptr);
        const QString before = recorder->label();
        const KeyCombo keys = MenuKeys::combo(c.command);
        const QString command = MenuKeys::title(c.command);
        record(recorder, c.key, kCtrlShift);
        QMessageBox* question = pane->menuKeysQuestion();
        ASSERT_NE(question, nullptr) << "the keys are given without a word";
        EXPECT_TRUE(question->text().contains(keys.display()) && question->text().contains(command))
            << question->text().toStdString();
        EXPECT_EQ(recorder->label(), before) << "nothing moves before the answer";
        QAbstractButton* answer = nullptr;
        for (QAbstractButton* button : question->buttons())
            if (button->text() ==
                (c.take ? QStringLiteral("Take the Keys") : "Keep for " + command))
                answer = button;
        ASSERT_NE(answer, nullptr);
        answer->click();
        QCoreApplication::processEvents();
        if (!c.take) {
            EXPECT_EQ(recorder->label(), before);
            EXPECT_EQ(notice(), "");
            EXPECT_EQ(menuKeys(c.command), keys.keySequence());
            continue;
        }
        EXPECT_EQ(recorder->label(), keys.display());
        EXPECT_EQ(notice(), keys.display() + " was taken from " + command + ".");
        EXPECT_TRUE(menuKeys(c.command).isEmpty()) << "the menu item keeps the keys it gave up";
        // The notice sits right under the keys recorded, on screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        auto* label = named<QLabel>(pane.get(), "Shortcut notice");
        const QRect keysAt(recorder->mapTo(pane.get(), QPoint()), recorder->size());
        const QRect noticeAt(label->mapTo(pane.get(), QPoint()), label->size());
        EXPECT_GE(noticeAt.top(), keysAt.bottom());
        EXPECT_LT(noticeAt.top() - keysAt.bottom(), 24);
        EXPECT_TRUE(pane->rect().contains(noticeAt)) << "the notice is scrolled away";
        // Turned off again, the menu item has its keys back.
        helped(recorder, "Turn this shortcut off")->click();
        EXPECT_EQ(menuKeys(c.command), keys.keySequence());
    }
}
