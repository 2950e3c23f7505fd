/*
 * Checks how a client-given upload name becomes one safe file name, how the bytes are stored in a
 * fresh private folder under a store directory, and how store entries are pruned by age.
 * clean_upload_name is checked alone through a table. store_upload_in and prune_uploads_in run
 * against a TempDir, so each test starts with no store folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>

#include "base/process_util.hpp"
#include "state/uploads.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Each row keeps only the last non-empty path segment and drops control and bidirectional
// formatting characters. It falls back to "upload" when nothing usable is left or the text isn't
// valid UTF-8. A leading dot gets "upload" put in front, so ".env" becomes "upload.env".
TEST(UploadName, FolderPartsAndControlCharactersNeverReachTheDisk) {
    struct Row {
        const char* name;
        std::string given;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"plain", "notes.txt", "notes.txt"},
        {"parent segments", "../../report.pdf", "report.pdf"},
        {"only a slash", "/", "upload"},
        {"only dots", "..", "upload"},
        {"ends in dots", "a/..", "upload"},
        {"trailing slash", "dir/file/", "file"},
        {"bell inside", "be\x07ll.txt", "bell.txt"},
        {"C1 control inside", "x\xC2\x85y", "xy"},
        {"right-to-left override", "report\u202Efdp.exe", "reportfdp.exe"},
        {"isolates and marks", "\u2066a\u2069\u200Eb\u200F\u061Cc", "abc"},
        {"leading dot", ".env", "upload.env"},
        {"empty", "", "upload"},
        {"invalid UTF-8", "bad\xFF", "upload"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(clean_upload_name(row.given), row.expected);
    }
}

// Two uploads with the same cleaned name must land in different folders. The folder name is twelve
// lowercase hex characters directly under the store, the folder is mode 0700 and the file is 0600.
TEST(UploadStore, EachUploadGetsAPrivateFolder) {
    TempDir tmp;
    std::string store = (tmp.path() / "uploads").string();
    auto a = store_upload_in(store, "../../same.txt", "first");
    auto b = store_upload_in(store, "same.txt", "second");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(*a, *b);
    fs::path folder = fs::path(*a).parent_path();
    EXPECT_EQ(folder.parent_path(), fs::path(store));
    EXPECT_EQ(folder.filename().string().size(), 12u);
    EXPECT_EQ(folder.filename().string().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(fs::path(*a).filename(), "same.txt");
    EXPECT_EQ(read_file(*a), "first");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(a->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Exactly kMaxUploadBytes is stored, and one byte more is refused before anything is created, so
// not even the store folder appears. The message still says 50 MB for the larger size, which shows
// sizes there are printed in whole megabytes.
TEST(UploadStore, FiftyMegabytesAreTheLimit) {
    TempDir tmp;
    std::string store = (tmp.path() / "uploads").string();
    std::string data(kMaxUploadBytes, 'x');
    auto ok = store_upload_in(store, "big", data);
    ASSERT_TRUE(ok.ok()) << ok.error().full_text();
    EXPECT_EQ(fs::file_size(*ok), kMaxUploadBytes);
    // Removed so the refused call below can be checked to create no folder at all.
    fs::remove_all(store);
    data.push_back('x');
    auto refused = store_upload_in(store, "big", data);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().full_text(), "file too large (50 MB, limit 50 MB)");
    EXPECT_FALSE(fs::exists(store)) << "nothing is written";
}

// lutimes sets both access and modification times on the path itself, so a symlink gets its own
// time and its target is left alone.
void set_mtime(const fs::path& p, uint64_t seconds) {
    timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::lutimes(p.c_str(), times), 0);
}

// Age comes from each entry's own modification time measured against the given now: eight days old
// goes, six days stays. The old symlink is removed as a link, and the file it points to survives.
TEST(UploadStore, PruningRemovesOnlyEntriesOlderThanSevenDays) {
    TempDir tmp;
    fs::path store = tmp.path() / "uploads";
    fs::create_directories(store / "aaaaaaaaaaaa");
    fs::create_directories(store / "bbbbbbbbbbbb");
    write_file(store / "aaaaaaaaaaaa" / "f", "old");
    fs::path target = tmp.path() / "target";
    write_file(target, "keep me");
    fs::create_symlink(target, store / "old-link");
    uint64_t now = unix_now();
    set_mtime(store / "aaaaaaaaaaaa", now - 8 * 86400);
    set_mtime(store / "bbbbbbbbbbbb", now - 6 * 86400);
    set_mtime(store / "old-link", now - 8 * 86400);
    prune_uploads_in(store.string(), now);
    EXPECT_FALSE(fs::exists(store / "aaaaaaaaaaaa"));
    EXPECT_TRUE(fs::exists(store / "bbbbbbbbbbbb"));
    EXPECT_FALSE(fs::is_symlink(store / "old-link"));
    EXPECT_EQ(read_file(target), "keep me");
    prune_uploads_in((tmp.path() / "missing").string(), now);  // nothing to do, no failure
}

}  // namespace
}  // namespace pivrad::testing
