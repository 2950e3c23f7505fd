#include "attach.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "chord.hpp"
#include "terminal_io.hpp"
#include "wire/base64.hpp"

namespace pivra {
namespace {

using pivrad::Error;
using pivrad::Status;
using pivrad::json::Value;

// Written when leaving: plain pen, visible cursor, and the input modes a program may have left
// on (application cursor keys, bracketed paste, mouse reports, focus events).
constexpr std::string_view mode_reset =
    "\x1b[m\x1b[?25h\x1b[?1l\x1b[?2004l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l"
    "\x1b[?1006l\x1b[?1015l\x1b[?1004l";

// Written when leaving, after the cursor is placed: the screen modes a program may have left on,
// as a shell expects them (no insert or newline mode, auto-wrap, normal video, ASCII in G0 to G3
// with G0 shifted in). None of them moves the cursor.
constexpr std::string_view screen_mode_reset =
    "\x1b[4l\x1b[20l\x1b[?7h\x1b[?5l\x1b(B\x1b)B\x1b*B\x1b+B\x0f";

// Places the cursor for the farewell and the shell after it, on the full screen and below what the
// session drew; resetting the margins (CSI r) and leaving origin mode (CSI ? 6 l) both put the
// cursor home.
// - Without a region or origin mode the cursor's row is where the session's text goes on, as a
//   program that ends leaves it to the shell, so it is kept: saved (DECSC), the margins reset for
//   a region we may not have seen set, restored (DECRC). The restore brings back the origin mode
//   it saved (xterm, as the VT220 and later), off here.
// - Under a region or in origin mode the cursor's row tells nothing of what lies below it (a
//   status bar under the region), and no sequence can keep its place with origin mode off:
//   leaving origin mode homes the cursor, and a DECRC back to the place brings origin mode back.
//   So it goes to the bottom row (the row past the screen stops there), from where the
//   farewell's line feed scrolls the session's text up, over nothing.
std::string_view cursor_placement(bool region_or_origin) {
    return region_or_origin ? "\x1b[?6l\x1b[r\x1b[9999;1H" : "\0337\x1b[r\0338";
}

enum class Ending { Detached, Exited, Removed, Failed };

class AttachLoop {
  public:
    AttachLoop(DaemonClient& client, std::string id) : client_(client), id_(std::move(id)) {}

    Ending run(SignalPipe& signals) {
        send_size();
        while (!ending_) {
            std::array<pollfd, 3> fds{{{input_open_ ? STDIN_FILENO : -1, POLLIN, 0},
                                       {client_.fd(), POLLIN, 0},
                                       {signals.fd(), POLLIN, 0}}};
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno != EINTR)
                    fail(Error::from_errno(errno).context("cannot wait for input"));
                continue;
            }
            if (fds[2].revents != 0)
                on_signals(signals.take());
            if (!ending_ && fds[1].revents != 0)
                on_daemon();
            if (!ending_ && fds[0].revents != 0)
                on_keys();
        }
        return *ending_;
    }

    const std::optional<Error>& failure() const { return failure_; }

    // What puts this terminal back as a shell expects it, the cursor below the session's text.
    std::string leave() const {
        std::string bytes;
        // Back on the normal screen first: the switch restores the cursor as it was saved on the
        // way in, with its pen, character sets and origin mode, which what follows undoes.
        if (screen_.active())
            bytes += "\x1b[?1049l";
        bytes += cursor_placement(region_.region_or_origin());
        // After the placement, whose cursor restore brings back the saved pen and character sets.
        bytes += mode_reset;
        bytes += screen_mode_reset;
        return bytes;
    }

    Status show(std::string_view bytes) {
        screen_.feed(bytes);
        region_.feed(bytes);
        return write_terminal(bytes);
    }

  private:
    void fail(Error error) {
        failure_ = std::move(error);
        ending_ = Ending::Failed;
    }

    void send(std::string_view method, const nlohmann::json& params) {
        if (auto sent = client_.send(method, params); !sent)
            fail(std::move(sent).error());
    }

    void send_size() {
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 &&
            ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
            return;
        if (size.ws_col > 0 && size.ws_row > 0)
            send("session.resize", {{"id", id_}, {"cols", size.ws_col}, {"rows", size.ws_row}});
    }

    void on_signals(const std::string& noted) {
        for (char sig : noted) {
            if (sig == SIGWINCH)
                send_size();
            else
                ending_ = Ending::Detached;
        }
    }

    void on_keys() {
        char buf[8192];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            // Without input there is nothing to steer with: leave as after the chord.
            input_open_ = false;
            ending_ = Ending::Detached;
            return;
        }
        DetachChord::Step step = chord_.feed(std::string_view(buf, static_cast<size_t>(n)));
        if (!step.to_session.empty())
            send("session.write", {{"id", id_}, {"data", pivrad::base64::encode(step.to_session)}});
        if (step.detach)
            ending_ = Ending::Detached;
    }

    void on_daemon() {
        if (Status read = client_.fill(); !read) {
            fail(std::move(read).error());
            return;
        }
        while (!ending_) {
            std::optional<Value> message = client_.take_message();
            if (!message)
                break;
            on_message(*message);
        }
    }

    void on_message(const Value& message) {
        std::optional<std::string> event = text_member(message, "event");
        if (!event) {
            // A refused write or resize means the session is gone.
            const Value* error = message.find("error");
            if (error != nullptr &&
                text_member(*error, "message").value_or("").starts_with("no session "))
                ending_ = Ending::Removed;
            return;
        }
        const Value* params = message.find("params");
        if (params == nullptr || text_member(*params, "id") != id_)
            return;
        if (*event == "session.output") {
            auto bytes = pivrad::base64::decode(text_member(*params, "data").value_or(""));
            if (bytes) {
                if (Status shown = show(*bytes); !shown)
                    fail(std::move(shown).error());
            }
        } else if (*event == "session.updated" && text_member(*params, "status") == "exited") {
            ending_ = Ending::Exited;
        } else if (*event == "session.removed") {
            ending_ = Ending::Removed;
        }
    }

    DaemonClient& client_;
    std::string id_;
    DetachChord chord_;
    AlternateScreenTracker screen_;
    RegionTracker region_;
    bool input_open_ = true;
    std::optional<Ending> ending_;
    std::optional<Error> failure_;
};

