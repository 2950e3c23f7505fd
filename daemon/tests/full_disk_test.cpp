// The real daemon with its state on a small file system that fills up: a change that cannot be
// saved is answered with an error that says so, and an upload that does not fit leaves nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/daemon_harness.hpp"
#include "support/git_fixture.hpp"
#include "wire/base64.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Fixture that mounts a 1 MiB tmpfs on both the sock and state folders before starting the daemon
// on root, so either one can be filled on its own.
class FullDisk : public ::testing::Test {
  protected:
    fs::path root() const { return tmp_.path(); }
    fs::path sock() const { return root() / "sock"; }
    fs::path state() const { return root() / "state"; }

    void SetUp() override {
        for (const fs::path& folder : {sock(), state()}) {
            fs::create_directories(folder);
            // The uid and gid options give the mount to the running user, so the daemon, running
            // as that user, can write into mode 0700 folders.
            const std::string options = "size=1m,mode=0700,uid=" + std::to_string(::getuid()) +
                                        ",gid=" + std::to_string(::getgid());
            // Without the right to mount, the test is skipped; mounted_ holds only the mounts that
            // succeeded, so TearDown undoes just those.
            if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
                0)
                GTEST_SKIP() << "a small file system of our own needs the right to mount one: "
                             << std::strerror(errno);
            mounted_.push_back(folder);
        }
        // The daemon starts only after both mounts, so everything it writes lands on the small
        // file systems.
        daemon_ = std::make_unique<TestDaemon>(root().string());
        daemon_->start();
        client_.emplace(daemon_->socket_path());
    }

    void TearDown() override {
        // Order matters here: the client goes first, then the daemon, then the mounts; MNT_DETACH
        // unmounts even if a file is still open.
        client_.reset();
        daemon_.reset();
        for (const fs::path& folder : mounted_)
            ::umount2(folder.c_str(), MNT_DETACH);
    }

    // Writes `folder/filler` until the file system takes nothing more.
    static void fill(const fs::path& folder) {
        int fd =
            ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        // Sizes halve from 4096 down to 1, and each size is written until a write comes back
        // short, so the last few free bytes are used too. With 3000 bytes left, the 4096 write is
        // short, and the smaller sizes take what remains.
        for (std::size_t size = block.size(); size != 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    Json call(const std::string& method, const Json& params) {
        return client_->call(method, params);
    }

    TempDir tmp_;
    std::vector<fs::path> mounted_;
    std::unique_ptr<TestDaemon> daemon_;
    std::optional<Client> client_;
};

// Matches the JSON-RPC internal error code and a message that carries the ENOSPC text; a reply
// with no message yields an empty string and fails.
bool not_saved(const Json& reply) {
    const std::string message = reply["error"].value("message", "");
    return reply["error"]["code"] == -32603 &&
           message.starts_with("the change was made but could not be saved: ") &&
           message.find("No space left on device") != std::string::npos;
}

TEST_F(FullDisk, ChangesThatCannotBeSavedSaySoAndAFailedUploadLeavesNothing) {
    const fs::path sessions_file = sock() / "pivrad.sessions.json";
    const std::string id =
        call("session.create", {{"cwd", root().string()}, {"command", ""}})["result"]["id"];
    // Waits for the first save, so the sessions file already holds this id before its disk is
    // filled.
    ASSERT_TRUE(eventually([&] { return read_file(sessions_file).find(id) != std::string::npos; }));

    fill(sock());
    Json renamed = call("session.rename", {{"id", id}, {"name", "kept in memory"}});
    EXPECT_TRUE(not_saved(renamed)) << renamed.dump();
    EXPECT_EQ(call("session.list", nullptr)["result"][0]["name"], "kept in memory")
        << "the change stands until the daemon ends";
    Json created = call("session.create", {{"cwd", root().string()}, {"command", ""}});
    EXPECT_TRUE(not_saved(created)) << created.dump();
    GitFixture fx;
    const std::string repo = fx.make_repo("app");
    Json in_worktree = call("session.create",
                            {{"cwd", repo}, {"command", ""}, {"worktree", {{"branch", "full"}}}});
    EXPECT_TRUE(not_saved(in_worktree)) << in_worktree.dump();
    EXPECT_TRUE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/full"}))
        << "the running session keeps its worktree";
    // All three sessions live in memory even though the last two saves failed.
    EXPECT_EQ(call("session.list", nullptr)["result"].size(), 3u);
    // The file keeps the state from before the disk filled.
    EXPECT_EQ(read_file(sessions_file).find("kept in memory"), std::string::npos);
    EXPECT_FALSE(fs::exists(sock() / "pivrad.sessions.json.tmp"))
        << "a save that failed takes its half-written file with it";

    fill(state());
    Json uploaded = call("file.upload", {{"name", "notes.txt"},
                                         {"data", base64::encode(std::string(200'000, 'u'))}});
    EXPECT_EQ(uploaded["error"]["code"], -32603) << uploaded.dump();
    const fs::path uploads = state() / "pivra" / "uploads";
    EXPECT_TRUE(!fs::exists(uploads) || fs::is_empty(uploads)) << "nothing is left behind";

    // Freeing the filler on sock lets the next change save before its reply.
    fs::remove(sock() / "filler");
    Json again = call("session.rename", {{"id", id}, {"name", "saved now"}});
    EXPECT_EQ(again["result"]["name"], "saved now") << again.dump();
    EXPECT_NE(read_file(sessions_file).find("saved now"), std::string::npos)
        << "saved before the reply";
}

}  // namespace
}  // namespace pivrad::testing
