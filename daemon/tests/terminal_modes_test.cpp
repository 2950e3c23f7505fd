// The input modes and the faint/conceal pen that the model tracks beside libvterm, checked
// against expectations and against what libvterm itself does with the same bytes.
#include <vterm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

using testing::fed;

// Builds InputModes in its field order, with focus, mouse tracking and mouse encoding off or
// default unless given.
InputModes modes(bool keypad, bool cursor_keys, bool paste, bool focus = false,
                 MouseTracking tracking = MouseTracking::Off,
                 MouseEncoding encoding = MouseEncoding::Default) {
    return {keypad, cursor_keys, paste, focus, tracking, encoding};
}

struct ModeCase {
    const char* name;
    std::string input;
    // An empty brace here means every mode is off.
    InputModes expected;
    // libvterm 0.1.4 applies only the first mode of CSI ? a;b h; the model applies all.
    bool libvterm_agrees = true;
};

const std::vector<ModeCase>& mode_cases() {
    // Built once on first call and shared by the three tests that walk the cases.
    static const std::vector<ModeCase> cases = {
        {"nothing set", "plain text", {}},
        {"ESC = sets the application keypad", "\x1b=", modes(true, false, false)},
        {"ESC > resets the application keypad", "\x1b=\x1b>", {}},
        {"?1h sets application cursor keys", "\x1b[?1h", modes(false, true, false)},
        {"?1l resets application cursor keys", "\x1b[?1h\x1b[?1l", {}},
        {"?2004h sets bracketed paste", "\x1b[?2004h", modes(false, false, true)},
        {"?2004l resets bracketed paste", "\x1b[?2004h\x1b[?2004l", {}},
        {"?1004h sets focus reporting", "\x1b[?1004h", modes(false, false, false, true)},
        {"?1000h tracks clicks", "\x1b[?1000h",
         modes(false, false, false, false, MouseTracking::Click)},
        {"?1002h tracks drags", "\x1b[?1002h",
         modes(false, false, false, false, MouseTracking::Drag)},
        {"?1003h tracks every move", "\x1b[?1003h",
         modes(false, false, false, false, MouseTracking::Move)},
        {"?1003l ends mouse tracking", "\x1b[?1003h\x1b[?1003l", {}},
        {"?1005h encodes the mouse in UTF-8", "\x1b[?1005h",
         modes(false, false, false, false, MouseTracking::Off, MouseEncoding::Utf8)},
        {"?1006h encodes the mouse as SGR", "\x1b[?1006h",
         modes(false, false, false, false, MouseTracking::Off, MouseEncoding::Sgr)},
        {"?1015h encodes the mouse as urxvt", "\x1b[?1015h",
         modes(false, false, false, false, MouseTracking::Off, MouseEncoding::Urxvt)},
        {"?1006l returns to the default encoding", "\x1b[?1006h\x1b[?1006l", {}},
        {"several modes in one sequence", "\x1b[?1;2004;1000;1006h\x1b=",
         modes(true, true, true, false, MouseTracking::Click, MouseEncoding::Sgr), false},
        {"several resets in one sequence", "\x1b[?1h\x1b[?2004h\x1b[?2004;1l", {}, false},
        {"a full reset clears every mode",
         "\x1b[?1;2004;1004;1002;1006h\x1b=\x1b"
         "c",
         {}},
        {"a soft reset leaves the modes as libvterm does", "\x1b[?2004h\x1b=\x1b[!p",
         modes(true, false, true)},
        {"modes set on the alternate screen stay after it", "\x1b[?1049h\x1b[?2004h\x1b[?1049l",
         modes(false, false, true)},
        {"2004 without ? is not bracketed paste", "\x1b[2004h", {}},
        {"an equals sign in text is not a keypad switch", "a=b>", {}},
        {"a mode after a title string", "\x1b]0;ti=tle\x07\x1b[?2004h", modes(false, false, true)},
        {"a mode after a device control string", "\x1bPq#0\x1b\\\x1b[?1h",
         modes(false, true, false)},
        {"CAN aborts a sequence",
         "\x1b[?20\x18"
         "04h",
         {}},
        {"a control inside a sequence does not end it", "\x1b[?20\n04h", modes(false, false, true)},
    };
    return cases;
}

