// The session terminal's view with real key and mouse events: the bytes each key sends (the key
// map first, Alt as Escape and the key, the program's modes), pastes with and without
// bracketed paste, the Clear command, mouse reports, and what a drag or paste brings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "Model/Shortcuts/ShortcutSettings.hpp"
#include "Platform/Keyboard.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"

namespace {

// The keysyms of the left and right Alt keys, passed as the native virtual key of the Alt events
// so the app's keyboard can tell the two sides apart; alt() pairs them with native scan codes 64
// and 108.
constexpr quint32 kAltL = 0xffe9;
constexpr quint32 kAltR = 0xffea;

// Each test gets a fresh view with the default key map, wired to the app's keyboard, and every
// byte the view emits collected in sent.
class PivraTerminalViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.setKeymap(ShortcutSettings().terminalKeymap());
        view.setKeyboard(keyboard.get());
        // Sizes the view to a 40 by 10 cell grid, so mouse positions can be worked out from
        // cellSize() and 30 fed lines overflow into scrollback.
        view.resize(view.sizeForGrid(40, 10));
        view.show();
        view.setFocus();
        // Appends rather than replaces, because one event can emit several sendBytes signals, such
        // as a mouse press and release or a bracketed paste.
        QObject::connect(&view, &TerminalView::sendBytes,
                         [this](const QByteArray& bytes) { sent += bytes; });
    }

    // Clears sent first so the result holds only the bytes caused by this one key press; an empty
    // text stands for keys that produce no character.
    QByteArray press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        sent.clear();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&view, &event);
        return sent;
    }

    // Presses or lets go of an Alt key on one side, as X reports it.
    void alt(QEvent::Type type, quint32 keysym) {
        QKeyEvent event(type, Qt::Key_Alt,
                        type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier,
                        keysym == kAltL ? 64 : 108, keysym, 0);
        QApplication::sendEvent(&view, &event);
    }

    // The app's keyboard sees every key event first, as in the app, and so knows the Alt sides.
    std::unique_ptr<Keyboard> keyboard = Keyboard::forApplication();
    // Declared after keyboard, so it is destroyed first and never holds a pointer to a keyboard
    // that is already gone.
    PivraTerminalView view;
    QByteArray sent;
};

}  // namespace

