// Terminal input and output of a live session: attach, input, resize, clear, screen text.
#include "session/session.hpp"
#include "session/session_access.hpp"

#include <poll.h>

#include <system_error>
#include <thread>
#include <variant>

#include "base/process_util.hpp"

namespace pivrad {

using A = SessionAccess;

Attachment attach(Session& s) {
    return A::terminal(s).with([&](Session::TerminalState& t) {
        // Subscribed under the same lock as the broadcast, so the receiver gets exactly the
        // chunks that follow the snapshot.
        OutputReceiver receiver = s.output_tx.subscribe();
        std::string snapshot;
        if (t.output) {
            // The raw output builds the receiver's scrollback; its screens are then redrawn from
            // the model, as they are now.
            snapshot =
                "\x1b"
                "c";
            snapshot += scrollback_tail(*t.output, t.screen.alternate_screen());
            snapshot += t.screen.snapshot(SnapshotScreens::NormalBeneath);
        } else {
            snapshot = t.screen.snapshot();
        }
        return Attachment{std::move(snapshot), std::move(receiver)};
    });
}

namespace {

using InputState = Session::InputState;

// Tells each waiting writer how its write ended (outside the input lock).
void complete(std::vector<QueueSender<Status>>& done, const Status& outcome) {
    for (auto& tx : done)
        tx.send(Status(outcome));
    done.clear();
}

// Writes what the terminal takes now from the front of the queue; the writers whose bytes are all
// in go to `done`. On a failure every queued write fails with it. Under the input lock.
std::optional<Error> write_queued(InputState& in, std::vector<QueueSender<Status>>& done) {
    while (!in.queue.empty()) {
        auto& front = in.queue.front();
        auto n = in.pty.write_some(front.bytes);
        if (!n)
            return std::move(n).error();
        front.bytes.erase(0, *n);
        if (!front.bytes.empty())
            return std::nullopt;
        if (front.done)
            done.push_back(std::move(*front.done));
        in.queue.pop_front();
    }
    return std::nullopt;
}

// Moves every queued writer to `failed` and empties the queue. Under the input lock.
void drop_queue(InputState& in, std::vector<QueueSender<Status>>& failed) {
    for (auto& pending : in.queue)
        if (pending.done)
            failed.push_back(std::move(*pending.done));
    in.queue.clear();
}

// Writes the queued input as the terminal takes it, until the queue is empty or the terminal
// fails. Runs on a thread of its own: it waits as long as the program does not read.
void drain_input(SessionPtr s) {
    set_thread_name("pty-input-" + s->id);
    const int fd = A::input(*s).with([](InputState& in) { return in.pty.fd(); });
    for (bool more = true; more;) {
        Status ready = wait_writable(fd);
        std::vector<QueueSender<Status>> done;
        std::vector<QueueSender<Status>> failed;
        std::optional<Error> failure = A::input(*s).with([&](InputState& in) {
            std::optional<Error> error =
                ready ? write_queued(in, done) : std::optional<Error>(ready.error());
            if (error)
                drop_queue(in, failed);
            more = !in.queue.empty();
            return error;
        });
        complete(done, Status{});
        if (failure)
            complete(failed, *failure);
    }
}

// Writes what the terminal takes now when nothing waits before it, and queues the rest; a
// drainer thread is started for a queue that was empty. Answers the outcome when the write is
// over at once, else the receiver told when it is (nothing when no answer is wanted).
std::variant<Status, std::optional<QueueReceiver<Status>>> submit_input(const SessionPtr& s,
                                                                        std::string bytes,
                                                                        bool wanted) {
    std::optional<QueueReceiver<Status>> answer;
    bool start_drainer = false;
    std::optional<Status> over = A::input(*s).with([&](InputState& in) -> std::optional<Status> {
        start_drainer = in.queue.empty();
        if (start_drainer) {
            auto n = in.pty.write_some(bytes);
            if (!n)
                return Status(std::move(n).error());
            bytes.erase(0, *n);
            if (bytes.empty())
                return Status{};
        }
        InputState::Pending pending{std::move(bytes), std::nullopt};
        if (wanted) {
            auto [tx, rx] = make_queue<Status>();
            pending.done.emplace(std::move(tx));
            answer.emplace(std::move(rx));
        }
        in.queue.push_back(std::move(pending));
        return std::nullopt;
    });
    if (over)
        return std::move(*over);
    if (start_drainer) {
        try {
            std::thread(drain_input, s).detach();
        } catch (const std::system_error& e) {
            std::vector<QueueSender<Status>> failed;
            A::input(*s).with([&](InputState& in) { drop_queue(in, failed); });
            // This write was queued first, so its own answer is among them.
            complete(failed, Error::from_errno(e.code().value()));
        }
    }
    return answer;
}

}  // namespace

asio::awaitable<Status> write_input(SessionPtr s, std::string bytes) {
    auto now = MonoClock::now();
    bool ended = A::terminal(*s).with([&](Session::TerminalState& t) {
        t.last_input_at = now;
        return t.exit_code.has_value();
    });
    // Also when something the program left behind still holds its terminal.
    if (ended)
        co_return Error::from_errno(EIO);
    auto submitted = submit_input(s, std::move(bytes), true);
    if (auto* over = std::get_if<Status>(&submitted))
        co_return std::move(*over);
    auto& answer = std::get<std::optional<QueueReceiver<Status>>>(submitted);
    auto outcome = co_await answer->recv();
    if (!outcome.has_item())
        co_return Error("the input was not written");
    co_return std::move(*outcome);
}

void queue_input(const SessionPtr& s, std::string bytes) {
    (void)submit_input(s, std::move(bytes), false);
}

bool bracketed_paste(const Session& s) {
    return A::terminal(s).with(
        [](const Session::TerminalState& t) { return t.screen.bracketed_paste(); });
}

std::string as_bracketed_paste(std::string_view text) {
    static constexpr std::string_view kEnd = "\x1b[201~";
    std::string out = "\x1b[200~";
    const std::size_t start = out.size();
    for (char c : text) {
        out.push_back(c);
        // Only the bytes just added can complete an end marker, so checking the tail suffices.
        if (out.size() - start >= kEnd.size() && std::string_view(out).ends_with(kEnd))
            out.resize(out.size() - kEnd.size());
    }
    out += kEnd;
    return out;
}

Status resize(Session& s, uint16_t cols, uint16_t rows) {
    // The program redraws for the new size as soon as the terminal has it; the reader waits for
    // this lock, so none of that redraw reaches a screen model of the old size, which would clip
    // it for good. Nothing takes the master's lock and then the terminal's.
    return A::terminal(s).with([&](Session::TerminalState& t) {
        Status st = A::master(s).with([&](PtyMaster& m) { return m.resize(rows, cols); });
        if (!st.ok())
            return st;
        t.screen.resize(rows, cols);
        ++t.generation;
        t.cols = cols;
        t.rows = rows;
        t.last_input_at = MonoClock::now();
        return Status{};
    });
}

void clear_screen(Session& s) {
    A::terminal(s).with([](Session::TerminalState& t) {
        t.screen.clear();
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
