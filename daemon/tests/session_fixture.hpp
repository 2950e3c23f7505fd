// A running test daemon with one client, and the small steps that session tests repeat.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base64.hpp"
#include "daemon_harness.hpp"

namespace pivrad::testing {

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        daemon.start();
        client.emplace(daemon.socket_path());
    }

    std::string home() const { return daemon.root() + "/home"; }

    // "session.create" with a folder and a size filled in when `params` has none; fails the
    // test (throws) on an error reply.
    Json create(Json params, Client* c = nullptr) {
        if (!params.contains("cwd"))
            params["cwd"] = home();
        if (!params.contains("cols"))
            params["cols"] = 80;
        if (!params.contains("rows"))
            params["rows"] = 24;
        return (c ? *c : *client).result("session.create", params);
    }

    // Subscribes and answers the decoded snapshot.
    std::string subscribe(const std::string& id, Client* c = nullptr) {
        Json r = (c ? *c : *client).result("session.subscribe", {{"id", id}});
        auto bytes = base64::decode(r["screen"].get<std::string>());
        if (!bytes.ok())
            throw std::runtime_error("snapshot is not base64");
        return *bytes;
    }

    void write(const std::string& id, const std::string& bytes) {
        client->result("session.write", {{"id", id}, {"data", base64::encode(bytes)}});
    }

    // Output of `id` until it contains `text`.
    std::string output_containing(const std::string& id, const std::string& text,
                                  Client* c = nullptr) {
        return (c ? *c : *client).output_until(id, [&](const std::string& s) {
            return s.find(text) != std::string::npos;
        });
    }

    std::string screen(const std::string& id) {
        return client->result("session.screen", {{"id", id}})["text"].get<std::string>();
    }

    bool screen_becomes(const std::string& id, const std::function<bool(const std::string&)>& ok) {
        return eventually([&] { return ok(screen(id)); });
    }

    Json wait_status(const std::string& id, const Json& until,
                     std::optional<uint64_t> timeout_ms = {}) {
        Json params = {{"id", id}, {"until", until}};
        if (timeout_ms)
            params["timeout_ms"] = *timeout_ms;
        return client->call("session.wait", params);
    }

    Json list() { return client->result("session.list"); }

    // The listed `SessionInfo` of `id` (null when it is not listed).
    Json info_of(const std::string& id) {
        for (const Json& info : list())
            if (info["id"] == id)
                return info;
        return nullptr;
    }

    // The "session.updated" event of `id` whose params satisfy `ok`.
    Json updated(const std::string& id, const std::function<bool(const Json&)>& ok,
                 Client* c = nullptr) {
        return (c ? *c : *client).event([&](const Json& e) {
            return e["event"] == "session.updated" && e["params"]["id"] == id && ok(e["params"]);
        })["params"];
    }

    TestDaemon daemon;
    std::optional<Client> client;
};

}  // namespace pivrad::testing