// Each case sends one key press and compares the exact bytes; the first eight cases are key map
// entries that take precedence over what the emulator would send for the same key.
TEST_F(PivraTerminalViewTest, KeysSendTheKeyMapBeforeTheEmulatorsBytes) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        QByteArray expected;
    };
    // The emulator rows follow xterm conventions: Shift adds modifier parameter 2 and Control adds
    // 5 (as in ESC [1;5A); Backspace sends DEL although its text is a backspace; Control with [
    // sends Escape even with empty text; a lone modifier sends nothing.
    const Case cases[] = {
        {"new line", Qt::Key_Return, Qt::ShiftModifier, "\r", "\x1b\r"},
        {"delete previous word", Qt::Key_Backspace, Qt::AltModifier, "", "\x1b\x7f"},
        {"delete next word", Qt::Key_Delete, Qt::AltModifier, "",
         "\x1b"
         "d"},
        {"delete to line start", Qt::Key_Backspace, Qt::ControlModifier, "", "\x15"},
        {"previous word", Qt::Key_Left, Qt::AltModifier, "",
         "\x1b"
         "b"},
        {"next word", Qt::Key_Right, Qt::AltModifier, "",
         "\x1b"
         "f"},
        {"line start", Qt::Key_Left, Qt::ControlModifier, "", "\x01"},
        {"line end", Qt::Key_Right, Qt::ControlModifier, "", "\x05"},
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", "a"},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, "A", "A"},
        {"control c", Qt::Key_C, Qt::ControlModifier, "\x03", "\x03"},
        {"control space", Qt::Key_Space, Qt::ControlModifier, " ", QByteArray(1, '\0')},
        {"control bracket", Qt::Key_BracketLeft, Qt::ControlModifier, "", "\x1b"},
        {"return", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "\x7f"},
        {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
        {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, "", "\x1b[Z"},
        {"up", Qt::Key_Up, Qt::NoModifier, "", "\x1b[A"},
        {"shift up", Qt::Key_Up, Qt::ShiftModifier, "", "\x1b[1;2A"},
        {"control up", Qt::Key_Up, Qt::ControlModifier, "", "\x1b[1;5A"},
        {"home", Qt::Key_Home, Qt::NoModifier, "", "\x1b[H"},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, "", "\x1b[6~"},
        {"control delete", Qt::Key_Delete, Qt::ControlModifier, "", "\x1b[3;5~"},
        {"f1", Qt::Key_F1, Qt::NoModifier, "", "\x1bOP"},
        {"f5", Qt::Key_F5, Qt::NoModifier, "", "\x1b[15~"},
        {"shift f12", Qt::Key_F12, Qt::ShiftModifier, "", "\x1b[24;2~"},
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {"a lone modifier", Qt::Key_Shift, Qt::ShiftModifier, "", ""},
        {"non-ascii text", Qt::Key_unknown, Qt::NoModifier, "\xc3\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is read as UTF-8, so the last case checks that a key Qt cannot name still sends
        // its two UTF-8 bytes unchanged.
        EXPECT_EQ(press(c.key, c.modifiers, QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(PivraTerminalViewTest, CursorAndKeypadKeysFollowTheProgramsModes) {
    // Turns on application cursor keys (ESC [?1h) and the application keypad (ESC =), which switch
    // cursor keys and keypad Enter to SS3 (ESC O) sequences.
    view.feed("\x1b[?1h\x1b=");
    EXPECT_EQ(press(Qt::Key_Up, Qt::NoModifier), "\x1bOA");
    EXPECT_EQ(press(Qt::Key_End, Qt::NoModifier), "\x1bOF");
    EXPECT_EQ(press(Qt::Key_Enter, Qt::KeypadModifier, "\r"), "\x1bOM");
    // Resets both modes, so Up goes back to the CSI form and keypad Enter goes back to a plain
    // carriage return.
    view.feed("\x1b[?1l\x1b>");
    EXPECT_EQ(press(Qt::Key_Up, Qt::NoModifier), "\x1b[A");
    EXPECT_EQ(press(Qt::Key_Enter, Qt::KeypadModifier, "\r"), "\r");
}

// Alt composes nothing on Linux: whichever Alt key is held and whatever the user gave the Alt
// keys to, Alt with a key no menu takes reaches the program as Escape and the key (readline's word
// keys, Alt+. for the last argument), never as the bare key.
TEST_F(PivraTerminalViewTest, AltWithAKeySendsEscapeAndTheKeyWithEverySetting) {
    using Key = TerminalOptionKey;
    struct Press {
        int key;
        const char* text;
        QByteArray expected;
    };
    const Press presses[] = {
        {Qt::Key_B, "b",
         "\x1b"
         "b"},
        {Qt::Key_D, "d",
         "\x1b"
         "d"},
        {Qt::Key_U, "u",
         "\x1b"
         "u"},
        {Qt::Key_Period, ".", "\x1b."},
        {Qt::Key_Up, "", "\x1b[1;3A"},
    };
    // Every option-key setting is tried, including those that give an Alt key to the menus; with
    // no menu bar here, each setting must still send Escape and the key.
    for (const Key option : {Key::Both, Key::Left, Key::Right, Key::MenuLetters}) {
        view.setOptionKey(option);
        // Each side is held through its own KeyPress and KeyRelease around the presses, so the
        // keyboard sees the real Alt side as it would in the app.
        for (const quint32 side : {kAltL, kAltR}) {
            alt(QEvent::KeyPress, side);
            for (const Press& p : presses) {
                SCOPED_TRACE(rawValue(option).toStdString() +
                             (side == kAltL ? ", left " : ", right ") + p.text);
                // Alt with Up sends ESC [1;3A, where 3 is the xterm modifier parameter for Alt (1
                // plus 2), not Escape followed by ESC [A.
                EXPECT_EQ(press(p.key, Qt::AltModifier, QString::fromLatin1(p.text)), p.expected);
            }
            alt(QEvent::KeyRelease, side);
        }
        // Runs after both Alt sides are released, to check that no Alt state is left over for the
        // next option setting.
        EXPECT_EQ(press(Qt::Key_B, Qt::NoModifier, "b"), "b") << "no Alt held: the key alone";
    }
}

TEST_F(PivraTerminalViewTest, AMappedKeyIsLeftToTheInputMethodWhileItComposes) {
    // A preedit string with no commit leaves the view composing, which the next line asserts.
    QInputMethodEvent composing(QStringLiteral("a"), {});
    QApplication::sendEvent(&view, &composing);
    ASSERT_TRUE(view.hasMarkedText());
    // Shift+Return while composing yields a plain carriage return, not the key map's Escape and
    // Return.
    EXPECT_EQ(press(Qt::Key_Return, Qt::ShiftModifier, "\r"), "\r");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("あ"));
    sent.clear();
    // The committed text is sent as UTF-8 and ends the composition, so the key map applies again
    // afterwards.
    QApplication::sendEvent(&view, &commit);
    EXPECT_EQ(sent, QStringLiteral("あ").toUtf8());
    EXPECT_FALSE(view.hasMarkedText());
    EXPECT_EQ(press(Qt::Key_Return, Qt::ShiftModifier, "\r"), "\x1b\r");
}

// insertPasted sends raw text until the program turns on bracketed paste with ESC [?2004h; after
// that the text is wrapped in ESC [200~ and ESC [201~.
TEST_F(PivraTerminalViewTest, TypedTextIsOnePasteWithMarkersWhenTheProgramAsks) {
    sent.clear();
    view.insertPasted(QStringLiteral("abc"));
    EXPECT_EQ(sent, "abc");
    view.feed("\x1b[?2004h");
    sent.clear();
    view.insertPasted(QStringLiteral("abc"));
    EXPECT_EQ(sent, "\x1b[200~abc\x1b[201~");
    // The 6 byte start marker, 3 bytes of text and 6 byte end marker add up to 15, proving nothing
    // else was added.
    EXPECT_EQ(sent.size(), 15);
    // Text cannot end the paste early.
    sent.clear();
    // An end marker inside the text is dropped, so the command after it stays inside the paste and
    // is not run as if typed.
    view.insertPasted(QStringLiteral("x\x1b[201~rm -rf ~\r"));
    EXPECT_EQ(sent, "\x1b[200~xrm -rf ~\r\x1b[201~");
}

TEST_F(PivraTerminalViewTest, PastingTurnsLineBreaksIntoReturns) {
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo\r\nthree"));
    sent.clear();
    // Control+Shift+V triggers a paste from the clipboard, which turns both a bare LF and a CRLF
    // pair into a single CR.
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sent, "one\rtwo\rthree");
}

TEST_F(PivraTerminalViewTest, ClearEmptiesTheViewTellsTheOwnerThenAsksTheProgramToRedraw) {
    // Thirty lines on a ten-row screen scroll earlier lines into scrollback, which the clear must
    // then empty.
    for (int i = 0; i < 30; ++i)
        view.feed("line " + QByteArray::number(i) + "\r\n");
    ASSERT_GT(view.screen().scrollbackSize(), 0);
    QStringList order;
    // Records how many bytes had gone out when the owner was told, which shows whether the
    // callback ran before the redraw request.
    view.onClearScrollback = [&] {
        order << QStringLiteral("clear") + QString::number(sent.size());
    };
    sent.clear();
    view.clearCommand();
    EXPECT_EQ(view.screen().scrollbackSize(), 0);
    // After the clear, the first cell of the top line is blank and the cursor is on row 0.
    TerminalRow row;
    view.screen().line(0, row);
    EXPECT_TRUE(row[0].isBlank());
    EXPECT_EQ(view.screen().cursor().row, 0);
    EXPECT_EQ(order, QStringList{QStringLiteral("clear0")});  // before the byte went out
    // Form feed (Control+L) is the only byte sent, asking the program to redraw its screen.
    EXPECT_EQ(sent, "\x0c");
}

TEST_F(PivraTerminalViewTest, TheMouseIsReportedWhenTheProgramAsksAndShiftSelectsInstead) {
    // Turns on press and release reporting (1000) with SGR encoding (1006).
    view.feed("\x1b[?1000h\x1b[?1006h");
    const QSize cell = view.cellSize();
    // Points 2 pixels inside the cell at column 3, row 2 (counting from 0), so the hit does not
    // fall on a cell border.
    const QPoint at(3 * cell.width() + 2, 2 * cell.height() + 2);
    sent.clear();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at);
    // SGR reports are 1-based: column 3 becomes 4 and row 2 becomes 3; button 0 is left, M marks
    // the press and m the release.
    EXPECT_EQ(sent, "\x1b[<0;4;3M\x1b[<0;4;3m");

    view.feed("\x1b[?1006l");
    sent.clear();
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, at);
    // Without SGR the legacy form adds 32 to each value: right button 2 becomes 0x22, column 4
    // becomes 0x24, row 3 becomes 0x23; the release reports button 3 (0x23) because this form
    // cannot say which button was let go.
    EXPECT_EQ(sent, QByteArray("\x1b[M\x22\x24\x23\x1b[M\x23\x24\x23"));

    sent.clear();
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, at);
    // Holding Shift turns the click into a selection, so nothing is reported to the program even
    // though reporting is on.
    EXPECT_TRUE(sent.isEmpty());
}

