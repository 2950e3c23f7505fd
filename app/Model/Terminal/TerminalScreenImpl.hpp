// The inside of a `TerminalScreen`: libvterm with its callbacks and everything kept beside it.
// Private to the screen's files (TerminalScreen.cpp, TerminalScreenCallbacks.cpp,
// TerminalScreenBatch.cpp); same thread rules as the screen.
#pragma once

#include <vterm.h>

#include <string>
#include <vector>

#include "Model/Terminal/TerminalScreen.hpp"
#include "Model/Terminal/TerminalScrollback.hpp"
#include "Model/Terminal/TerminalStreamFilter.hpp"
#include "Model/Terminal/TerminalWrapTracker.hpp"

// Owns libvterm and everything kept beside it; on the heap so that the library's callbacks keep
// a stable pointer.
struct TerminalScreen::Impl final : TerminalStreamFilter::Sink {
    Impl(TerminalScreen& owner, int rows, int cols, int scrollbackLimit);
    ~Impl() override { vterm_free(vt); }

    void write(std::string_view bytes) override {
        std::string kept;
        bytes = TerminalStreamFilter::withoutWideMarks(bytes, kept);
        vterm_input_write(vt, bytes.data(), bytes.size());
    }
    void eraseScrollback() override { owner.clearScrollback(); }
    void colorQuery(int slot, int index, std::string_view terminator) override {
        if (owner.m_listener)
            owner.m_listener->colorQuery(slot, index, terminator);
    }
    // libvterm 0.1.4 keeps a saved cursor as it was when the screen was larger, and restoring it
    // puts the cursor outside the screen, where the next character writes out of bounds.
    void cursorRestored() override;
    void clipboardWrite(std::string_view base64) override {
        if (owner.m_listener)
            owner.m_listener->clipboardWrite(base64);
    }

    // Text without sequences: runs of plain lines at the bottom row go in as one batch.
    void writeText(std::string_view bytes) override;

    void install();
    bool getCell(int row, int col, VTermScreenCell& cell) const {
        return vterm_screen_get_cell(screen, VTermPos{row, col}, &cell) != 0;
    }
    void trackDamage(VTermRect rect);

    // Batching (TerminalScreenBatch.cpp).
    struct Line {
        size_t start, length;
    };
    // Whether nothing rules batches out (the alternate screen, margins, other character sets).
    bool canBatch() const;
    // Whether the pen is the default one (a line feed then brings in a blank row).
    bool penIsDefault() const;
    bool isBottomRowBlank() const;
    // The lines of text and SGR from `start` that a batch can take.
    std::vector<Line> plainLines(std::string_view bytes, size_t start) const;
    void writeBatch(std::string_view bytes, const std::vector<Line>& lines);
    // Encodes a line that leaves the screen at once into `encoded`, its SGR going to libvterm.
    void encodeGone(std::string_view line);
    TerminalStyle penStyle() const;

    static int onDamage(VTermRect rect, void* user);
    static int onMoveRect(VTermRect dest, VTermRect src, void* user);
    static int onMoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
    static int onSetTermProp(VTermProp prop, VTermValue* value, void* user);
    static int onBell(void* user);
    static int onPushLine(int cols, const VTermScreenCell* cells, void* user);
    static int onPopLine(int cols, VTermScreenCell* cells, void* user);
    static void onOutput(const char* bytes, size_t len, void* user);

    TerminalScreen& owner;
    VTerm* vt;
    VTermScreen* screen;
    VTermState* state;
    TerminalStreamFilter filter;
    TerminalScrollback scrollback;
    TerminalWrapTracker wraps;
    std::string encoded;         // scratch of the line codec
    TerminalRow decoded;         // scratch of the line codec
    int pushedRow = 0;           // the row the next pushed line comes from, within one scroll
    bool batchPrinting = false;  // a batch writes its lines: all damage is printed characters
    std::vector<bool> restored;  // flags of lines that came back during a resize, in pop order
};
