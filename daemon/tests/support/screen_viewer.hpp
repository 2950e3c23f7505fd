// A client with a connection of its own that rebuilds a session's screen as the app does: a
// terminal fed its subscribe's snapshot and every chunk of output after it, started afresh from a
// snapshot the daemon sends after output the client lost. It reads only when told to.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/run_pivrad.hpp"
#include "support/session_fixture.hpp"
#include "terminal/terminal.hpp"

namespace pivrad::testing {

class ScreenViewer {
  public:
    ScreenViewer(const std::string& socket, std::string id, uint16_t rows, uint16_t cols)
        : client_(socket), id_(std::move(id)), rows_(rows), cols_(cols), screen_(rows, cols) {
        Json r = client_.result("session.subscribe", {{"id", id_}});
        auto bytes = base64::decode(r["screen"].get<std::string>());
        EXPECT_TRUE(bytes.ok());
        screen_.feed(bytes.ok() ? *bytes : std::string());
    }

    // Feeds what has come.
    void take() {
        using namespace std::chrono_literals;
        for (const Json& event : client_.take_events())
            take(event);
        while (auto line = client_.next_line(20ms))
            take(Json::parse(*line));
    }

    const Terminal& screen() const { return screen_; }
    // Bytes of output taken, snapshots left out.
    std::size_t output() const { return output_; }
    // Snapshots sent after output this client lost.
    int snapshots() const { return snapshots_; }

  private:
    void take(const Json& message) {
        if (message.value("event", "") != "session.output" || message["params"]["id"] != id_)
            return;
        auto bytes = base64::decode(message["params"]["data"].get<std::string>());
        ASSERT_TRUE(bytes.ok());
        if (message["params"].value("snapshot", false)) {
            screen_ = Terminal(rows_, cols_);
            ++snapshots_;
        } else {
            output_ += bytes->size();
        }
        screen_.feed(*bytes);
    }

    Client client_;
    std::string id_;
    uint16_t rows_;
    uint16_t cols_;
    Terminal screen_;
    std::size_t output_ = 0;
    int snapshots_ = 0;
};

}  // namespace pivrad::testing
