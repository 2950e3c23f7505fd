/*
 * Tests the on-disk state. save_sessions_file writes the encoder's exact text with mode 0600 via a
 * ".tmp" neighbour, which it replaces rather than follows. load_sessions_file reads that text
 * back, or returns an error that names the path. set_aside_path picks a ".bad" name that is not
 * yet taken. History logs are written and read per id inside a folder set to mode 0700,
 * prune_history_logs removes logs of ids no longer kept, and restore_banner builds the text shown
 * before a replay. Each test works inside its own TempDir.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "session/session.hpp"
#include "state/state_files.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// lstat reports a symlink's own mode instead of its target's, and a missing path yields 0. The
// 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
unsigned mode_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    // Sorted because directory_iterator yields entries in no particular order.
    std::sort(out.begin(), out.end());
    return out;
}

SavedSession shell_record(std::string id, uint64_t created_at) {
    SavedSession s;
    s.id = std::move(id);
    s.created_at = created_at;
    s.params.cwd = "/w";
    s.resume = Resume{Resume::Kind::Shell, std::nullopt};
    return s;
}

TEST(SessionsFile, IsWrittenAsTheEncoderWritesItWithMode0600AndReadBack) {
    TempDir tmp;
    fs::path path = tmp.path() / "pivrad.sessions.json";
    std::vector<SavedSession> list{shell_record("aaaaaaaa", 1), shell_record("bbbbbbbb", 2)};
    ::umask(022);
    // With umask 022 an ordinary create would give 0644, so reading back 0600 shows that the save
    // sets the mode itself.
    ASSERT_TRUE(save_sessions_file(path, list).ok());
    EXPECT_EQ(read_file(path), encode_sessions_file(SessionsFile{1, list}));
    EXPECT_EQ(mode_of(path), 0600u);
    // Only the target file remains, which shows the temporary file was renamed into place.
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"pivrad.sessions.json"});
    auto loaded = load_sessions_file(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().full_text();
    EXPECT_EQ(*loaded, list);
}

TEST(SessionsFile, AMissingFileIsAnEmptyList) {
    TempDir tmp;
    // A missing file is not an error; it loads as a successful, empty list.
    auto loaded = load_sessions_file(tmp.path() / "none.sessions.json");
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->empty());
}

TEST(SessionsFile, UnreadableTextWrongVersionsAndFoldersAreErrorsNamingThePath) {
    TempDir tmp;
    std::string path = (tmp.path() / "x.sessions.json").string();
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Each error names the path. Parse failures read "invalid <path>: ..." with a line and column,
    // and a wrong version reads "unsupported version N in <path>".
    const Case cases[] = {
        {"empty file", "", "invalid " + path + ": EOF while parsing a value at line 1 column 0"},
        {"version 2", "{\"version\": 2, \"sessions\": []}", "unsupported version 2 in " + path},
        {"unknown kind",
         "{\"version\":1,\"sessions\":[{\"id\":\"a\",\"created_at\":1,\"params\":{\"cwd\":\"/"
         "\",\"command\":\"\"},"
         "\"resume\":{\"kind\":\"bash\"}}]}",
         "invalid " + path +
             ": unknown variant `bash`, expected one of `shell`, `claude`, `codex`, `gemini`, "
             "`opencode` at line 1 "
             "column 107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.text);
        auto loaded = load_sessions_file(path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().full_text(), c.expected);
    }
    fs::remove(path);
    // A folder at the path fails when read, and the EISDIR error is wrapped as "failed to read
    // <path>".
    fs::create_directory(path);
    auto loaded = load_sessions_file(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().full_text(),
              "failed to read " + path + ": " + Error::from_errno(EISDIR).full_text());
}

TEST(SessionsFile, AFailedWriteLeavesTheOldFileWhole) {
    TempDir tmp;
    fs::path path = tmp.path() / "pivrad.sessions.json";
    ASSERT_TRUE(save_sessions_file(path, {shell_record("aaaaaaaa", 1)}).ok());
    std::string before = read_file(path);
    // A folder where the temporary file should go makes the write fail before the rename.
    fs::create_directory(tmp.path() / "pivrad.sessions.json.tmp");
    // The file inside keeps the folder non-empty.
    write_file(tmp.path() / "pivrad.sessions.json.tmp" / "x", "");
    EXPECT_FALSE(save_sessions_file(path, {}).ok());
    // After the failed save, the previous contents are still there byte for byte.
    EXPECT_EQ(read_file(path), before);
}

TEST(SessionsFile, ALeftOverTemporaryFileOrLinkIsReplacedNotFollowed) {
    TempDir tmp;
    fs::path path = tmp.path() / "pivrad.sessions.json";
    fs::path victim = tmp.path() / "victim";
    write_file(victim, "precious");
    // The temporary path is a symlink to victim. Victim is unchanged after the save, so the save
    // did not write through the link.
    fs::create_symlink(victim, tmp.path() / "pivrad.sessions.json.tmp");
    ASSERT_TRUE(save_sessions_file(path, {}).ok());
    EXPECT_EQ(read_file(victim), "precious");
    EXPECT_EQ(read_file(path), encode_sessions_file(SessionsFile{}));
}

TEST(SessionsFile, TheSetAsidePathNeverReplacesAnEarlierOne) {
    TempDir tmp;
    std::string path = (tmp.path() / "p.sessions.json").string();
    // Each name already taken pushes set_aside_path on to the next numbered suffix: .bad, then
    // .bad.1, then .bad.2.
    EXPECT_EQ(set_aside_path(path), path + ".bad");
    write_file(path + ".bad", "");
    EXPECT_EQ(set_aside_path(path), path + ".bad.1");
    write_file(path + ".bad.1", "");
    EXPECT_EQ(set_aside_path(path), path + ".bad.2");
}

TEST(OutputLogs, AreWrittenWithPrivateModesAndReadBack) {
    TempDir tmp;
    fs::path dir = tmp.path() / "deep" / "pivrad.history";
    ::umask(022);
    // The data contains a NUL byte, and the explicit length of 13 keeps it; a plain C string would
    // stop at the NUL.
    ASSERT_TRUE(write_history_log(dir, "0a1b2c3d", std::string("raw\x1b[1m\0bytes", 13)).ok());
    // The missing parent "deep" is created along the way, and the log folder ends up 0700 despite
    // umask 022.
    EXPECT_EQ(mode_of(dir), 0700u);
    EXPECT_EQ(mode_of(dir / "0a1b2c3d.log"), 0600u);
    EXPECT_EQ(read_history_log(dir, "0a1b2c3d"), std::string("raw\x1b[1m\0bytes", 13));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"0a1b2c3d.log"});

    // Loosening the folder to 0770 shows the next write puts it back to 0700.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_all);
    ASSERT_TRUE(write_history_log(dir, "0a1b2c3d", "second").ok());
    EXPECT_EQ(mode_of(dir), 0700u) << "the folder's mode is set again before every write";
    EXPECT_EQ(read_history_log(dir, "0a1b2c3d"), "second");
}

TEST(OutputLogs, MissingLogsAndUnsafeIdsGiveNothing) {
    TempDir tmp;
    fs::path dir = tmp.path() / "h";
    EXPECT_EQ(read_history_log(dir, "0a1b2c3d"), std::nullopt);
    ASSERT_TRUE(write_history_log(dir, "0a1b2c3d", "x").ok());
    // Ids that are empty, a dot, two dots or contain a slash are refused by both read and write.
    for (const char* id : {"", ".", "..", "../h/0a1b2c3d", "a/b"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(read_history_log(dir, id), std::nullopt);
        EXPECT_FALSE(write_history_log(dir, id, "x").ok());
    }
}

TEST(OutputLogs, AFolderThatIsALinkIsNeitherWrittenNorPruned) {
    TempDir tmp;
    fs::path real = tmp.path() / "elsewhere";
    fs::create_directory(real);
    write_file(real / "keep-me", "data");
    fs::create_directory_symlink(real, tmp.path() / "pivrad.history");
    EXPECT_FALSE(write_history_log(tmp.path() / "pivrad.history", "0a1b2c3d", "x").ok());
    // Pruning a folder that is a symlink must leave the target's files alone.
    prune_history_logs(tmp.path() / "pivrad.history", {});
    EXPECT_EQ(names_in(real), std::vector<std::string>{"keep-me"});
}

TEST(OutputLogs, PruneKeepsOnlyTheLogsOfKeptIdsAndSubfolders) {
    TempDir tmp;
    fs::path dir = tmp.path() / "h";
    for (const char* id : {"aaaaaaaa", "bbbbbbbb", "cccccccc"})
        ASSERT_TRUE(write_history_log(dir, id, id).ok());
    write_file(dir / "aaaaaaaa.log.tmp", "kept: its id is kept");
    write_file(dir / "bbbbbbbb.log.tmp", "stray temporary file");
    write_file(dir / "notes.txt", "not ours");
    write_file(dir / "aaaaaaaa", "a bare id is kept too");
    fs::create_directory(dir / "sub");
    // Only aaaaaaaa and cccccccc are kept. bbbbbbbb.log, its .tmp and notes.txt are removed. The
    // bare aaaaaaaa file, aaaaaaaa.log.tmp and the subfolder stay.
    prune_history_logs(dir, {"aaaaaaaa", "cccccccc"});
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"aaaaaaaa", "aaaaaaaa.log",
                                                       "aaaaaaaa.log.tmp", "cccccccc.log", "sub"}));
    // Pruning a folder that does not exist must simply return.
    prune_history_logs(tmp.path() / "missing", {});
}

TEST(RestoreBanner, LeavesTheAlternateScreenOnlyWhenTheReplayEndedThere) {
    std::string normal = restore_banner(false);
    std::string alternate = restore_banner(true);
    EXPECT_EQ(normal.size(), 55u + 6u + 44u + 6u);
    // With true, the banner is the normal one preceded by the sequence that leaves the alternate
    // screen.
    EXPECT_EQ(alternate, "\x1b[?1049l" + normal);
    EXPECT_TRUE(normal.starts_with("\x1b[?1l"));
    EXPECT_TRUE(normal.ends_with(
        "\x1b[2m\u2500\u2500 Restored after Pivra restarted \u2500\u2500\x1b[0m\r\n"));
}

}  // namespace
}  // namespace pivrad
