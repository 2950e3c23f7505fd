// Finding text and links in a terminal's lines (scrollback and screen). Links are http, https and
// mailto addresses in the text, across wrapped rows; only those schemes are ever offered, so a
// program cannot make a click run a file or another handler. GUI thread.
#pragma once

#include <QString>

#include <optional>
#include <utility>

#include "Model/Terminal/TerminalSelection.hpp"

class TerminalScreen;

namespace TerminalSearch {

using Match = std::pair<TerminalPoint, TerminalPoint>;  // [first, second)

// The next match of `needle` (case-insensitive) before (`backwards`) or after `from`, going
// round at the ends; none when the lines hold none.
std::optional<Match> find(const TerminalScreen& screen, const QString& needle, TerminalPoint from,
                          bool backwards);

// The http, https or mailto address that covers `point`, with its cells.
struct Link {
    QString url;
    Match cells;
};
std::optional<Link> linkAt(const TerminalScreen& screen, TerminalPoint point);

}  // namespace TerminalSearch
