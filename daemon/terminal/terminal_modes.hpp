// The modes and pen attributes that libvterm 0.1.4 acts on but does not expose, read from the
// same bytes as the screen by a second, parser-only libvterm instance.
//
// The parser is the same code as the screen's, so a sequence is recognised (or split, aborted,
// or carried over to the next feed) exactly as the screen sees it. Tracked: application keypad
// (ESC = / ESC >), cursor keys (?1), bracketed paste (?2004), focus reporting (?1004), mouse
// tracking (?1000, ?1002, ?1003) and its coordinate encoding (?1005, ?1006, ?1015), and the
// faint (SGR 2) and conceal (SGR 8) pen attributes with their saves (DECSC/DECRC, ?1048,
// ?1049), and the screen modes (`ScreenModes`: the scroll region, origin, auto-wrap, insert,
// newline, reverse video, left and right margins mode, the character sets and the shift, none of
// which libvterm saves with the cursor). Each follows libvterm's rules (RIS resets all, DECSTR
// nothing, as libvterm 0.1.4 ignores it) but one: libvterm 0.1.4 applies only the first mode of CSI
// ? a;b h, while every mode counts here, as in xterm and for the program that sent them.
//
// Belongs to the terminal module (terminal.hpp); not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/terminal.hpp"

struct VTerm;

namespace pivrad {

// The pen attributes that only this tracker knows.
struct ExtraPen {
    bool faint = false;
    bool conceal = false;

    bool operator==(const ExtraPen&) const = default;
};

class ModeTracker {
  public:
    ModeTracker();
    ~ModeTracker();
    ModeTracker(const ModeTracker&) = delete;
    ModeTracker& operator=(const ModeTracker&) = delete;

    // Parses `bytes`. Right after each sequence that changes the extra pen, first asks for the
    // alternate screen or restores a saved cursor, calls `on_change(offset)` with the offset
    // that follows it, so the caller can bring the screen up to that point first. Before that,
    // for a sequence that switches to the alternate screen (?1047h, ?1049h), calls
    // `before_switch(offset)` with the offset of its final byte: the screen fed up to there has
    // not switched yet.
    template <class OnChange, class BeforeSwitch>
    void feed(std::string_view bytes, OnChange&& on_change, BeforeSwitch&& before_switch) {
        size_t pos = 0;
        while (pos < bytes.size()) {
            const ExtraPen pen = pen_;
            const bool alternate = alternate_screen_requested_;
            pos = step(bytes, pos);
            if (switch_to_alternate_) {
                switch_to_alternate_ = false;
                before_switch(pos - 1);
            }
            if (pen != pen_ || alternate != alternate_screen_requested_ || cursor_restored_) {
                cursor_restored_ = false;
                on_change(pos);
            }
        }
    }

    const InputModes& modes() const { return modes_; }
    const ScreenModes& screen_modes() const { return screen_; }
    // The screen is `rows` high now; the scroll region is the whole of it again (the screen's
    // margins are reset on every resize).
    void resized(uint16_t rows);
    ExtraPen pen() const { return pen_; }
    // Whether the program has ever asked for the alternate screen (?1047h, ?1049h).
    bool alternate_screen_requested() const { return alternate_screen_requested_; }
    // Whether libvterm's left and right margins mode (?69) is on.
    bool left_right_margins() const { return screen_.left_right_margins; }

  private:
    // Parses the bytes from `pos`: plain text up to the next ESC at once, inside a sequence
    // one byte at a time. Returns where it stopped.
    size_t step(std::string_view bytes, size_t pos);

    static int on_text(const char* bytes, size_t len, void* user);
    static int on_control(unsigned char control, void* user);
    static int on_escape(const char* bytes, size_t len, void* user);
    static int on_csi(const char* leader, const long args[], int argcount, const char* intermed,
                      char command, void* user);
    static int on_string(const char* command, size_t len, void* user);

    void apply_sgr(const long args[], int argcount);
    void set_private_mode(long mode, bool on, bool first);
    void set_region(const long args[], int argcount);
    void designate(std::string_view sequence);
    void reset();

    VTerm* vt_;
    // True from an ESC until the parser reports a finished sequence (or text): while it is, the
    // bytes go in one at a time, so that a pen change is placed at its exact offset.
    bool in_sequence_ = false;
    InputModes modes_;
    ExtraPen pen_;
    ExtraPen saved_pen_;
    bool alternate_screen_requested_ = false;
    ScreenModes screen_;
    uint16_t rows_ = 1;
    bool cursor_restored_ = false;  // by the sequence just parsed (DECRC, SCORC, ?1048l, ?1049l)
    bool switch_to_alternate_ = false;  // the sequence just parsed is ?1047h or ?1049h
};

}  // namespace pivrad
