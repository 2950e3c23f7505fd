// The life of a session over the control socket with the real binary: kill and removal (with
// companions), waiting for a status, renaming, restarting, and the poller's announcements.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/run_pivrad.hpp"
#include "support/session_fixture.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// True only for a "session.removed" event whose params are exactly an object holding this id; any
// extra member in params makes it false.
bool is_removed(const Json& e, const std::string& id) {
    return e["event"] == "session.removed" && e["params"] == Json{{"id", id}};
}

// Signal 0 checks only that the pid exists; ESRCH means no such process, while any other error
// (such as EPERM) does not count as gone. The probe goes to eventually, so it need not hold at the
// first look.
bool process_gone(int pid) {
    return eventually([pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; });
}

// A kill has two steps. The first signals the program and leaves the session listed as exited; the
// second removes it. The removal is announced to every connected client, not just the one that
// asked.
TEST_F(SessionTest, KillStopsARunningSessionAndASecondKillRemovesItForEveryClient) {
    // A second connection that makes no requests, so the test can check that announcements reach
    // bystanders as well.
    Client other(daemon.socket_path());
    Json info = create({{"command", "cat"}});
    std::string id = info["id"];

    EXPECT_EQ(client->result("session.kill", {{"id", id}}), Json::object());
    // An empty until list is answered once the session has exited, as the "exited ends every wait"
    // case further down also shows.
    EXPECT_EQ(wait_status(id, Json::array())["result"], (Json{{"status", "exited"}}));
    Json exited = updated(
        id, [](const Json& p) { return p["status"] == "exited"; }, &other);
    EXPECT_EQ(exited["exit_code"], 1);  // ended by a signal
    // After the first kill the exited session is still listed, which is why the second kill is
    // needed to remove it.
    EXPECT_EQ(list().size(), 1u);
    EXPECT_TRUE(process_gone(info["pid"]));

    // The second kill on an exited session removes it, and replies with the same empty object as
    // the first.
    EXPECT_EQ(client->result("session.kill", {{"id", id}}), Json::object());
    for (Client* c : {&*client, &other})
        EXPECT_NO_THROW(c->event([&](const Json& e) { return is_removed(e, id); }));
    EXPECT_EQ(list(), Json::array());
    // A third kill finds nothing, and the 404 message includes the id it looked for.
    EXPECT_EQ(client->call("session.kill", {{"id", id}})["error"],
              (Json{{"code", 404}, {"message", "no session " + id}}));
    // Leaving out the id is a params error, -32602, rather than a missing session.
    EXPECT_EQ(client->call("session.kill", Json::object())["error"]["code"], -32602);
}

// An agent installed after the daemon started was "not on the PATH" until the daemon restarted,
// which had captured the login environment once. A miss captures it again before answering.
TEST_F(SessionTest, AProgramInstalledAfterTheStartIsFoundByCapturingTheLoginEnvironmentAgain) {
    // At this point nothing named late-agent exists in the fake home, so the lookup misses and the
    // error tells the user how to check their shell.
    Json missing = client->call("session.create", {{"cwd", home()}, {"command", "late-agent"}});
    EXPECT_EQ(missing["error"]["message"],
              "`late-agent` isn't on the PATH of your login shell; check that a new Terminal "
              "window finds it");

    const fs::path agent = home() + "/agents/late-agent";
    // The script prints a marker and then becomes cat, so the session keeps running while the
    // screen is checked.
    write_file(agent, "#!/bin/sh\necho late agent here\nexec cat\n");
    fs::permissions(agent, fs::perms::owner_all);
    // Putting the agents folder on PATH through .profile only takes effect if the daemon runs the
    // login shell again, which is what the log check below proves.
    write_file(home() + "/.profile", "PATH=\"$HOME/agents:$PATH\"\nexport PATH\n");
    std::string id = create({{"command", "late-agent"}})["id"];
    EXPECT_TRUE(screen_becomes(
        id, [](const std::string& s) { return s.find("late agent here") != std::string::npos; }));
    EXPECT_NE(daemon.log_text().find("capturing the login environment again to look for "
                                     "late-agent"),
              std::string::npos);
}

