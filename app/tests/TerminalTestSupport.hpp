// Helpers of the terminal tests: a screen's content as text and as cells, and a listener that
// records what a screen reports. Test thread only.
#pragma once

#include <string>
#include <vector>

#include "Model/Terminal/TerminalScreen.hpp"

namespace terminaltest {

// The text of line `index`, trailing blanks left out.
std::string lineText(const TerminalScreen& screen, int index);
// Every line (scrollback and screen) with its wrap flag and its cells' styles, for messages.
std::string dump(const TerminalScreen& screen);
// What differs between two screens (for messages); empty when nothing does that this sees.
std::string difference(const TerminalScreen& a, const TerminalScreen& b);
// Same size, cursor, scrollback and cells.
bool sameContent(const TerminalScreen& a, const TerminalScreen& b);

struct RecordingListener final : TerminalScreen::Listener {
    void reply(std::string_view bytes) override { replies.append(bytes); }
    void colorQuery(int slot, int index, std::string_view terminator) override {
        queries.push_back(std::to_string(slot) + ' ' + std::to_string(index) + ' ' +
                          std::string(terminator));
    }
    void clipboardWrite(std::string_view base64) override { clipboard.assign(base64); }
    void bell() override { ++bells; }

    std::string replies;
    std::vector<std::string> queries;
    std::string clipboard;
    int bells = 0;
};

}  // namespace terminaltest