std::string farewell(Ending ending, const std::string& id) {
    switch (ending) {
        case Ending::Detached:
            return "[pivra] detached from " + id + "; the session keeps running\r\n";
        case Ending::Exited:
            return "[pivra] session " + id + " has exited\r\n";
        case Ending::Removed:
            return "[pivra] session " + id + " was removed\r\n";
        case Ending::Failed:
            break;
    }
    return "";
}

}  // namespace

void AlternateScreenTracker::feed(std::string_view output) {
    static constexpr std::array<std::pair<std::string_view, bool>, 6> switches{{
        {"\x1b[?1049h", true},
        {"\x1b[?1049l", false},
        {"\x1b[?1047h", true},
        {"\x1b[?1047l", false},
        {"\x1b[?47h", true},
        {"\x1b[?47l", false},
    }};
    std::string text = tail_ + std::string(output);
    size_t latest = 0;
    bool found = false;
    for (const auto& [sequence, enters] : switches) {
        size_t at = text.rfind(sequence);
        // Only switches that end in the new bytes count; older ones were seen last time.
        if (at == std::string::npos || at + sequence.size() <= tail_.size())
            continue;
        if (!found || at > latest) {
            latest = at;
            active_ = enters;
            found = true;
        }
    }
    tail_ = text.substr(text.size() - std::min<size_t>(text.size(), 7));
}

void RegionTracker::feed(std::string_view output) {
    for (char c : output) {
        if (c == '\x1b') {
            state_ = State::Escape;
            continue;
        }
        switch (state_) {
            case State::Ground:
                break;
            case State::Escape:
                if (c == '[') {
                    state_ = State::Csi;
                    marker_ = 0;
                    intermediate_ = any_nonzero_ = has_six_ = false;
                    parameter_ = 0;
                } else {
                    if (c == 'c')
                        region_ = origin_ = false;
                    state_ = State::Ground;
                }
                break;
            case State::Csi:
                if (c >= '0' && c <= '9') {
                    parameter_ = std::min(parameter_ * 10 + static_cast<unsigned>(c - '0'), 99999u);
                } else if (c == ';' || c == ':') {
                    end_parameter();
                } else if (c >= '<' && c <= '?') {
                    marker_ = c;
                } else if (c >= ' ' && c <= '/') {
                    intermediate_ = true;
                } else if (c >= '@' && c <= '~') {
                    end_parameter();
                    finish(c);
                    state_ = State::Ground;
                } else if (c == '\x18' || c == '\x1a' || (c & 0x80) != 0) {
                    // CAN and SUB cancel the sequence; other controls inside it act on their own.
                    state_ = State::Ground;
                }
                break;
        }
    }
}

void RegionTracker::end_parameter() {
    any_nonzero_ = any_nonzero_ || parameter_ != 0;
    has_six_ = has_six_ || parameter_ == 6;
    parameter_ = 0;
}

void RegionTracker::finish(char final) {
    if (intermediate_)
        return;
    if (marker_ == 0 && final == 'r')
        region_ = any_nonzero_;  // with no margins given, the region is the whole screen
    else if (marker_ == '?' && final == 'h' && has_six_)
        origin_ = true;
}

int run_attach(DaemonClient& client, const std::string& id, std::ostream& err) {
    pivrad::Result<Value> subscribed = client.call("session.subscribe", {{"id", id}});
    if (!subscribed) {
        err << "pivra: " << subscribed.error().full_text() << '\n';
        return 1;
    }
    auto snapshot = pivrad::base64::decode(text_member(*subscribed, "screen").value_or(""));
    const Value* session = subscribed->find("session");
    bool exited = session != nullptr && text_member(*session, "status") == "exited";

    AttachLoop loop(client, id);
    std::optional<Ending> ending;
    {
        SignalPipe signals;
        RawTerminal raw;
        std::string hello = "[pivra] attached to " + id + "; detach with " +
                            std::string(detach_chord_text) + "\r\n";
        Status shown = write_terminal(hello);
        if (shown && snapshot)
            shown = loop.show(*snapshot);
        if (!shown)
            err << "pivra: " << shown.error().full_text() << '\n';
        ending = !shown ? Ending::Failed : exited ? Ending::Exited : loop.run(signals);
        (void)write_terminal(loop.leave() + "\r\n" + farewell(*ending, id));
    }
    if (*ending != Ending::Failed)
        return 0;
    if (loop.failure())
        err << "pivra: " << loop.failure()->full_text() << '\n';
    return 1;
}

}  // namespace pivra
