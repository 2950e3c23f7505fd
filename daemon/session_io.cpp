// Terminal input and output of a live session: attach, input, resize, clear, screen text.
#include "session.hpp"
#include "session_access.hpp"

namespace pivrad {

using A = SessionAccess;

// With an output log, the snapshot is a terminal reset followed by the tail of the log. Without
// one, it is the screen model's own snapshot.
Attachment attach(Session& s) {
    return A::terminal(s).with([&](Session::TerminalState& t) {
        // Subscribed under the same lock as the broadcast, so the receiver gets exactly the
        // chunks that follow the snapshot.
        OutputReceiver receiver = s.output_tx.subscribe();
        std::string snapshot;
        if (t.output) {
            // ESC c is a full terminal reset, so the client starts from a clean terminal before
            // the log tail is replayed.
            snapshot =
                "\x1b"
                "c";
            snapshot += attach_tail(*t.output);
        } else {
            snapshot = t.screen.snapshot();
        }
        return Attachment{std::move(snapshot), std::move(receiver)};
    });
}

Status write_input(Session& s, std::string_view bytes) {
    auto now = MonoClock::now();
    // The input time is stamped under the terminal lock, but the write runs under the separate
    // writer lock, so a slow write does not hold the terminal.
    A::terminal(s).with([&](Session::TerminalState& t) { t.last_input_at = now; });
    return A::writer(s).with([&](PtyMaster& w) { return w.write_all(bytes); });
}

bool bracketed_paste(const Session& s) {
    return A::terminal(s).with(
        [](const Session::TerminalState& t) { return t.screen.bracketed_paste(); });
}

Status resize(Session& s, uint16_t cols, uint16_t rows) {
    // The pty is resized first, and on failure the screen and stored size stay unchanged.
    // `PtyMaster::resize` takes rows before cols, the reverse of this function's parameters.
    Status st = A::master(s).with([&](PtyMaster& m) { return m.resize(rows, cols); });
    if (!st.ok())
        return st;
    A::terminal(s).with([&](Session::TerminalState& t) {
        t.screen.resize(rows, cols);
        // Bumping the generation makes the next `evaluate_status` take a fresh screen reading.
        ++t.generation;
        t.cols = cols;
        t.rows = rows;
        t.last_input_at = MonoClock::now();
    });
    return {};
}

void clear_screen(Session& s) {
    A::terminal(s).with([](Session::TerminalState& t) {
        t.screen.clear();
        // Same generation bump as in resize. Emptying the log marks it dirty, so the next periodic
        // save writes the cleared log.
        ++t.generation;
        if (t.output) {
            t.output->clear();
            t.output_dirty = true;
        }
    });
}

std::string screen_text(const Session& s) {
    return A::terminal(s).with(
        [](const Session::TerminalState& t) { return t.screen.screen_text(); });
}

}  // namespace pivrad
