// The scrollback's line form: the bytes the encoder writes for libvterm's cells are fixed (lines
// kept by an earlier build read back the same), and they decode to the cells they came from.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <vterm.h>

#include "Model/Terminal/TerminalLineCodec.hpp"

namespace {

// A libvterm screen of its own, to take real cells from.
class Emulator {
  public:
    Emulator(int rows, int cols) : m_vt(vterm_new(rows, cols)), m_rows(rows), m_cols(cols) {
        vterm_set_utf8(m_vt, 1);
        m_screen = vterm_obtain_screen(m_vt);
        vterm_screen_reset(m_screen, 1);
    }
    ~Emulator() { vterm_free(m_vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(m_vt, bytes.data(), bytes.size()); }
    std::vector<VTermScreenCell> row(int row) const {
        std::vector<VTermScreenCell> cells(static_cast<size_t>(m_cols));
        for (int col = 0; col < m_cols; ++col)
            vterm_screen_get_cell(m_screen, VTermPos{row, col}, &cells[static_cast<size_t>(col)]);
        return cells;
    }
    int rows() const { return m_rows; }

  private:
    VTerm* m_vt;
    VTermScreen* m_screen = nullptr;
    int m_rows, m_cols;
};

std::string encoded(const std::vector<VTermScreenCell>& cells, bool continues = false) {
    std::string scratch = "stale";
    return std::string(TerminalLineCodec::encode(cells.data(), static_cast<int>(cells.size()),
                                                 continues, scratch));
}

// The run header of the default style: two default colours, no flags, then the text's length.
std::string defaultRun(std::string_view text) {
    std::string out(10, '\0');
    out += static_cast<char>(text.size());
    out += '\0';
    out += text;
    return out;
}

TEST(TerminalLineCodecTest, WritesTheLineFormAsItWasDefined) {
    struct Case {
        const char* name;
        std::string output;  // fed to a fresh 2 x 12 screen; its first row is encoded
        bool continues;
        std::string expected;
    };
    const std::string reverseRed = std::string("\x01\x01\x00\x00\x00\x00\x00\x00\x10\x00", 10);
    const std::vector<Case> cases = {
        {"empty row", "", false, std::string(1, '\0')},
        {"continued empty row", "", true, std::string(1, '\x01')},
        {"trailing default blanks are left out", "ab", false,
         std::string(1, '\0') + defaultRun("ab")},
        {"a blank inside the text is a marker", "a\x1b[Cb", false,
         std::string(1, '\0') + defaultRun("a\x01"
                                           "b")},
        {"a wide character has a marker and no right half",
         "\xe4\xb8\xad"
         "x",
         false,
         std::string(1, '\0') + defaultRun("\x02\xe4\xb8\xad"
                                           "x")},
        {"a combining mark follows its cell", "e\xcc\x81", false,
         std::string(1, '\0') + defaultRun("e\x03\xcc\x81")},
        {"a style change opens a run", "a\x1b[7;31mb\x1b[m", false,
         std::string(1, '\0') + defaultRun("a") + reverseRed + std::string("\x01\x00", 2) + "b"},
        {"a coloured background at the end is kept", "\x1b[41m\x1b[K", false,
         std::string(1, '\0') + std::string("\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00", 10) +
             std::string("\x0c\x00", 2) + std::string(12, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emulator(2, 12);
        emulator.feed(c.output);
        EXPECT_EQ(encoded(emulator.row(0), c.continues), c.expected);
    }
}

// Random output of every kind the encoder meets: colours of both kinds (an indexed colour after
// an RGB one keeps the RGB bytes it does not use), every attribute and font, wide characters,
// combining marks, blanks, erased stretches in colour.
std::string randomOutput(std::mt19937& random, int bytes) {
    static const char* const kPieces[] = {"a",
                                          "Z",
                                          "0",
                                          " ",
                                          "~",
                                          "\xc3\xa9",
                                          "\xd0\x96",
                                          "\xce\xbb",
                                          "\xe2\x94\x80",
                                          "\xe2\x9c\x93",
                                          "\xe4\xb8\xad",
                                          "\xe3\x81\x82",
                                          "\xed\x95\x9c",
                                          "\xef\xbc\xa1",
                                          "\xf0\x9f\x98\x80",
                                          "\xcc\x81",
                                          "\xcc\xa3",
                                          "\r\n",
                                          "\x1b[C",
                                          "\x1b[3C",
                                          "\x1b[K",
                                          "\x1b[1K",
                                          "\x1b[2X",
                                          "\t"};
    std::string out;
    while (static_cast<int>(out.size()) < bytes) {
        const uint32_t pick = random() % 40;
        if (pick < 24) {
            out += kPieces[pick];
            continue;
        }
        switch (pick % 8) {
            case 0:
                out += "\x1b[38;2;" + std::to_string(random() % 256) + ";" +
                       std::to_string(random() % 256) + ";" + std::to_string(random() % 256) + "m";
                break;
            case 1:
                out += "\x1b[48;5;" + std::to_string(random() % 256) + "m";
                break;
            case 2:
                out += "\x1b[" + std::to_string(30 + random() % 8) + "m";
                break;
            case 3: {
                static const int kAttributes[] = {1,  3,  4,  5,  7,  9,  21, 22,
                                                  23, 24, 25, 27, 29, 39, 49};
                out += "\x1b[" + std::to_string(kAttributes[random() % 15]) + "m";
                break;
            }
            case 4:
                out += "\x1b[" + std::to_string(10 + random() % 10) + "m";
                break;
            case 5:
                out += "\x1b[4:" + std::to_string(random() % 4) + "m";
                break;
            case 6:
                out += "\x1b[m";
                break;
            default:
                out += "\x1b[" + std::to_string(1 + random() % 6) + ";" +
                       std::to_string(1 + random() % 40) + "H";
                break;
        }
    }
    return out;
}

// A right half of a wide character without its left half, and a blank that libvterm counts as
// wide: what is left of a wide character after its other half was overwritten, deleted or pushed
// aside. A left half without its right half never shows: libvterm then reads the cell as narrow.
bool isLoneHalf(const std::vector<VTermScreenCell>& cells, size_t col) {
    const bool tail = cells[col].chars[0] == 0xffffffff;
    const bool afterWide = col > 0 && cells[col - 1].chars[0] != 0xffffffff &&
                           cells[col - 1].chars[0] != 0 && cells[col - 1].width == 2;
    const bool wideBlank = cells[col].chars[0] == 0 && cells[col].width == 2;
    return (tail && !afterWide) || wideBlank;
}

bool hasLoneHalf(const std::vector<VTermScreenCell>& cells) {
    for (size_t col = 0; col < cells.size(); ++col) {
        if (isLoneHalf(cells, col))
            return true;
    }
    return false;
}

uint64_t fnv1a(uint64_t hash, std::string_view bytes) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Every row of many random screens that has no half of a wide character alone, encoded, hashes to
// the figure the line form was fixed with: a change of the encoder that writes other bytes for any
// of them fails here. Every row, lone halves too, decodes to the cells it was made of, each in its
// column: a lone half as the blank the screen shows there.
TEST(TerminalLineCodecTest, RandomScreensEncodeToTheFixedBytes) {
    std::mt19937 random(20261215);
    uint64_t hash = 0xcbf29ce484222325ull;
    int loneHalves = 0;
    for (int screen = 0; screen < 300; ++screen) {
        Emulator emulator(6, 40);
        emulator.feed(randomOutput(random, 600));
        for (int row = 0; row < emulator.rows(); ++row) {
            const std::vector<VTermScreenCell> cells = emulator.row(row);
            const std::string line = encoded(cells, row % 2 == 1);
            if (hasLoneHalf(cells)) {
                ++loneHalves;
            } else {
                hash = fnv1a(hash, line);
                hash = fnv1a(hash, "\n");
            }
            TerminalRow decoded;
            TerminalLineCodec::decode(line, static_cast<int>(cells.size()), decoded);
            for (size_t col = 0; col < cells.size(); ++col) {
                TerminalCell expected;
                TerminalLineCodec::fromVTerm(cells[col], expected);
                if (isLoneHalf(cells, col))
                    expected = TerminalCell{.chars = {}, .width = 1, .style = expected.style};
                ASSERT_EQ(decoded[col].chars, expected.chars)
                    << "screen " << screen << " col " << col;
                ASSERT_EQ(decoded[col].width, expected.width)
                    << "screen " << screen << " col " << col;
            }
        }
    }
    EXPECT_GT(loneHalves, 0);  // the random output does make them
    EXPECT_EQ(hash, 0x4285cdc3ad0c279dull);
}

}  // namespace