// Companions are made with companion_of pointing at a main session. Removing the main session also
// removes its companions and stops their processes, and is announced before theirs.
TEST_F(SessionTest, RemovingASessionRemovesAndStopsItsCompanionsAfterIt) {
    std::string main_id = create({{"command", "cat"}})["id"];
    Json first = create({{"command", "cat"}, {"companion_of", main_id}});
    Json second = create({{"command", "cat"}, {"companion_of", main_id}});
    EXPECT_EQ(first["companion_of"], main_id);
    // An unknown companion_of is refused with 404 and creates nothing, so the list still holds
    // only the three sessions.
    Json r = client->call("session.create",
                          {{"cwd", home()}, {"command", "cat"}, {"companion_of", "nosuchid"}});
    EXPECT_EQ(r["error"], (Json{{"code", 404}, {"message", "no session nosuchid"}}));
    EXPECT_EQ(list().size(), 3u);

    client->result("session.kill", {{"id", main_id}});
    wait_status(main_id, Json::array());
    client->result("session.kill", {{"id", main_id}});
    std::vector<std::string> removed;
    // Three removals are expected: the main session and its two companions.
    for (int i = 0; i < 3; ++i)
        removed.push_back(client->event(
            [](const Json& e) { return e["event"] == "session.removed"; })["params"]["id"]);
    EXPECT_EQ(removed[0], main_id);
    // The two companions may be removed in either order, so they are compared as a set.
    EXPECT_EQ(std::set<std::string>(removed.begin() + 1, removed.end()),
              (std::set<std::string>{first["id"], second["id"]}));
    EXPECT_EQ(list(), Json::array());
    EXPECT_TRUE(process_gone(first["pid"]));
    EXPECT_TRUE(process_gone(second["pid"]));
}