TEST(TerminalModes, TracksEachModeAsSetAndReset) {
    for (const ModeCase& c : mode_cases()) {
        SCOPED_TRACE(c.name);
        const Terminal t = fed(24, 80, c.input);
        EXPECT_EQ(t.input_modes(), c.expected);
        // The bracketed_paste accessor must agree with the field in input_modes.
        EXPECT_EQ(t.bracketed_paste(), c.expected.bracketed_paste);
    }
}

TEST(TerminalModes, ASequenceSplitAtAnyByteIsTrackedAsAWhole) {
    for (const ModeCase& c : mode_cases()) {
        SCOPED_TRACE(c.name);
        // Cuts run from 0 to the full length, so every escape, title string and control in the
        // cases is split at every byte.
        for (size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            Terminal t(24, 80);
            t.feed(c.input.substr(0, cut));
            t.feed(c.input.substr(cut));
            EXPECT_EQ(t.input_modes(), c.expected);
        }
    }
}

// A bare libvterm fed the same bytes: its keyboard and mouse output and its mouse property
// show the modes that it keeps inside, which the model's tracking must agree with.
class LibvtermModes {
  public:
    // 300 columns keep column 200, used by the mouse probe, on the screen. The alternate screen is
    // enabled so the 1049 cases behave as in the daemon. Callbacks and the reset come before the
    // input is written, so mouse property changes made by the input reach on_settermprop. The
    // output callback collects libvterm's replies into out_.
    explicit LibvtermModes(const std::string& input) : vt_(vterm_new(24, 300)) {
        vterm_set_utf8(vt_, 1);
        VTermScreen* screen = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen, 1);
        static const VTermScreenCallbacks callbacks = {
            .damage = nullptr,
            .moverect = nullptr,
            .movecursor = nullptr,
            .settermprop = &LibvtermModes::on_settermprop,
            .bell = nullptr,
            .resize = nullptr,
            .sb_pushline = nullptr,
            .sb_popline = nullptr,
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
        vterm_output_set_callback(
            vt_,
            [](const char* s, size_t len, void* user) {
                static_cast<std::string*>(user)->append(s, len);
            },
            &out_);
        vterm_input_write(vt_, input.data(), input.size());
    }
    ~LibvtermModes() { vterm_free(vt_); }
    // Copies are deleted because vt_ is freed in the destructor, and libvterm keeps this object's
    // address as callback data.
    LibvtermModes(const LibvtermModes&) = delete;
    LibvtermModes& operator=(const LibvtermModes&) = delete;

    // Infers each mode from what libvterm writes back for a probe. Keypad 0 gives "0" unless the
    // keypad is in application mode. Up arrow gives the SS3 form under application cursor keys.
    // Paste start and focus-in write something only when their modes are on. The mouse encoding is
    // read from a button press at row 5, column 200.
    InputModes modes() {
        InputModes m;
        m.application_keypad = output([&] { vterm_keyboard_key(vt_, VTERM_KEY_KP_0, {}); }) != "0";
        m.application_cursor_keys =
            output([&] { vterm_keyboard_key(vt_, VTERM_KEY_UP, {}); }) == "\x1bOA";
        m.bracketed_paste = !output([&] { vterm_keyboard_start_paste(vt_); }).empty();
        m.focus_reporting = !output([&] { vterm_state_focus_in(vterm_obtain_state(vt_)); }).empty();
        m.mouse_tracking = mouse_;
        vterm_mouse_move(vt_, 5, 200, {});
        m.mouse_encoding = encoding_of(output([&] { vterm_mouse_button(vt_, 1, true, {}); }));
        return m;
    }