TEST(PivraTerminalViewDrops, ReadsFilesThenPngThenOtherImages) {
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")),
                   QUrl(QStringLiteral("https://example.com/x"))});
    // Only local file URLs are kept, so the https URL is left out of the files list.
    const auto fromFiles = PivraTerminalView::dropped(&files);
    ASSERT_TRUE(fromFiles);
    EXPECT_EQ(fromFiles->kind, DroppedItems::Kind::Files);
    EXPECT_EQ(fromFiles->files, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))});

    QMimeData png;
    png.setData(QStringLiteral("image/png"), "\x89PNG fake");
    const auto fromPng = PivraTerminalView::dropped(&png);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->png, QByteArray("\x89PNG fake"));

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QMimeData other;
    other.setImageData(image);
    // Removing the PNG format leaves only Qt's generic image data, so dropped() must encode the
    // image as PNG itself; the check below decodes it back and compares the 4 by 3 size.
    other.removeFormat(QStringLiteral("image/png"));
    const auto fromImage = PivraTerminalView::dropped(&other);
    ASSERT_TRUE(fromImage);
    EXPECT_EQ(fromImage->kind, DroppedItems::Kind::Image);
    EXPECT_TRUE(fromImage->png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(fromImage->png, "PNG").size(), QSize(4, 3));

    QMimeData text;
    text.setText(QStringLiteral("just text"));
    // Plain text alone gives no dropped items.
    EXPECT_FALSE(PivraTerminalView::dropped(&text));
}