TEST_F(SessionTest, WaitAnswersAtOnceWhenTheStatusIsThereAndTimesOutOtherwise) {
    // The shell exits at once with code 3, so the session is already exited by the time it is
    // waited on.
    std::string done = create({{"command", "/bin/sh"}, {"args", {"-c", "exit 3"}}})["id"];
    std::string running = create({{"command", "cat"}})["id"];
    // A wait for idle on an exited session still returns at once with exited, because an exit ends
    // a wait for any status.
    EXPECT_EQ(wait_status(done, {"idle"})["result"], (Json{{"status", "exited"}}));
    EXPECT_EQ(info_of(done)["exit_code"], 3);

    struct Case {
        const char* name;
        std::string id;
        Json until;
        // Each case passes a timeout in milliseconds or leaves it empty; 0 gets an answer without
        // any waiting.
        std::optional<uint64_t> timeout_ms;
        Json reply;
    };
    // The cases show the order of the checks. A known status is answered without regard to the
    // timeout, a running session that never reaches the status gets 408, an unknown id gets 404,
    // and an unknown status name is refused with -32602 even for an unknown id, so the status list
    // is checked before the id.
    const Case cases[] = {
        {"exited ends every wait", done, Json::array(), 0, {{"result", {{"status", "exited"}}}}},
        {"exited listed", done, {"exited"}, 0, {{"result", {{"status", "exited"}}}}},
        {"timeout 0",
         running,
         {"blocked"},
         0,
         {{"error", {{"code", 408}, {"message", "timed out"}}}}},
        {"timeout 200",
         running,
         {"blocked"},
         200,
         {{"error", {{"code", 408}, {"message", "timed out"}}}}},
        {"unknown id",
         "nosuchid",
         {"idle"},
         100,
         {{"error", {{"code", 404}, {"message", "no session nosuchid"}}}}},
        {"unknown status",
         "nosuchid",
         {"sleeping"},
         std::nullopt,
         {{"error",
           {{"code", -32602},
            {"message",
             "unknown variant `sleeping`, expected one of `starting`, `working`, `blocked`, "
             "`idle`, `exited`"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json r = wait_status(c.id, c.until, c.timeout_ms);
        // The reply's request id differs from call to call, so it is removed before the whole
        // reply is compared.
        r.erase("id");
        EXPECT_EQ(r, c.reply);
    }
}

// Blocked and idle are read from what the screen shows: the y/n prompt gives blocked, and once it
// is answered, clearing the screen and printing ok gives idle.
TEST_F(SessionTest, TheStatusFollowsTheScreenWhenItChanges) {
    // A question on the screen, then, once it is answered, a quiet screen without it.
    std::string id = create({{"command", "/bin/sh"},
                             {"args",
                              {"-c",
                               "printf 'Do you want to proceed? (y/n) '; read answer; "
                               "printf '\\033[2J\\033[Hok\\n'; exec cat"}}})["id"];
    EXPECT_EQ(wait_status(id, {"blocked"})["result"], (Json{{"status", "blocked"}}));
    // The carriage return ends the shell's read, which lets the script go on to clear the screen.
    write(id, "y\r");
    EXPECT_EQ(wait_status(id, {"idle"})["result"], (Json{{"status", "idle"}}));
    EXPECT_EQ(screen(id), "ok");
}

// A pending wait does not block the connection. A request sent after it is answered first, and the
// wait is answered only when the session ends.
TEST_F(SessionTest, AWaitIsAnsweredWhenItEndsWithoutHoldingUpLaterRequests) {
    std::string id = create({{"command", "cat"}})["id"];
    uint64_t wait = client->send("session.wait", {{"id", id}, {"until", {"blocked"}}});
    uint64_t info = client->send("daemon.info");
    Json first_reply;
    // Lines without an id are event announcements, so they are skipped until the first real reply.
    while (auto line = client->next_line()) {
        first_reply = Json::parse(*line);
        if (first_reply.contains("id"))
            break;
    }
    // The reply to daemon.info arrives before the wait's reply, even though the wait was sent
    // first.
    EXPECT_EQ(first_reply["id"], info);
    client->result("session.kill", {{"id", id}});
    // The kill makes the session exit, which ends the pending wait with exited even though it was
    // waiting for blocked.
    EXPECT_EQ(client->reply(wait)["result"], (Json{{"status", "exited"}}));
}

// After the client shuts its writing side, the daemon keeps the connection open for as long as a
// wait is pending. It answers everything and closes only afterwards.
TEST_F(SessionTest, APendingWaitKeepsTheConnectionOpenAfterTheClientsInputEnds) {
    std::string id = create({{"command", "cat"}})["id"];
    Client waiter(daemon.socket_path());
    uint64_t wait = waiter.send("session.wait", {{"id", id}, {"until", {"blocked"}}});
    uint64_t list_id = waiter.send("session.list");
    // Half-close: the daemon sees the end of input, but it can still write to this client.
    waiter.shutdown_write();
    EXPECT_EQ(waiter.reply(list_id)["result"].size(), 1u);
    client->result("session.kill", {{"id", id}});
    EXPECT_EQ(waiter.reply(wait)["result"], (Json{{"status", "exited"}}));
    // The daemon closes the connection only once the pending wait has been answered.
    EXPECT_TRUE(waiter.closed_by_peer());
}

TEST_F(SessionTest, RenameTrimsTheNameAndAnnouncesIt) {
    Client other(daemon.socket_path());
    std::string id = create({{"command", "cat"}})["id"];
    // The leading space and tab and the trailing multibyte sequence are all trimmed, leaving
    // "api".
    Json info = client->result("session.rename", {{"id", id}, {"name", " \t api\xe3\x80\x80"}});
    EXPECT_EQ(info["name"], "api");
    EXPECT_NO_THROW(updated(
        id, [](const Json& p) { return p["name"] == "api"; }, &other));
    EXPECT_EQ(info_of(id)["name"], "api");
    // Names that trim to nothing are refused before the id is looked up, so the unknown id gives
    // -32602 rather than 404.
    for (const char* blank : {"", "  ", "\t\xe3\x80\x80"}) {
        SCOPED_TRACE(blank);
        Json r = client->call("session.rename", {{"id", "nosuchid"}, {"name", blank}});
        EXPECT_EQ(r["error"], (Json{{"code", -32602}, {"message", "name is empty"}}));
    }
    // A usable name with an unknown id reaches the lookup and gets 404.
    EXPECT_EQ(client->call("session.rename", {{"id", "nosuchid"}, {"name", "x"}})["error"]["code"],
              404);
}

TEST_F(SessionTest, RestartStartsAnExitedSessionAgainUnderItsIdWithItsOutput) {
    // With an empty command the session takes shell input, which the writes below depend on.
    Json before = create({{"command", ""}});
    std::string id = before["id"];
    // Restart is refused while the program is still running.
    Json r = client->call("session.restart", {{"id", id}});
    EXPECT_EQ(r["error"], (Json{{"code", -32602}, {"message", "session is still running"}}));

    subscribe(id);
    // The shell computes 2+3, so "was5here" shows that the shell ran the line rather than echoing
    // the input back.
    write(id, "echo was$((2+3))here; exit\n");
    output_containing(id, "was5here");
    wait_status(id, Json::array());

    // The restart keeps the id and creation time, resets the status to starting, clears the exit
    // code and gets a new pid. The snapshot keeps the earlier output and adds the restore banner.
    Json after = client->result("session.restart", {{"id", id}});
    EXPECT_EQ(after["id"], id);
    EXPECT_EQ(after["created_at"], before["created_at"]);
    EXPECT_EQ(after["status"], "starting");
    EXPECT_EQ(after["exit_code"], nullptr);
    EXPECT_NO_THROW(updated(id, [&](const Json& p) { return p["pid"] == after["pid"]; }));
    std::string snapshot = subscribe(id);
    EXPECT_NE(snapshot.find("was5here"), std::string::npos);
    EXPECT_NE(snapshot.find("Restored after Pivra restarted"), std::string::npos);
    write(id, "echo again$((1+1))\n");
    EXPECT_NO_THROW(output_containing(id, "again2"));
    EXPECT_EQ(list().size(), 1u);
}

// Two clients restart the same exited session at once. Only one succeeds; the other sees it as
// running again.
TEST_F(SessionTest, TwoRestartsAtOnceStartTheProgramOnce) {
    std::string id = create({{"command", ""}})["id"];
    write(id, "exit\n");
    wait_status(id, Json::array());
    Client other(daemon.socket_path());
    uint64_t mine = client->send("session.restart", {{"id", id}});
    uint64_t theirs = other.send("session.restart", {{"id", id}});
    // Each reply is read on its own connection, so neither client's read holds up the other.
    Json replies[] = {client->reply(mine), other.reply(theirs)};
    int started = 0;
    for (const Json& r : replies) {
        if (r.contains("result")) {
            ++started;
        } else {
            EXPECT_EQ(r["error"],
                      (Json{{"code", -32602}, {"message", "session is still running"}}));
        }
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(list().size(), 1u);
}

// The poller reads the branch from .git/HEAD, so a folder with only that file is enough of a
// repository for this test.
TEST_F(SessionTest, ThePollerAnnouncesNewSessionsExitsAndBranchChanges) {
    std::string repo = home() + "/repo";
    fs::create_directories(repo + "/.git");
    write_file(repo + "/.git/HEAD", "ref: refs/heads/main\n");
    Json info = create({{"command", "cat"}, {"cwd", repo}});
    std::string id = info["id"];
    EXPECT_EQ(info["git_branch"], "main");
    // Once from "session.create", once from the poller's first look at it.
    updated(id, [](const Json&) { return true; });
    // The second announcement is drained too, so the branch check below cannot be met by a stale
    // update.
    updated(id, [](const Json&) { return true; });

    // Changing HEAD is the only change, so the next matching update must come from the poller
    // noticing the new branch.
    write_file(repo + "/.git/HEAD", "ref: refs/heads/feature/login\n");
    EXPECT_NO_THROW(updated(id, [](const Json& p) { return p["git_branch"] == "feature/login"; }));

    client->result("session.kill", {{"id", id}});
    EXPECT_NO_THROW(updated(id, [](const Json& p) { return p["status"] == "exited"; }));
}

}  // namespace
}  // namespace pivrad::testing
