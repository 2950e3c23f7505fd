// A full-screen program for the attach measurement: switches to the alternate screen, fills every
// cell of its terminal with text whose colours and attributes change every few cells (what an
// agent's interface looks like to the screen model at its most expensive), then waits.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main() {
    winsize size{};
    if (::ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
    }
    std::string out = "\x1b[?1049h\x1b[H";
    const char* words = "the quick brown fox jumps over the lazy dog 0123456789 ";
    size_t w = 0;
    for (int row = 0; row < size.ws_row; ++row) {
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int col = 0; col < size.ws_col; ++col) {
            if (col % 7 == 0) {
                int n = row * size.ws_col + col;
                out += "\x1b[0;38;5;" + std::to_string(n % 256) + ";48;5;" +
                       std::to_string((n / 7) % 256) + (n % 3 == 0 ? ";1" : "") + "m";
            }
            out += words[w++ % 55];
        }
    }
    out += "\x1b[0m\x1b[1;1H";
    if (::write(1, out.data(), out.size()) < 0)
        return 1;
    for (;;)
        ::pause();
}