  private:
    // The array follows libvterm's mouse property values: none, click, drag, move. Every property
    // is accepted by returning 1.
    static int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_MOUSE) {
            const MouseTracking kinds[] = {MouseTracking::Off, MouseTracking::Click,
                                           MouseTracking::Drag, MouseTracking::Move};
            static_cast<LibvtermModes*>(user)->mouse_ = kinds[value->number & 3];
        }
        return 1;
    }

    // Column 200 is beyond what a single byte holds, so the encodings differ.
    static MouseEncoding encoding_of(const std::string& press) {
        // Default and UTF-8 presses both start with CSI M. The default one is six bytes, and the
        // UTF-8 one is longer because the column needs two bytes.
        if (press.rfind("\x1b[<", 0) == 0) {
            return MouseEncoding::Sgr;
        }
        if (press.rfind("\x1b[M", 0) == 0) {
            return press.size() > 6 ? MouseEncoding::Utf8 : MouseEncoding::Default;
        }
        return press.empty() ? MouseEncoding::Default : MouseEncoding::Urxvt;
    }

    // Runs action with out_ emptied first and returns only what that action wrote, leaving out_
    // empty for the next probe.
    template <class F>
    std::string output(F&& action) {
        out_.clear();
        action();
        return std::exchange(out_, {});
    }

    VTerm* vt_;
    std::string out_;
    // Set by on_settermprop while the input is written; modes() reads it as the tracking mode.
    MouseTracking mouse_ = MouseTracking::Off;
};

TEST(TerminalModes, AgreeWithWhatLibvtermDoesWithTheSameBytes) {
    for (const ModeCase& c : mode_cases()) {
        // Cases where libvterm 0.1.4 itself differs from the model are skipped.
        if (c.libvterm_agrees) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(fed(24, 80, c.input).input_modes(), LibvtermModes(c.input).modes());
        }
    }
}

// Faint and conceal are kept beside libvterm, which does keep bold and strike: run the same
// sequences with 2 and 8 in place of 1 and 9 and compare.
TEST(TerminalModes, FaintAndConcealFollowTheRulesOfBoldAndStrike) {
    // {on} and {off} become attribute numbers. Several templates put {on} where it is a colour
    // value or an underline style rather than an attribute. Others wrap the pen in a save and
    // restore, an alternate screen, or a soft or hard reset.
    const std::vector<std::string> templates = {
        "\x1b[{on}m",
        "\x1b[{on}m\x1b[m",
        "\x1b[{on}m\x1b[{off}m",
        "\x1b[0;{on}m",
        "\x1b[{on};0m",
        "\x1b[38;5;{on}m",
        "\x1b[38:5:{on}m",
        "\x1b[48;2;{on};{on};{on}m",
        "\x1b[38;2;1;2;3;{on}m",
        "\x1b[38;2;{on};{on}m",
        "\x1b[48;5m\x1b[38;5;;{on}m",
        "\x1b[4:{on}m",
        "\x1b[{on}m\x1b"
        "7\x1b[m\x1b"
        "8",
        "\x1b"
        "7\x1b[{on}m\x1b"
        "8",
        "\x1b[{on}m\x1b[s\x1b[m\x1b[u",
        "\x1b[{on}m\x1b[?1049h\x1b[m\x1b[?1049l",
        "\x1b[{on}m\x1b[?1048h\x1b[m\x1b[?1048l",
        "\x1b[{on}m\x1b[?1;1048h\x1b[m\x1b[?1048l",
        "\x1b[{on}m\x1b[!p",
        "\x1b[{on}m\x1b"
        "c",
    };
    struct Pair {
        const char* tracked_on;
        const char* tracked_off;
        const char* known_on;
        const char* known_off;
        // These member pointers choose which CellStyle flag is read from the tracked terminal and
        // from the known one.
        bool CellStyle::*tracked;
        bool CellStyle::*known;
    };
    // Faint shares its off code 22 with bold. Conceal pairs 8 and 28 with strike's 9 and 29.
    const Pair pairs[] = {{"2", "22", "1", "22", &CellStyle::faint, &CellStyle::bold},
                          {"8", "28", "9", "29", &CellStyle::conceal, &CellStyle::strike}};
    // Every placeholder is replaced. The trailing "x" prints one cell with the resulting pen.
    auto expand = [](std::string text, const char* on, const char* off) {
        for (size_t at; (at = text.find("{on}")) != std::string::npos;) {
            text.replace(at, 4, on);
        }
        for (size_t at; (at = text.find("{off}")) != std::string::npos;) {
            text.replace(at, 5, off);
        }
        return text + "x";
    };
    for (const Pair& pair : pairs) {
        for (const std::string& pattern : templates) {
            const std::string tracked_input = expand(pattern, pair.tracked_on, pair.tracked_off);
            const std::string known_input = expand(pattern, pair.known_on, pair.known_off);
            SCOPED_TRACE(known_input);
            const Terminal tracked = fed(4, 10, tracked_input);
            const Terminal known = fed(4, 10, known_input);
            EXPECT_EQ(tracked.pen().*pair.tracked, known.pen().*pair.known);
            const CursorState at = known.cursor();
            // The cursor sits one column past the "x" just printed, so this is the cell holding
            // it.
            const uint16_t col = static_cast<uint16_t>(at.col - 1);
            EXPECT_EQ(tracked.cell(at.row, col).style.*pair.tracked,
                      known.cell(at.row, col).style.*pair.known);
        }
    }
}

