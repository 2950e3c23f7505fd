/*
 * Tests that session records and shell output survive saves. Several threads save the session list
 * at once, and the file must end up with the final state. Records are written in order of creation
 * time. A forgotten record is dropped and its history log pruned. Output that failed to save is
 * written by the next save. Each test keeps its files in its own TempDir.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "state/persistence.hpp"
#include "state/state_files.hpp"
#include "support/daemon_harness.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad {
namespace {

using testing::eventually;
using testing::read_file;
using testing::TempDir;

// Both the id "k<n>" and the creation time come from n, so ordering by creation time matches
// ordering by n. The other fields are fixed, so two calls with the same n compare equal.
SavedSession record(uint64_t n) {
    SavedSession s;
    s.id = "k" + std::to_string(n);
    s.created_at = n;
    s.params.cwd = "/w";
    s.resume = Resume{Resume::Kind::Codex, std::nullopt};
    return s;
}

// The savers, the shutdown and SIGTERM may all write the list at once: every write succeeds (they
// share one temporary name) and the file ends up holding the latest state, not an older snapshot.
TEST(SessionListSaves, OverlappingSavesAllSucceedAndTheLastStateWins) {
    TempDir tmp;
    SessionStore state;
    state.sessions_file = (tmp.path() / "p.sessions.json").string();
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    // Eight threads make fifty saves each. Each list holds (i*8+t)%40+1 records, so successive
    // snapshots differ: t=3, i=5 gives 43%40=3, which is four records, k0 to k3.
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&, t] {
            for (uint64_t i = 0; i < 50; ++i) {
                std::vector<SavedSession> list;
                for (uint64_t k = 0; k <= (i * 8 + static_cast<uint64_t>(t)) % 40; ++k)
                    list.push_back(record(k));
                state.sessions.set_unrestored(std::move(list));
                if (!save_session_list(state).ok())
                    ++failures;
            }
        });
    }
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    // The expected bytes come from encoding the snapshot taken after every writer has joined, so a
    // file left by an older overlapping save would not match.
    EXPECT_EQ(read_file(state.sessions_file),
              encode_sessions_file(SessionsFile{1, session_list_snapshot(state)}));
}

TEST(SessionListSaves, KeptRecordsAreWrittenOldestFirst) {
    TempDir tmp;
    SessionStore state;
    state.sessions_file = (tmp.path() / "p.sessions.json").string();
    // The records are inserted out of creation order, so the sorted result below comes from the
    // save itself.
    state.sessions.set_unrestored({record(30), record(10), record(20)});
    ASSERT_TRUE(save_session_list(state).ok());
    auto loaded = load_sessions_file(state.sessions_file);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, (std::vector<SavedSession>{record(10), record(20), record(30)}));
}

TEST(SessionListSaves, AForgottenRecordIsLeftOutAndItsLogPrunedAtTheNextSaves) {
    TempDir tmp;
    SessionStore state;
    state.sessions_file = (tmp.path() / "p.sessions.json").string();
    state.history_dir = (tmp.path() / "p.history").string();
    state.sessions.set_unrestored({record(10), record(20)});
    ASSERT_TRUE(write_history_log(state.history_dir, "k10", "old output").ok());
    // The "k99" log has no matching record, so the first save_all_sessions is expected to prune
    // it.
    ASSERT_TRUE(write_history_log(state.history_dir, "k99", "stale").ok());
    save_all_sessions(state);
    EXPECT_EQ(read_history_log(state.history_dir, "k10"), "old output") << "kept with its record";
    EXPECT_EQ(read_history_log(state.history_dir, "k99"), std::nullopt);

    EXPECT_TRUE(state.sessions.forget_unrestored("k10"));
    // A second forget finds nothing left to remove and reports false.
    EXPECT_FALSE(state.sessions.forget_unrestored("k10"));
    save_all_sessions(state);
    auto loaded = load_sessions_file(state.sessions_file);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, std::vector<SavedSession>{record(20)});
    // The log of the forgotten record is removed by the same save that leaves its record out.
    EXPECT_EQ(read_history_log(state.history_dir, "k10"), std::nullopt);
}

// A shell's output that could not be written is written by the next save, even when the shell
// printed nothing since.
TEST(OutputLogSaves, OutputThatCouldNotBeSavedIsSavedNextTime) {
    TempDir tmp;
    SessionStore state;
    state.history_dir = (tmp.path() / "p.history").string();
    // A regular file sits where the history folder should be, so the first save of output logs
    // cannot create the folder and fails.
    std::ofstream(state.history_dir) << "a file where the folder belongs";
    CreateSessionParams params;
    params.cwd = tmp.path().string();
    params.cols = 80;
    params.rows = 24;
    auto session =
        spawn_session("0123abcd", params, {{"SHELL", "/bin/sh"}, {"PATH", "/usr/bin:/bin"}}, 1,
                      std::nullopt, std::nullopt);
    ASSERT_TRUE(session.ok()) << session.error().full_text();
    state.sessions.insert(*session);
    // The test waits until the shell has printed something, so there is output to save.
    ASSERT_TRUE(eventually([&] { return !screen_text(**session).empty(); }));

    (void)save_output_logs(state);
    // Once the blocking file is removed, the second save can create the folder. The shell has
    // printed nothing new since the failed save, so the saved log proves the earlier output stayed
    // pending.
    std::filesystem::remove(state.history_dir);
    (void)save_output_logs(state);
    auto saved = read_history_log(state.history_dir, "0123abcd");
    EXPECT_TRUE(saved && !saved->empty());
    EXPECT_TRUE(kill_child(**session).ok());
}

}  // namespace
}  // namespace pivrad
