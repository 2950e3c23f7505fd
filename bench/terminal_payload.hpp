// The terminal floods the benchmarks print: lines as programs write them, in two kinds.
// - ASCII: 20 to 76 letters, every fifth line with a coloured word closed by a reset (as coloured
//   output of compilers and `ls` comes).
// - Non-Latin: words of CJK, kana, Hangul, Cyrillic, Greek, box drawing and the symbols agents
//   print (✓ ⚠ →), up to 76 columns, about 15 % of the words coloured and closed by a reset.
// Plain C++ so that the daemon's micro-benchmarks and the app's benchmarks print the same lines.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace benchpayload {

// The next line of the ASCII flood, without its line end.
inline std::string ascii_line(std::mt19937& random, int line) {
    std::string text;
    const int length = 20 + static_cast<int>(random() % 57);
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + random() % 26);
    if (line % 5 == 0)
        text = "\x1b[3" + std::to_string(1 + line % 6) + "m" + text.substr(0, 10) + "\x1b[0m" +
               text.substr(10);
    return text;
}

// The next line of the non-Latin flood, without its line end.
inline std::string non_latin_line(std::mt19937& random) {
    struct Word {
        const char* text;
        int columns;
    };
    static const Word kWords[] = {
        {"终端", 4},          {"输出速度", 8},  {"日本語", 6},   {"テスト", 6},
        {"한국어", 6},        {"문자열", 6},    {"терминал", 8}, {"вывод", 5},
        {"скорость", 8},      {"τερματικό", 9}, {"ταχύτητα", 8}, {"λόγος", 5},
        {"┌──────┐", 8},      {"│", 1},         {"└──────┘", 8}, {"├─", 2},
        {"═══", 3},           {"✓", 1},         {"⚠", 1},        {"→", 1},
        {"完成しました", 12}, {"файл.cpp", 8},  {"ошибка:", 7},  {"테스트", 6},
    };
    const int target = 20 + static_cast<int>(random() % 57);
    std::string text;
    int columns = 0;
    for (;;) {
        const Word& word = kWords[random() % std::size(kWords)];
        const int needed = (columns == 0 ? 0 : 1) + word.columns;
        if (columns + needed > target)
            break;
        if (columns != 0)
            text += ' ';
        if (random() % 100 < 15)
            text += "\x1b[3" + std::to_string(1 + random() % 6) + "m" + word.text + "\x1b[0m";
        else
            text += word.text;
        columns += needed;
    }
    return text;
}

}  // namespace benchpayload
