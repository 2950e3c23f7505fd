// The real daemon restarted on the same folder: what it saves on the way down and what the next
// one brings back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "state/state_files.hpp"
#include "support/daemon_harness.hpp"
#include "wire/base64.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Returns the permission bits including setuid, setgid and sticky (mask 07777), or 0 when lstat
// fails; lstat reads a symlink's own mode instead of its target's.
unsigned mode_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Collects the "session.output" bytes of `id` until `expect` shows up in them.
void output_until(Client& c, const std::string& id, const std::string& expect) {
    // Output accumulates across events, so a marker split over two chunks is still found; a chunk
    // that fails to decode is dropped.
    std::string out;
    while (!contains(out, expect)) {
        Json e = c.event([&](const Json& j) {
            return j["event"] == "session.output" && j["params"]["id"] == id;
        });
        auto bytes = base64::decode(e["params"]["data"].get<std::string>());
        if (bytes.ok())
            out += *bytes;
    }
}

// Each test gets a fresh TempDir; the daemon's files live under root/sock, and the login shell's
// home and working folder sit beside them.
class Restart : public ::testing::Test {
  protected:
    fs::path root() const { return tmp_.path(); }
    fs::path home() const { return root() / "home"; }
    fs::path work() const { return root() / "work"; }
    // The sessions list and the output-log folder are both expected under the socket's folder,
    // here root/sock.
    fs::path sessions_file() const { return root() / "sock" / "pivrad.sessions.json"; }
    fs::path history() const { return root() / "sock" / "pivrad.history"; }

    // Creates work/sub for the cd in the first test; a test that sets profile_extra_ must call
    // SetUp again so the profile is rewritten with it.
    void SetUp() override {
        fs::create_directories(work() / "sub");
        fs::create_directories(root() / "sock");
        // The login shell puts the stand-in agents of home/bin first on the PATH.
        write_file(home() / ".profile", "PATH=\"$HOME/bin:$PATH\"\nexport PATH\n" + profile_extra_);
    }

    // A stack_kib of 0 leaves the daemon's stack at its default size.
    std::unique_ptr<TestDaemon> start(unsigned stack_kib = 0) {
        auto d = std::make_unique<TestDaemon>(root().string());
        if (stack_kib != 0)
            d->limit_stack(stack_kib);
        d->start();
        return d;
    }

