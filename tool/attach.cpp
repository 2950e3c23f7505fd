#include "attach.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
    bool alternate_screen() const { return screen_.active(); }

    Status show(std::string_view bytes) {
        screen_.feed(bytes);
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
        std::string leave(mode_reset);
        if (loop.alternate_screen())
            leave += "\x1b[?1049l";
        (void)write_terminal(leave + "\r\n" + farewell(*ending, id));
    }
    if (*ending != Ending::Failed)
        return 0;
    if (loop.failure())
        err << "pivra: " << loop.failure()->full_text() << '\n';
    return 1;
}

}  // namespace pivra