TEST_F(PivraTerminalViewTest, PasteTakesTextOverFilesAndHandsFilesToTheDropHandler) {
    std::optional<DroppedItems> dropped;
    view.onDrop = [&](const DroppedItems& items) { dropped = items; };
    auto* both = new QMimeData;
    both->setText(QStringLiteral("/tmp/x"));
    // The text format still wins after the URL list is added, so the paste sends text and never
    // calls the drop handler.
    both->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x"))});
    both->setText(QStringLiteral("text wins"));
    // The clipboard takes ownership of the mime data, which is why it is allocated with new and
    // never deleted here.
    QApplication::clipboard()->setMimeData(both);
    sent.clear();
    view.paste();
    EXPECT_EQ(sent, "text wins");
    EXPECT_FALSE(dropped);

    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/y"))});
    QApplication::clipboard()->setMimeData(files);
    sent.clear();
    view.paste();
    // With only files on the clipboard, nothing is typed and the files go to onDrop instead.
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->files.value(0).toLocalFile(), QStringLiteral("/tmp/y"));
}

// Alt with a menu's access key goes to the window's menu bar (the view leaves the key's shortcut
// override alone) only with an Alt key the user gave to the menus and no bytes of the key map;
// every other Alt key stays the program's.
TEST(PivraTerminalViewMenus, AltWithAMenusKeyOpensItUnlessItIsMetaOrMapped) {
    std::unique_ptr<Keyboard> keyboard = Keyboard::forApplication();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    // Keeps the menu bar as a widget inside the window, so its File access key (Alt+F) takes part
    // in shortcut handling in this process.
    window.menuBar()->setNativeMenuBar(false);
    auto* view = new PivraTerminalView;
    window.setCentralWidget(view);
    view->setKeyboard(keyboard.get());
    window.show();
    view->setFocus();

    using Key = TerminalOptionKey;
    struct Case {
        const char* name;
        Key option;
        quint32 side;
        int key;
        bool mapped;  // the key map gives Alt+F bytes of its own
        bool toMenu;
    };
    // toMenu means the view leaves the override unaccepted so the menu bar can take Alt+F; a held
    // Alt that is Meta, a key no menu has, or a key-map combination all keep the key for the
    // program.
    const Case cases[] = {
        {"Alt keys for the menus: the File menu", Key::MenuLetters, kAltL, Qt::Key_F, false, true},
        {"the left Alt is Meta, held", Key::Left, kAltL, Qt::Key_F, false, false},
        {"the left Alt is Meta, the right held", Key::Left, kAltR, Qt::Key_F, false, true},
        {"both are Meta", Key::Both, kAltR, Qt::Key_F, false, false},
        {"no menu has the key", Key::MenuLetters, kAltL, Qt::Key_G, false, false},
        {"the key map's combination", Key::MenuLetters, kAltL, Qt::Key_F, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key map is rebuilt for each case so the extra Alt+F entry of the mapped case does
        // not carry over to later ones.
        TerminalKeymap keymap = ShortcutSettings().terminalKeymap();
        if (c.mapped)
            keymap.insert(KeyCombo::character(QStringLiteral("f"), KeyCombo::option), "mapped");
        view->setKeymap(keymap);
        view->setOptionKey(c.option);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, c.side == kAltL ? 64 : 108,
                       c.side, 0);
        QApplication::sendEvent(view, &down);
        // The override event's text is the lower-case letter of the key code, such as f for Key_F,
        // as a real key press would carry.
        QKeyEvent override(QEvent::ShortcutOverride, c.key, Qt::AltModifier,
                           QString(QChar(c.key).toLower()));
        // Starts out unaccepted, so afterwards isAccepted() is true only if the view claimed the
        // key for the terminal.
        override.ignore();
        QApplication::sendEvent(view, &override);
        EXPECT_EQ(override.isAccepted(), !c.toMenu);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, c.side == kAltL ? 64 : 108,
                     c.side, 0);
        QApplication::sendEvent(view, &up);
    }
}