    // Writes a shell script into home/bin, the first PATH entry of the login shell, and makes it
    // executable for owner and group.
    void stand_in(const std::string& name, const std::string& body) const {
        fs::path path = home() / "bin" / name;
        write_file(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }

    // Throws on any reply without "result", so a failed call aborts the test with the reply text
    // instead of comparing against null.
    static Json result(const Json& reply) {
        if (!reply.contains("result"))
            throw std::runtime_error("error reply: " + reply.dump());
        return reply["result"];
    }

    static Json create(Client& c, Json params) { return result(c.call("session.create", params)); }

    // Returns a null Json when the id is not in the list; callers check is_null.
    static Json listed(Client& c, const std::string& id) {
        for (const Json& s : result(c.call("session.list")))
            if (s["id"] == id)
                return s;
        return nullptr;
    }

    // Subscribing returns the current screen base64-encoded; a decode failure yields an empty
    // string, which then fails the content checks.
    static std::string screen_of(Client& c, const std::string& id) {
        auto bytes = base64::decode(
            result(c.call("session.subscribe", {{"id", id}}))["screen"].get<std::string>());
        return bytes.ok() ? *bytes : "";
    }

    // Runs `command` in a subscribed shell session and waits for `expect` in its output.
    static void run_in(Client& c, const std::string& id, const std::string& command,
                       const std::string& expect) {
        // A failed send throws through result before any wait starts.
        result(c.call("session.send", {{"id", id}, {"text", command}, {"enter", true}}));
        output_until(c, id, expect);
    }

    bool saved_file_holds(const std::string& part) const {
        return contains(read_file(sessions_file()), part);
    }

    TempDir tmp_;
    std::string profile_extra_;
};

TEST_F(Restart, ShutdownSavesEverythingAndTheNextStartRestoresTheShellWhereItWas) {
    std::string id;
    uint64_t created_at = 0;
    {
        auto d = start();
        Client c(d->socket_path());
        Json info = create(c, {{"cwd", work().string()},
                               {"command", ""},
                               {"cols", 100},
                               {"rows", 30},
                               {"env", Json::array({Json::array({"A", "1"})})}});
        id = info["id"];
        created_at = info["created_at"];
        result(c.call("session.subscribe", {{"id", id}}));
        run_in(c, id, "cd sub && echo marker-$((6*7))", "marker-42");
        // The reply id is 4 because shutdown is this client's fourth call: create, subscribe,
        // send, shutdown.
        EXPECT_EQ(c.call("daemon.shutdown"), (Json{{"id", 4}, {"result", Json::object()}}));
        EXPECT_EQ(d->wait_exit(), 0);
        EXPECT_TRUE(contains(d->log_text(), "shutdown requested"));
    }

    // canonical resolves any symlink in the temporary root; the saved dir is compared with the
    // resolved path while params.cwd keeps work() as it was given.
    const std::string dir = fs::canonical(work() / "sub").string();
    // The whole file is compared byte for byte, including its two-space indentation and field
    // order, with id and created_at taken from the create reply.
    EXPECT_EQ(read_file(sessions_file()),
              "{\n"
              "  \"version\": 1,\n"
              "  \"sessions\": [\n"
              "    {\n"
              "      \"id\": \"" +
                  id +
                  "\",\n"
                  "      \"created_at\": " +
                  std::to_string(created_at) +
                  ",\n"
                  "      \"params\": {\n"
                  "        \"name\": \"sh\",\n"
                  "        \"cwd\": \"" +
                  work().string() +
                  "\",\n"
                  "        \"command\": \"\",\n"
                  "        \"args\": [],\n"
                  "        \"env\": [\n"
                  "          [\n"
                  "            \"A\",\n"
                  "            \"1\"\n"
                  "          ]\n"
                  "        ],\n"
                  "        \"cols\": 100,\n"
                  "        \"rows\": 30\n"
                  "      },\n"
                  "      \"resume\": {\n"
                  "        \"kind\": \"shell\"\n"
                  "      },\n"
                  "      \"dir\": \"" +
                  dir +
                  "\"\n"
                  "    }\n"
                  "  ]\n"
                  "}");
    // The list and each log are owner-only (0600) and the history folder is 0700.
    EXPECT_EQ(mode_of(sessions_file()), 0600u);
    EXPECT_EQ(mode_of(history()), 0700u);
    EXPECT_EQ(mode_of(history() / (id + ".log")), 0600u);
    EXPECT_TRUE(contains(read_file(history() / (id + ".log")), "marker-42"));
    // No temporary file is left behind once the renames that replace the files have finished.
    EXPECT_FALSE(fs::exists(root() / "sock" / "pivrad.sessions.json.tmp"));
    EXPECT_FALSE(fs::exists(history() / (id + ".log.tmp")));

    // A second daemon on the same root must bring the session back from those files.
    auto d = start();
    Client c(d->socket_path());
    Json info = listed(c, id);
    ASSERT_FALSE(info.is_null());
    EXPECT_EQ(info["created_at"], created_at);
    EXPECT_EQ(info["name"], "sh");
    std::string screen = screen_of(c, id);
    EXPECT_TRUE(contains(screen, "marker-42"));
    EXPECT_TRUE(contains(screen, "\u2500\u2500 Restored after Pivra restarted \u2500\u2500"));
    // The replayed output comes before the restore banner.
    EXPECT_LT(screen.find("marker-42"), screen.find("Restored after"));
    // The new shell starts in the folder the old one had moved to, not in the cwd it was created
    // with.
    run_in(c, id, "echo \"in:$(pwd)\"", "in:" + dir);
    EXPECT_TRUE(contains(d->log_text(), "restored session"));

    // The list is written again about a second after the restore; the output logs are not saved
    // until a minute after start, so the log still holds what the first daemon wrote.
    const std::string log_before = read_file(history() / (id + ".log"));
    // Waits until the list has a later mtime than the log, which shows the list was written again
    // while the log was not.
    ASSERT_TRUE(eventually([&] {
        return fs::last_write_time(sessions_file()) >
               fs::last_write_time(history() / (id + ".log"));
    }));
    EXPECT_EQ(read_file(history() / (id + ".log")), log_before);
    EXPECT_FALSE(contains(log_before, "Restored after"));
}

// A shell that printed megabytes has them replayed into its screen model at the next start and at
// a restart of the session. The daemons run on a small stack, on which the screen model given a
// replay in one piece overflows it at once.
TEST_F(Restart, AShellWithMegabytesOfOutputIsRestoredAndRestartedOnASmallStack) {
    // 1024 KiB is the small stack both daemons run on.
    constexpr unsigned kStackKib = 1024;
    const struct {
        const char* kind;
        const char* command;
    } cases[] = {
        {"plain", "seq 1 340000"},
        {"coloured", "seq 1 200000 | awk '{ printf \"\\033[3%dm%s\\033[0m\\n\", $1 % 7, $1 }'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        std::string id;
        {
            auto d = start(kStackKib);
            Client c(d->socket_path());
            id = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
            result(c.call("session.subscribe", {{"id", id}}));
            run_in(c, id, std::string(test.command) + "; echo end-$((6*7))", "end-42");
            // An exit status of 128 + SIGTERM means the process ended by that signal.
            EXPECT_EQ(d->stop(SIGTERM), 128 + SIGTERM);
        }
        // Checks that the replay really is megabytes before the second daemon is started.
        ASSERT_GT(fs::file_size(history() / (id + ".log")), 2'000'000u);

        auto d = start(kStackKib);
        Client c(d->socket_path());
        std::string screen = screen_of(c, id);
        EXPECT_TRUE(contains(screen, "end-42"));
        EXPECT_TRUE(contains(screen, "Restored after Pivra restarted"));
        // Waiting for "\n" only needs some output after the exit; the status check below waits for
        // the end.
        run_in(c, id, "exit", "\n");
        ASSERT_TRUE(eventually([&] { return listed(c, id)["status"] == "exited"; }));

        // A restart replays the saved output again, so the small stack is exercised a second time.
        result(c.call("session.restart", {{"id", id}}));
        screen = screen_of(c, id);
        EXPECT_TRUE(contains(screen, "Restored after Pivra restarted"));
        run_in(c, id, "echo again-$((1+1))", "again-2");
        result(c.call("session.kill", {{"id", id}}));
        EXPECT_EQ(d->stop(SIGTERM), 128 + SIGTERM);
    }
}

// Three sessions are made, one of which exits, so the saved list must hold only the two live ones.
TEST_F(Restart, SigtermSavesLiveSessionsWithTheirNamesAndEndsTheProcessBySigterm) {
    std::set<std::string> live;
    {
        auto d = start();
        Client c(d->socket_path());
        std::string first = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
        std::string second =
            create(c, {{"cwd", work().string()}, {"command", ""}, {"name", "build"}})["id"];
        result(c.call("session.rename", {{"id", first}, {"name", "renamed one"}}));
        std::string gone = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
        result(c.call("session.send", {{"id", gone}, {"text", "exit"}, {"enter", true}}));
        ASSERT_TRUE(eventually([&] { return listed(c, gone)["status"] == "exited"; }));
        live = {first, second};
        // A second SIGTERM during the save does not cut it short.
        ::kill(d->pid(), SIGTERM);
        EXPECT_EQ(d->stop(SIGTERM), 128 + SIGTERM);
        std::string log = d->log_text();
        // find equal to rfind means the message appears at most once; the next check requires it
        // at least once.
        EXPECT_EQ(log.find("SIGTERM; saving sessions"), log.rfind("SIGTERM; saving sessions"));
        EXPECT_TRUE(contains(log, "SIGTERM; saving sessions"));
    }
    // The list is read with the daemon's own loader, so a parse failure shows its full error text.
    auto saved = load_sessions_file(sessions_file());
    ASSERT_TRUE(saved.ok()) << saved.error().full_text();
    std::set<std::string> saved_ids;
    for (const SavedSession& s : *saved)
        saved_ids.insert(s.id);
    EXPECT_EQ(saved_ids, live) << "the exited session is not saved";

    auto d = start();
    Client c(d->socket_path());
    for (const SavedSession& s : *saved) {
        Json info = listed(c, s.id);
        ASSERT_FALSE(info.is_null()) << s.id;
        EXPECT_EQ(info["created_at"], s.created_at);
        // Both the renamed name and the one given at create survive the restart.
        EXPECT_EQ(info["name"], *s.params.name);
    }
    // Exactly two sessions come back; the exited one is not recreated.
    EXPECT_EQ(result(c.call("session.list")).size(), 2u);
    std::set<std::string> names;
    for (const SavedSession& s : *saved)
        names.insert(*s.params.name);
    EXPECT_EQ(names, (std::set<std::string>{"renamed one", "build"}));
}

// The expected bytes are the encoding of an empty SessionsFile; the history folder must not exist
// yet because no output log is written at start.
TEST_F(Restart, AFirstStartWritesAnEmptyListAboutASecondLaterAndWarnsAboutNothing) {
    auto d = start();
    ASSERT_TRUE(eventually([&] { return fs::exists(sessions_file()); }));
    EXPECT_EQ(read_file(sessions_file()), encode_sessions_file(SessionsFile{}));
    EXPECT_FALSE(contains(d->log_text(), "not restoring sessions"));
    EXPECT_FALSE(fs::exists(history())) << "no output log is saved at start";
}

TEST_F(Restart, AnUnreadableListIsSetAsideInsteadOfOverwritten) {
    const std::string first_bad = "{\"version\": 1, \"sessions\": [{\"id\": \"x\"}]}";
    write_file(sessions_file(), first_bad);
    {
        auto d = start();
        Client c(d->socket_path());
        ASSERT_TRUE(eventually(
            [&] { return contains(d->log_text(), "moved the unreadable sessions file aside"); }));
        EXPECT_TRUE(
            contains(d->log_text(), "not restoring sessions: invalid " + sessions_file().string() +
                                        ": missing field `created_at` at line 1 column 39"));
        // A session is created so the next write of the list differs from the bad file.
        std::string id = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
        ASSERT_TRUE(
            eventually([&] { return fs::exists(sessions_file()) && saved_file_holds(id); }));
        // SIGKILL skips the final save, so the file on disk is the one the running daemon already
        // wrote.
        d->stop(SIGKILL);
    }
    // The original bad bytes are kept in .bad, not overwritten.
    EXPECT_EQ(read_file(sessions_file().string() + ".bad"), first_bad);

    // An unsupported version is also set aside; as .bad is taken, this one goes to .bad.1.
    write_file(sessions_file(), "{\"version\": 2, \"sessions\": []}");
    auto d = start();
    ASSERT_TRUE(eventually([&] { return fs::exists(sessions_file().string() + ".bad.1"); }));
    EXPECT_TRUE(contains(d->log_text(), "not restoring sessions: unsupported version 2 in " +
                                            sessions_file().string()));
    EXPECT_EQ(read_file(sessions_file().string() + ".bad"), first_bad) << "the older one is kept";
    EXPECT_EQ(read_file(sessions_file().string() + ".bad.1"), "{\"version\": 2, \"sessions\": []}");
}

// A session whose agent is missing at start stays in the list, so it comes back once the agent is
// installed again.
TEST_F(Restart, ASessionThatCannotStartKeepsItsRecordAndResumesOnceItsAgentIsBack) {
    SavedSession codex;
    codex.id = "c0dec0de";
    codex.created_at = 1'700'000'000;
    codex.params.name = "codex";
    codex.params.cwd = work().string();
    codex.params.command = "codex";
    codex.params.args = {"-m", "o3", "fix the tests"};
    codex.resume = Resume{Resume::Kind::Codex, std::nullopt};
    // The record is written with the daemon's own encoder before any daemon starts.
    ASSERT_TRUE(save_sessions_file(sessions_file(), {codex}).ok());
    {
        auto d = start();
        Client c(d->socket_path());
        std::string shell = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
        ASSERT_TRUE(eventually([&] { return saved_file_holds(shell); }));
        auto saved = load_sessions_file(sessions_file());
        ASSERT_TRUE(saved.ok());
        ASSERT_EQ(saved->size(), 2u);
        // The unstarted record is kept unchanged ahead of the new shell.
        EXPECT_EQ((*saved)[0], codex) << "kept as it was, oldest first";
        std::string log = d->log_text();
        EXPECT_TRUE(contains(
            log, "could not restore session: `codex` isn't on the PATH of your login shell"));
        EXPECT_TRUE(contains(log, "session=c0dec0de"));
        // The record stays in the file but not in the session list while its agent is missing.
        EXPECT_TRUE(listed(c, "c0dec0de").is_null());
        EXPECT_EQ(d->stop(SIGTERM), 128 + SIGTERM);
    }
    stand_in("codex", "echo \"codex-args:$*\"\nexec /bin/cat\n");
    auto d = start();
    Client c(d->socket_path());
    Json info = listed(c, "c0dec0de");
    ASSERT_FALSE(info.is_null()) << d->log_text();
    // The restore rewrites the launch as "resume --last" followed by the saved -m o3, and the
    // prompt "fix the tests" is not passed again.
    EXPECT_EQ(info["args"], Json::array({"resume", "--last", "-m", "o3"}))
        << "the only codex session of its folder";
}

// A hand-edited list may hold ids that the daemon never makes; they would name files outside
// the output-log folder. Each is skipped with one warning and stays in the list.
TEST_F(Restart, IdsNotOfTheDaemonsFormAreNotRestored) {
    // Each id differs from the accepted 0123abcd: a parent path, a slash, upper case, seven or
    // nine characters, or empty.
    const std::vector<std::string> bad = {"../x", "a/b", "ABCDEF12", "1234567", "0123abcd0", ""};
    std::vector<SavedSession> saved;
    for (const std::string& id : bad) {
        SavedSession s;
        s.id = id;
        s.created_at = 1'700'000'000;
        s.params.cwd = work().string();
        s.params.command = "";
        s.resume = Resume{Resume::Kind::Shell, std::nullopt};
        saved.push_back(s);
    }
    // Copies the first record and gives it the one id that is restored.
    saved.push_back(saved.front());
    saved.back().id = "0123abcd";
    ASSERT_TRUE(save_sessions_file(sessions_file(), saved).ok());
    auto d = start();
    Client c(d->socket_path());
    Json list = result(c.call("session.list"));
    ASSERT_EQ(list.size(), 1u) << d->log_text();
    EXPECT_EQ(list[0]["id"], "0123abcd");
    ASSERT_TRUE(eventually([&] { return saved_file_holds("0123abcd"); }));
    const std::string log = d->log_text();
    for (const std::string& id : bad) {
        SCOPED_TRACE(id);
        // An empty id appears in the log as a pair of quotes.
        const std::string shown = id.empty() ? "\"\"" : id;
        const std::string warning =
            "not restoring a session whose id is not of the daemon's form session=" + shown + "\n";
        std::size_t first = log.find(warning);
        EXPECT_NE(first, std::string::npos) << log;
        // Searching again from first + 1 must find no second copy of the same warning.
        EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "one warning";
    }
    auto kept = load_sessions_file(sessions_file());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->size(), saved.size()) << "the records stay in the list";
    // Nothing was written through the "../x" id into root.
    EXPECT_FALSE(fs::exists(root() / "x.log"));
}

// A name saved before names were bounded would make every session list as long as it is, at
// every start.
TEST_F(Restart, ASavedNameLongerThanNamesMayBeIsCut) {
    SavedSession shell;
    shell.id = "5ea51de0";
    shell.created_at = 1'700'000'000;
    // The name is kMaxSessionNameBytes - 1 'n' bytes, the two-byte é, then 1 MiB of 'x'; cutting
    // at kMaxSessionNameBytes bytes would split the é, so the result keeps only the 'n' bytes.
    shell.params.name =
        std::string(kMaxSessionNameBytes - 1, 'n') + "\xc3\xa9" + std::string(1 << 20, 'x');
    shell.params.cwd = work().string();
    shell.params.command = "";
    shell.resume = Resume{Resume::Kind::Shell, std::nullopt};
    ASSERT_TRUE(save_sessions_file(sessions_file(), {shell}).ok());
    auto d = start();
    Client c(d->socket_path());
    Json info = listed(c, "5ea51de0");
    ASSERT_FALSE(info.is_null()) << d->log_text();
    EXPECT_EQ(info["name"], std::string(kMaxSessionNameBytes - 1, 'n')) << "cut before the é";
}

// A 70 MB working folder saved by a daemon that did not bound it made every start's session list
// 73 MB. Records past the bounds of "session.create" are let go of; the others are restored.
TEST_F(Restart, ASavedSessionWithLaunchTextsPastTheirBoundsIsLetGo) {
    SavedSession fine;
    fine.id = "f1e0f1e0";
    fine.created_at = 1'700'000'000;
    fine.params.cwd = work().string();
    fine.resume = Resume{Resume::Kind::Shell, std::nullopt};
    SavedSession huge = fine;
    huge.id = "b1bb1e00";
    // Adds an 8 MiB path segment, past the 4095-byte cwd bound named in the warning.
    huge.params.cwd = work().string() + "/" + std::string(8 << 20, 'a');
    SavedSession many = fine;
    many.id = "a0a0a0a0";
    many.params.command = "/bin/sh";
    // 100 arguments of 1000 bytes make 100,000 bytes, past the 65536-byte total for args.
    many.params.args.assign(100, std::string(1000, 'x'));
    ASSERT_TRUE(save_sessions_file(sessions_file(), {huge, fine, many}).ok());
    auto d = start();
    Client c(d->socket_path());
    Json list = result(c.call("session.list"));
    ASSERT_EQ(list.size(), 1u) << d->log_text();
    EXPECT_EQ(list[0]["id"], "f1e0f1e0");
    const std::string log = d->log_text();
    EXPECT_TRUE(contains(log,
                         "not restoring a session: `cwd` is longer than 4095 bytes "
                         "session=b1bb1e00"))
        << log.substr(0, 2000);
    EXPECT_TRUE(contains(log,
                         "not restoring a session: `args` is longer than 65536 bytes in "
                         "all session=a0a0a0a0"));
    // Once the list is rewritten without the oversized record, it must stay under 64 KiB.
    ASSERT_TRUE(eventually([&] { return !saved_file_holds("b1bb1e00"); }));
    EXPECT_LT(fs::file_size(sessions_file()), 64u << 10);
}

TEST_F(Restart, KillingTheIdOfASessionThatCannotStartLetsItsRecordGo) {
    SavedSession codex;
    codex.id = "c0dec0de";
    codex.created_at = 1'700'000'000;
    codex.params.cwd = work().string();
    codex.params.command = "codex";
    codex.resume = Resume{Resume::Kind::Codex, std::nullopt};
    ASSERT_TRUE(save_sessions_file(sessions_file(), {codex}).ok());
    auto d = start();
    Client c(d->socket_path());
    // Killing a record that never started answers with an empty result and drops the record.
    EXPECT_EQ(c.call("session.kill", {{"id", "c0dec0de"}})["result"], Json::object());
    ASSERT_TRUE(eventually([&] { return !saved_file_holds("c0dec0de"); })) << d->log_text();
    Json again = c.call("session.kill", {{"id", "c0dec0de"}});
    // The second kill finds no record and gets 404.
    EXPECT_EQ(again["error"]["code"], 404) << "the record is gone";
}

TEST_F(Restart, OpencodeSessionsSavedWithoutAnIdAreGivenTheOneDiscoveryFinds) {
    // The discovery listing holds one session in the working folder, with id ses_found.
    const std::string listing =
        "[{\"id\":\"ses_found\",\"created\":1700000001000,\"updated\":5,\"directory\":\"" +
        work().string() + "\"}]\n";
    write_file(root() / "listing.json", listing);
    stand_in("opencode", "if [ \"$1\" = session ]; then /bin/cat '" +
                             (root() / "listing.json").string() +
                             "'; exit 0; fi\necho \"opencode-args:$*\"\nexec /bin/cat\n");
    SavedSession oc;
    oc.id = "0c0c0c0c";
    oc.created_at = 1'700'000'000;
    oc.params.cwd = work().string();
    oc.params.command = "opencode";
    oc.params.args = {"--prompt", "go", "--model", "m"};
    oc.resume = Resume{Resume::Kind::OpenCode, std::nullopt};
    ASSERT_TRUE(save_sessions_file(sessions_file(), {oc}).ok());

    auto d = start();
    Client c(d->socket_path());
    Json info = listed(c, oc.id);
    ASSERT_FALSE(info.is_null()) << d->log_text();
    // "--prompt go" is replaced by "--session ses_found", and "--model m" is kept.
    EXPECT_EQ(info["args"], Json::array({"--session", "ses_found", "--model", "m"}));
    // The id found is saved in the record's resume data.
    ASSERT_TRUE(eventually([&] { return saved_file_holds("\"session_id\": \"ses_found\""); }));
    auto saved = load_sessions_file(sessions_file());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ((*saved)[0].params.args, oc.params.args)
        << "the request's own arguments are saved, not the launch's";
}

TEST_F(Restart, ClaudeStartsUnderItsOwnIdAnswersFromItsTranscriptAndResumesIt) {
    // Sets the config folder in the profile, then reruns SetUp so .profile is rewritten with it.
    profile_extra_ = "CLAUDE_CONFIG_DIR=\"$HOME/claude-config\"\nexport CLAUDE_CONFIG_DIR\n";
    SetUp();
    stand_in("claude", "echo \"claude-args:$*\"\nexec /bin/cat\n");
    auto d = start();
    Client c(d->socket_path());
    Json info = create(
        c,
        {{"cwd", work().string()}, {"command", "claude"}, {"args", {"--model", "opus", "fix it"}}});
    std::string id = info["id"];
    // Five arguments: "--session-id", the generated id, then the three given.
    ASSERT_EQ(info["args"].size(), 5u);
    std::string conversation = info["args"][1];
    EXPECT_EQ(info["args"],
              Json::array({"--session-id", conversation, "--model", "opus", "fix it"}));
    EXPECT_TRUE(info["resumable"].get<bool>());

    ASSERT_TRUE(eventually([&] {
        return contains(result(c.call("session.screen", {{"id", id}}))["text"], "claude-args");
    }));
    // Before any transcript exists, the last answer is read from the screen.
    Json answer = result(c.call("session.last_answer", {{"id", id}}));
    EXPECT_EQ(answer["source"], "screen");
    EXPECT_TRUE(contains(answer["text"], "claude-args:--session-id " + conversation));

    // A transcript named after the conversation id makes the next answer come from it.
    write_file(home() / "claude-config" / "projects" / "-work" / (conversation + ".jsonl"),
               "{\"type\":\"user\",\"message\":{\"content\":\"fix it\"}}\n"
               "{\"type\":\"assistant\",\"message\":{\"content\":[{\"type\":\"text\",\"text\":"
               "\"All fixed.\"}]}}\n");
    EXPECT_EQ(result(c.call("session.last_answer", {{"id", id}})),
              (Json{{"source", "transcript"}, {"text", "All fixed."}}));

    result(c.call("session.kill", {{"id", id}}));
    ASSERT_TRUE(eventually([&] { return listed(c, id)["status"] == "exited"; }));
    // A restart after kill resumes the same conversation, keeps "--model opus", drops the prompt
    // and keeps created_at.
    Json restarted = result(c.call("session.restart", {{"id", id}}));
    EXPECT_EQ(restarted["args"], Json::array({"--resume", conversation, "--model", "opus"}));
    EXPECT_EQ(restarted["created_at"], info["created_at"]);
}

// The output logs and the list are replaced through renames: a daemon killed at any moment of its
// final save leaves each file as it was before or as it was meant to be, never cut short. The
// test kills the daemon the moment it sees the save begin (a temporary file appears, or the file
// itself changes), which is the middle of the write.
TEST_F(Restart, ADaemonKilledWhileSavingLeavesWholeFiles) {
    // Prints 1.5 MB of 'x' so the log write lasts long enough to be caught mid-way.
    const std::string print = "head -c 1500000 /dev/zero | tr '\\0' x; echo; echo END-$((1+1))";
    std::string id;
    // Four rounds: even rounds watch the output log, odd rounds the sessions list.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        auto d = start();
        Client c(d->socket_path());
        // The session is reused when the previous round's daemon restored it; otherwise a new one
        // is made and waited for in the list.
        if (id.empty() || listed(c, id).is_null()) {
            id = create(c, {{"cwd", work().string()}, {"command", ""}})["id"];
            ASSERT_TRUE(eventually([&] { return saved_file_holds(id); }));
        }
        result(c.call("session.subscribe", {{"id", id}}));
        run_in(c, id, print, "END-2");

        fs::path log = history() / (id + ".log");
        const bool watch_list = round % 2 == 1;
        fs::path watched = watch_list ? sessions_file() : log;
        fs::path temporary = watched.string() + ".tmp";
        // Returns -1 when the file is missing, so a file that appears also counts as a change.
        auto size_now = [](const fs::path& p) {
            std::error_code ec;
            auto n = fs::file_size(p, ec);
            return ec ? -1 : static_cast<long long>(n);
        };
        // Combines seconds and nanoseconds into one count so changes within the same second are
        // seen; -1 when stat fails.
        auto mtime_now = [](const fs::path& p) {
            struct stat st {};
            return ::stat(p.c_str(), &st) == 0
                       ? st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1'000'000'000LL
                       : -1;
        };
        const long long size_before = size_now(watched);
        const long long mtime_before = mtime_now(watched);
        ::kill(d->pid(), SIGTERM);
        // No pause between looks: the write lasts a few milliseconds at most.
        bool caught = false;
        // Busy-polls until a sign of the save shows up or kPatience runs out.
        for (auto deadline = std::chrono::steady_clock::now() + kPatience;
             !caught && std::chrono::steady_clock::now() < deadline;)
            caught = fs::exists(temporary) || size_now(watched) != size_before ||
                     mtime_now(watched) != mtime_before;
        // SIGKILL lands while the save is under way.
        d->stop(SIGKILL);
        EXPECT_TRUE(caught) << "the save began";

        // The list must still parse, whether it is the old file or the new one.
        auto saved = load_sessions_file(sessions_file());
        ASSERT_TRUE(saved.ok()) << saved.error().full_text();
        // A round whose log does not exist is judged on the list alone.
        if (!fs::exists(log))
            continue;
        std::string text = read_file(log);
        auto end = text.rfind("END-2");
        ASSERT_NE(end, std::string::npos) << "log of " << text.size() << " bytes lacks its end";
        // At most 200 bytes may follow the last "END-2", which leaves room for the prompt but not
        // for a cut-off file.
        EXPECT_LT(text.size() - end, 200u) << "only the prompt follows the last command's output";
    }
}

}  // namespace
}  // namespace pivrad::testing
