/*
 * Fills a palette with xterm's 16 default colours and turns a cell's colour into the QColor to
 * paint: entries 0-15 come from `ansi`, 16-231 from the colour cube, 232-255 from the grey ramp,
 * RGB colours pass through, and a default colour becomes the view's own foreground or background.
 */
#include "Model/Terminal/TerminalPalette.hpp"

#include <algorithm>

TerminalPalette TerminalPalette::standard() {
    TerminalPalette palette;
    static const QRgb xterm[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd,
                                   0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                   0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
    for (int i = 0; i < 16; ++i)
        palette.ansi[static_cast<size_t>(i)] = QColor::fromRgb(xterm[i]);
    return palette;
}

QColor TerminalPalette::indexed(int index) const {
    // A negative index reads entry 0.
    if (index < 16)
        return ansi[static_cast<size_t>(std::max(index, 0))];
    if (index < 232) {
        // The 6 x 6 x 6 cube: levels 0, 95, 135, 175, 215, 255.
        const int i = index - 16;
        // Example: index 67 gives i = 51, so the steps are 1, 2 and 3 and the colour is (95, 135,
        // 175).
        auto level = [](int step) { return step == 0 ? 0 : 55 + step * 40; };
        return QColor(level(i / 36), level((i / 6) % 6), level(i % 6));
    }
    // Index 232 gives grey 8 and 255 gives 238; anything above 255 is read as 255.
    const int grey = 8 + (std::min(index, 255) - 232) * 10;
    return QColor(grey, grey, grey);
}

QColor TerminalPalette::resolve(const TerminalColor& color, bool isForeground) const {
    switch (color.kind) {
        case TerminalColor::Kind::Indexed:
            return indexed(color.index);
        case TerminalColor::Kind::Rgb:
            return QColor(color.red, color.green, color.blue);
        case TerminalColor::Kind::Default:
            break;
    }
    return isForeground ? foreground : background;
}