TEST(TerminalModes, FaintCoversExactlyTheCharactersPrintedWhileItIsOn) {
    // Trace: "a" is plain, "b" and "c" are faint, "d" follows 22, "e" is faint and concealed, and
    // the last "e" follows a full reset.
    const std::string input = "a\x1b[2mbc\x1b[22md\x1b[2;8me\x1b[me";
    for (size_t cut = 0; cut <= input.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Terminal t(2, 10);
        t.feed(input.substr(0, cut));
        t.feed(input.substr(cut));
        std::string faint, conceal;
        for (uint16_t col = 0; col < 6; ++col) {
            faint += t.cell(0, col).style.faint ? 'F' : '.';
            conceal += t.cell(0, col).style.conceal ? 'C' : '.';
        }
        EXPECT_EQ(faint, ".FF.F.");
        EXPECT_EQ(conceal, "....C.");
    }
}

TEST(TerminalModes, RepaintsOfTheWholeScreenKeepTheFaintCells) {
    // Reverse video and an alternate screen switch make the whole screen repaint. Faintness must
    // survive both, though the pen was already reset.
    const Terminal t = fed(3, 6, "\x1b[2mab\x1b[m\x1b[?5h\x1b[?1049h\x1b[?1049l\x1b[?5l");
    EXPECT_TRUE(t.cell(0, 0).style.faint);
    EXPECT_TRUE(t.cell(0, 1).style.faint);
}

TEST(TerminalModes, ErasedAndScrolledCellsCarryTheirFaintness) {
    Terminal t(3, 6);
    // Row 0 gets "ab" faint, row 1 gets "cd" plain and row 2 gets "ef" faint. The cursor then
    // moves to row 1, column 2 (1-based), and the erase clears "b".
    t.feed("\x1b[2mab\x1b[m\r\ncd\r\n\x1b[2mef\x1b[1;2H\x1b[K");
    EXPECT_TRUE(t.cell(0, 0).style.faint);
    EXPECT_FALSE(t.cell(0, 1).style.faint);  // erased
    t.feed("\x1b[3;1H\n");                   // scrolls one row up
    EXPECT_EQ(t.screen_text(), "cd\nef");
    // After the scroll, "cd" and the faint "ef" have moved up one row, and the new bottom row is
    // blank and not faint.
    EXPECT_FALSE(t.cell(0, 0).style.faint);
    EXPECT_TRUE(t.cell(1, 0).style.faint);
    EXPECT_TRUE(t.cell(1, 1).style.faint);
    EXPECT_FALSE(t.cell(2, 0).style.faint);
}

}  // namespace
}  // namespace pivrad
