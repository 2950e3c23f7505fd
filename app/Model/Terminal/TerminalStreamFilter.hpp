// Reads a program's output on its way into libvterm 0.1.4: keeps what would crash or confuse the
// library away from it, and reads what the library acts on but does not expose.
//
// Kept away: the arguments of a CSI sequence beyond the 16th (libvterm writes past its array of
// 16; the separators from the 16th on and the digits after them are dropped, so the sequence keeps
// its first 16 arguments and its final byte), the bytes of SOS, PM and APC strings (libvterm
// 0.1.4 prints them as text), REP (CSI b: repeating a wide character to the end of a line writes
// out of bounds; the repeats are written as text instead), DECALN (ESC # 8, after which an erase
// following a resize writes through a null pointer), and the first bytes of a UTF-8 character cut
// at the end of a feed (libvterm decodes each write on its own; they wait for the rest).
//
// Read: the input modes and the cursor look (`TerminalModes`), whether a scroll region is set,
// erase-scrollback (CSI 3 J), colour queries (OSC 4, 10, 11, 12 with "?") and clipboard writes
// (OSC 52). The faint and conceal attributes, which libvterm 0.1.4 drops, ride in its alternative-
// font attribute: after every SGR that changes them (or sets a font) the filter adds an SGR 10-13
// that sets the font to their bits, so each cell and each scrollback line carries them, and
// libvterm's own cursor saves (DECSC, ?1048, ?1049) keep them with the pen.
//
// Sequences are recognised as libvterm recognises them (an ESC inside a string starts a new
// sequence, CAN and SUB abort, an invalid byte ends a CSI unseen) and are followed across feeds.
// Not thread-safe; owned by one `TerminalScreen`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Model/Terminal/TerminalModes.hpp"

class TerminalStreamFilter {
  public:
    // `bytes` (whole UTF-8 characters, as the filter writes them) without the combining marks that
    // take two columns (U+3099, U+309A, ...): libvterm 0.1.4 widens a character by each one and
    // writes through a null pointer once it no longer fits its row. The characters they join still
    // show. Returns `bytes` itself when there is none, else a view of `storage`.
    static std::string_view withoutWideMarks(std::string_view bytes, std::string& storage);

    // Where the filtered stream goes. Calls come in stream order.
    class Sink {
      public:
        virtual ~Sink() = default;
        // Bytes for libvterm.
        virtual void write(std::string_view bytes) = 0;
        // Bytes for libvterm that begin outside any sequence and hold only text, controls and
        // SGR sequences (the last of which may be cut off at the end).
        virtual void writeText(std::string_view bytes) { write(bytes); }
        // CSI 3 J: the scrollback is to be erased, after what was written so far.
        virtual void eraseScrollback() = 0;
        // OSC 10/11/12 ("?" for `slot`, index -1) or OSC 4 (palette index) asked for a colour;
        // the answer ends with `terminator` (BEL or ESC \).
        virtual void colorQuery(int slot, int index, std::string_view terminator) = 0;
        // OSC 52 with data: base64 text the program wants on the clipboard.
        virtual void clipboardWrite(std::string_view base64) = 0;
        // A saved cursor was restored (DECRC, ?1048l, ?1049l), after what was written so far.
        virtual void cursorRestored() {}
    };

    // Passes `bytes` to `sink`, filtered as above.
    void feed(std::string_view bytes, Sink& sink);
    // Passes bytes of our own between two feeds of the program's output: a sequence the program
    // left unfinished is aborted first (CAN), and a held UTF-8 start keeps waiting.
    void feedOwn(std::string_view bytes, Sink& sink);
    // Forgets all state, as a hard reset of the terminal does.
    void reset();

    const TerminalModes& modes() const { return m_modes; }
    // A scroll region (DECSTBM) or left and right margins (DECSLRM) other than the defaults.
    bool scrollRegionSet() const { return m_topBottomSet; }
    bool marginsSet() const { return m_leftRightSet; }
    bool leftRightMarginMode() const { return m_leftRightMode; }
    // Whether a character set other than ASCII was designated to G0-G3 (ESC ( 0 and the like),
    // so that plain letters may draw something else.
    bool charsetsChanged() const { return m_charsets != 0; }

  private:
    enum class State : uint8_t {
        Ground,
        Escape,
        CsiLeader,
        CsiArgs,
        CsiIntermediate,
        String,         // OSC or DCS
        StringEscape,   // ESC inside a string: ST, or the start of a new sequence
        Ignored,        // SOS, PM, APC: dropped
        IgnoredEscape,  // ESC inside them
    };
    struct Arg {
        int value = 0;
        bool missing = true;
        bool more = false;  // followed by ':' (a sub-parameter follows)
    };
    static constexpr int kMaxArgs = 16;
    static constexpr size_t kMaxOscBytes = 1 << 20;

    // Processes one byte at `pos` of `bytes`; may flush and drop through the span members.
    void step(std::string_view bytes, size_t pos, Sink& sink);
    void escape(unsigned char byte, std::string_view bytes, size_t pos, Sink& sink);
    void csiByte(unsigned char byte, std::string_view bytes, size_t pos, Sink& sink);
    void dispatchCsi(unsigned char final, std::string_view bytes, size_t pos, Sink& sink);
    void dispatchString(std::string_view terminator, std::string_view bytes, size_t pos,
                        Sink& sink);
    void startEscape();
    void applySgr(std::string_view bytes, size_t pos, Sink& sink);
    void setPrivateMode(int mode, bool on, bool first);
    void setCursorStyle(int style);
    void repeat(std::string_view bytes, size_t pos, Sink& sink, int count);
    void rememberLastCharacter(std::string_view text);

    // Span handling: bytes from `m_spanStart` are written when something must happen between
    // them and the rest.
    void flushBefore(std::string_view bytes, size_t pos, Sink& sink);
    void dropByte(std::string_view bytes, size_t pos, Sink& sink);
    void feedHeldCharacter(std::string_view& bytes, Sink& sink);

    State m_state = State::Ground;
    size_t m_spanStart = 0;
    bool m_spanText = true;  // the span qualifies for `Sink::writeText`
    std::string m_held;      // the start of a UTF-8 character cut at the end of the last feed

    // The sequence being read.
    char m_leader = 0;
    char m_intermediate = 0;
    int m_intermediates = 0;
    std::array<Arg, kMaxArgs> m_args;
    int m_argCount = 0;
    int m_separators = 0;
    bool m_droppingArgs = false;
    bool m_isOsc = false;
    bool m_oscOverflow = false;
    std::string m_osc;

    TerminalModes m_modes;
    uint8_t m_extras = 0;  // faint (1) and conceal (2) of the pen, as libvterm's font holds them
    uint8_t m_savedExtras = 0;
    bool m_topBottomSet = false;
    bool m_leftRightSet = false;
    bool m_leftRightMode = false;  // ?69 (DECLRMM)
    uint8_t m_charsets = 0;        // bit n: Gn holds a set other than ASCII
    bool m_restored = false;       // the sequence just read restored a saved cursor
    size_t m_textStart = 0;        // where the text since the last sequence begins in this feed
    size_t m_sequenceStart = 0;    // where the current sequence's ESC is in this feed
    bool m_sequenceHere = false;   // whether the current sequence began in this feed
    std::string m_lastCharacter;   // the last printable character (UTF-8), for REP
    static constexpr size_t kMaxRepeatBytes = 1 << 16;
};
