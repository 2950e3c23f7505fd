// The repository methods through the real daemon's socket: codes, texts and results as a client
// sees them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "state/uploads.hpp"
#include "support/daemon_harness.hpp"
#include "support/git_fixture.hpp"
#include "wire/base64.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Fixture with a git repository named app, a daemon that has its own root folder, and a client
// connected to that daemon's socket.
class RepositorySocket : public ::testing::Test {
  protected:
    void SetUp() override {
        // The login shell gives the daemon a PATH with stand-in tools and a git identity.
        write_file(home() + "/.profile",
                   "PATH=\"$HOME/bin:$PATH\"\n"
                   "GIT_AUTHOR_NAME=Daemon GIT_AUTHOR_EMAIL=d@example.com\n"
                   "GIT_COMMITTER_NAME=Daemon GIT_COMMITTER_EMAIL=d@example.com\n"
                   "GIT_CONFIG_NOSYSTEM=1\n"
                   "export PATH GIT_AUTHOR_NAME GIT_AUTHOR_EMAIL GIT_COMMITTER_NAME "
                   "GIT_COMMITTER_EMAIL GIT_CONFIG_NOSYSTEM\n");
        // .profile puts this folder first on PATH, so executables that tests write here later are
        // found ahead of the system's.
        fs::create_directories(home() + "/bin");
        // The daemon is started only after .profile exists, since its environment comes from the
        // login shell.
        daemon.start();
        // The client is optional so it can be replaced when a test restarts the daemon.
        client.emplace(daemon.socket_path());
    }

    // Home lies inside the daemon's root, which is why folder.list of home reports the root as its
    // parent.
    std::string home() const { return daemon.root() + "/home"; }

    Json call(const std::string& method, const Json& params) {
        // Every call here waits up to 30 seconds for the reply.
        return client->call(method, params, 30s);
    }
    // Checks that the reply is an error with exactly this code and message, printing the whole
    // reply on a mismatch.
    static void expect_error(const Json& reply, int code, const std::string& message) {
        ASSERT_TRUE(reply.contains("error")) << reply.dump();
        EXPECT_EQ(reply["error"]["code"], code) << reply.dump();
        EXPECT_EQ(reply["error"]["message"], message) << reply.dump();
    }
    // Records a failure when there is no result and returns a null Json then.
    static Json result(const Json& reply) {
        EXPECT_TRUE(reply.contains("result")) << reply.dump();
        return reply.value("result", Json());
    }

    // A session of `sleep` in `cwd`; `extra` members join the params.
    std::string start_session(const std::string& cwd, Json extra = Json::object()) {
        // sleep 600 keeps the session running through any test unless it is killed.
        Json params{{"cwd", cwd}, {"command", "sleep"}, {"args", {"600"}}};
        // update adds or overwrites top-level members, so `extra` can add a worktree or
        // companion_of.
        params.update(extra);
        Json r = result(call("session.create", params));
        // An empty id comes back when the create failed.
        return r.value("id", "");
    }
    void stop_session(const std::string& id) {
        // Kills the session, then waits until it is reported exited, so it no longer counts as
        // running when the test goes on.
        result(call("session.kill", {{"id", id}}));
        Json r = result(
            call("session.wait", {{"id", id}, {"until", {"exited"}}, {"timeout_ms", 10000}}));
        ASSERT_EQ(r["status"], "exited");
    }

    GitFixture fx;
    // Made when the fixture is constructed, so the repository exists before SetUp starts the
    // daemon.
    std::string repo = fx.make_repo("app");
    TestDaemon daemon;
    std::optional<Client> client;
};

TEST_F(RepositorySocket, DiffFileDiffAndGrepActOnTheSessionsFolder) {
    fx.write(repo, "README", "hello\nworld\n");
    fx.write(repo, "new.txt", "needle\n");
    // The git methods below find the repository through the session's cwd, given only its id.
    std::string id = start_session(repo);

    // One modified tracked file and one untracked file give exactly two entries, README first.
    Json diff = result(call("git.diff", {{"id", id}}));
    EXPECT_EQ(diff["base"], "HEAD");
    EXPECT_EQ(diff["root"], fs::canonical(repo).string());
    EXPECT_EQ(diff["truncated"], false);
    ASSERT_EQ(diff["files"].size(), 2u);
    EXPECT_EQ(diff["files"][0]["path"], "README");
    EXPECT_EQ(diff["files"][0]["additions"], 1);
    // old_path and folder are left out when they don't apply rather than sent empty.
    EXPECT_FALSE(diff["files"][0].contains("old_path"));
    EXPECT_FALSE(diff["files"][0].contains("folder"));
    EXPECT_EQ(diff["files"][1]["change"], "untracked");

    Json file = result(call("git.file_diff", {{"id", id}, {"path", "README"}}));
    EXPECT_EQ(file["change"], "modified");
    EXPECT_EQ(file["deletions"], 0);
    // A path that climbs out of the repository and back in is refused even though it names a file
    // inside.
    expect_error(call("git.file_diff", {{"id", id}, {"path", "../app/README"}}), -32602,
                 "../app/README isn't a path in the repository.");

    // Words are trimmed, so " needle " matches and is reported as needle, while a word with no
    // match adds nothing.
    Json grep = result(call("git.grep", {{"id", id}, {"words", {" needle ", "absent"}}}));
    EXPECT_EQ(
        grep.dump(),
        R"({"matches":[{"line":1,"path":"new.txt","text":"needle","word":"needle"}],"truncated":false})");
}

// A file that became a symbolic link and a link that became a file: git prints each as a deletion
// and a creation of one path; the diff and the whole-file diff give each path once, as the change
// it is, with the old content going and the new one coming.
TEST_F(RepositorySocket, AFileWhoseTypeChangedIsOneChangeOfItsPath) {
    fx.commit_file(repo, "linkme.txt", "hello world\n", "a file");
    // was-link is committed as a link whose content is its target, README.
    ASSERT_EQ(::symlink("README", (repo + "/was-link").c_str()), 0);
    ASSERT_TRUE(fx.git_ok(repo, {"add", "was-link"}) &&
                fx.git_ok(repo, {"commit", "-q", "-m", "a link"}));
    // The committed file becomes a link and the committed link becomes a file, and neither change
    // is committed.
    fs::remove(repo + "/linkme.txt");
    ASSERT_EQ(::symlink("README", (repo + "/linkme.txt").c_str()), 0);
    fs::remove(repo + "/was-link");
    fx.write(repo, "was-link", "now a file\n");
    std::string id = start_session(repo);

    // For each path, a line of the old content that must go and one of the new content that must
    // come; a link's content is its target.
    const struct {
        std::string path;
        std::string gone;
        std::string come;
    } rows[] = {
        {"linkme.txt", "\n-hello world\n", "\n+README\n"},
        {"was-link", "\n-README\n", "\n+now a file\n"},
    };
    Json diff = result(call("git.diff", {{"id", id}}));
    ASSERT_EQ(diff["files"].size(), 2u) << diff.dump();
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].path);
        // The same checks hold for the entry in the full diff and for the single-file diff of that
        // path.
        for (const Json& file :
             {diff["files"][i],
              result(call("git.file_diff", {{"id", id}, {"path", rows[i].path}}))}) {
            EXPECT_EQ(file["path"], rows[i].path);
            EXPECT_EQ(file["change"], "modified");
            // One line removed and one added, counted once although git shows a deletion and a
            // creation.
            EXPECT_EQ(file["additions"], 1);
            EXPECT_EQ(file["deletions"], 1);
            const std::string patch = file["patch"];
            EXPECT_NE(patch.find(rows[i].gone), std::string::npos) << patch;
            EXPECT_NE(patch.find(rows[i].come), std::string::npos) << patch;
        }
    }
}

TEST_F(RepositorySocket, RepositoryFailuresAndUnknownSessionsHaveTheirCodes) {
    // A session in home, which is outside any repository.
    std::string outside = start_session(home());
    expect_error(call("git.diff", {{"id", outside}}), -32602, "Not a git repository.");
    expect_error(call("git.grep", {{"id", outside}, {"words", {"x"}}}), -32602,
                 "Not a git repository.");
    // A grep of only blank words answers with no matches even outside a repository.
    EXPECT_EQ(result(call("git.grep", {{"id", outside}, {"words", {"  "}}})).dump(),
              R"({"matches":[],"truncated":false})");
    // Each method refuses an unknown id with the same text, and params without id with a
    // missing-field error.
    for (const char* method : {"git.diff", "git.file_diff", "git.grep", "worktree.remove"}) {
        SCOPED_TRACE(method);
        // The params also carry path and words, so the id is the only thing wrong.
        expect_error(call(method, {{"id", "feedbeef"}, {"path", "a"}, {"words", Json::array()}}),
                     404, "no session feedbeef");
        expect_error(call(method, Json::object()), -32602, "missing field `id`");
    }
    // The error for a folder outside a repository carries git's own wording.
    expect_error(call("task.repo", {{"cwd", home()}}), -32602,
                 "not a git repository (or any of the parent directories): .git");
}

TEST_F(RepositorySocket, TasksFromCreationToListingAndRemoval) {
    // A worktree session on branch feature/x; the folder name replaces the branch's slash with a
    // dash.
    std::string id = start_session(repo, {{"worktree", {{"branch", "feature/x"}}}});
    Json info = result(call("session.list", nullptr))[0];
    std::string wt = info["cwd"];
    EXPECT_TRUE(wt.starts_with(home() + "/.pivra/worktrees/app-")) << wt;
    EXPECT_TRUE(wt.ends_with("/feature-x")) << wt;
    EXPECT_EQ(info["worktree"]["root"], wt);

    // A base that starts with a dash is refused, and the session list below shows nothing was
    // made.
    expect_error(call("session.create", {{"cwd", repo},
                                         {"command", "sleep"},
                                         {"worktree", {{"branch", "y"}, {"base", "-x"}}}}),
                 -32602, "\u201c-x\u201d isn't a valid base.");
    EXPECT_EQ(result(call("session.list", nullptr)).size(), 1u) << "nothing was created";

    fs::create_directories(home() + "/code");
    // task.list is asked through ~ and a link to the repository and still finds the task.
    fs::create_symlink(repo, home() + "/code/app");
    Json tasks = result(call("task.list", {{"cwd", "~/code/app"}}));
    ASSERT_EQ(tasks.size(), 1u);
    // Compared as text, so any extra or missing member fails; head is read from git in the
    // worktree.
    EXPECT_EQ(tasks[0].dump(), Json({{"ahead", 0},
                                     {"base", "main"},
                                     {"behind", 0},
                                     {"branch", "feature/x"},
                                     {"dirty", false},
                                     {"head", fx.git(wt, {"rev-parse", "HEAD"})},
                                     {"path", wt}})
                                   .dump());
    // Asked from inside the worktree, task.repo reports the main repository and its branch.
    Json repo_info = result(call("task.repo", {{"cwd", wt}}));
    EXPECT_EQ(repo_info.dump(),
              Json({{"branch", "main"}, {"path", fs::canonical(repo).string()}}).dump());

    std::string plain = start_session(repo);
    expect_error(call("worktree.remove", {{"id", plain}}), -32602,
                 "the session isn't in a worktree");
    expect_error(call("worktree.remove", {{"id", id}}), -32602, "session is still running");
    // A companion session in the worktree and another session in a subfolder both start there.
    std::string companion = start_session(wt, {{"companion_of", id}});
    fs::create_directories(wt + "/sub");
    std::string other = start_session(wt + "/sub");
    stop_session(id);
    // With the owning session stopped, the session in the subfolder still blocks the removal.
    expect_error(call("worktree.remove", {{"id", id}}), -32602,
                 "Another session is still working in this worktree.");
    stop_session(other);
    fx.write(wt, "scratch.txt", "x\n");
    // Once only the companion runs, the check reaches the uncommitted file; force then removes the
    // worktree anyway.
    expect_error(call("worktree.remove", {{"id", id}}), 409,
                 "The worktree has uncommitted changes.");
    EXPECT_EQ(result(call("worktree.remove", {{"id", id}, {"force", true}})), Json::object())
        << "the companion still running there does not count";
    EXPECT_FALSE(fs::exists(wt));
    // The companion still runs in the removed folder and is stopped last.
    stop_session(companion);
}

// A create whose program could not start left its new worktree and branch behind, so the retry
// failed with "already exists". What the failed create made goes again; a branch that was there
// before stays.
TEST_F(RepositorySocket, ACreateThatCannotStartItsProgramTakesItsWorktreeAway) {
    // existing is there before the failed create and must survive it, while fresh must be gone
    // afterwards.
    fx.git(repo, {"branch", "existing"});
    for (const char* branch : {"fresh", "existing"}) {
        SCOPED_TRACE(branch);
        Json params{
            {"cwd", repo}, {"command", "no-such-agent"}, {"worktree", {{"branch", branch}}}};
        expect_error(call("session.create", params), -32603,
                     "`no-such-agent` isn't on the PATH of your login shell; check that a new "
                     "Terminal window finds it");
        // No worktree is left checked out on the branch.
        const std::string listed = fx.git(repo, {"worktree", "list", "--porcelain"});
        EXPECT_EQ(listed.find("refs/heads/" + std::string(branch)), std::string::npos) << listed;
        const std::string branches = fx.git(repo, {"branch", "--list", branch});
        // The branch list is empty exactly for fresh.
        EXPECT_EQ(branches.empty(), std::string(branch) == "fresh") << branches;
        // No pivrabase entry is left in the configuration for either branch.
        EXPECT_FALSE(fx.git_ok(repo, {"config", "branch." + std::string(branch) + ".pivrabase"}));

        // A retry with a program that exists succeeds on the same branch name.
        params["command"] = "sleep";
        params["args"] = {"600"};
        Json started = result(call("session.create", params));
        EXPECT_TRUE(started["cwd"].get<std::string>().ends_with(branch)) << started.dump();
        stop_session(started["id"]);
    }
}

// A NUL ends a text for the system, which would then act on the text before it: another
// folder, another repository, branch "feat" and a stray "branch.feat" entry in the repository's
// configuration. Every such request is refused before anything is done, naming the field.
TEST_F(RepositorySocket, TextsHoldingANulAreRefusedBeforeAnythingIsDone) {
    // Built with an explicit length of one, since a literal "\0" alone would make an empty string.
    const std::string nul("\0", 1);
    // doomed exists so the case that names it followed by a NUL would have something to act on if
    // the text were cut there.
    fx.git(repo, {"branch", "doomed"});
    std::string id = start_session(repo);
    struct Case {
        const char* method;
        Json params;
        std::string field;
    };
    // Each case puts a NUL into one field of one method and names that field.
    const std::vector<Case> cases = {
        {"folder.list", {{"path", repo + nul + "/sub"}}, "path"},
        {"folder.create", {{"parent", home() + nul + "/x"}, {"name", "made"}}, "parent"},
        {"folder.create", {{"parent", home()}, {"name", "made" + nul + "x"}}, "name"},
        {"task.repo", {{"cwd", repo + nul + "/elsewhere"}}, "cwd"},
        {"task.list", {{"cwd", repo + nul}}, "cwd"},
        {"task.finish",
         {{"cwd", repo}, {"branch", "doomed" + nul + "x"}, {"action", "discard"}, {"force", true}},
         "branch"},
        {"session.create",
         {{"cwd", repo}, {"command", "sleep"}, {"worktree", {{"branch", "feat" + nul + "x"}}}},
         "branch"},
        {"session.create",
         {{"cwd", repo},
          {"command", "sleep"},
          {"worktree", {{"branch", "b"}, {"base", "main" + nul + "x"}}}},
         "base"},
        {"session.create", {{"cwd", repo + nul + "/x"}, {"command", "sleep"}}, "cwd"},
        {"session.create", {{"cwd", repo}, {"command", "sleep" + nul}}, "command"},
        {"session.create", {{"cwd", repo}, {"command", "sleep"}, {"args", {"60" + nul}}}, "args"},
        {"session.create",
         {{"cwd", repo},
          {"command", "sleep"},
          {"env", Json::array({Json::array({"A", "1" + nul + "2"})})}},
         "env"},
        {"git.file_diff", {{"id", id}, {"path", "README" + nul + "x"}}, "path"},
        {"git.file_diff", {{"id", id}, {"path", "x"}, {"old_path", "README" + nul}}, "old_path"},
        {"git.grep", {{"id", id}, {"words", {"a" + nul + "b"}}}, "words"},
        {"file.upload", {{"name", "a" + nul + ".txt"}, {"data", ""}}, "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.field);
        // Every refusal carries the same code and names the field in backticks.
        expect_error(call(c.method, c.params), -32602, "`" + c.field + "` holds a NUL byte");
    }
    // Afterwards nothing was done: one session, no feat branch or configuration entry, doomed
    // still there and no made folder.
    EXPECT_EQ(result(call("session.list", nullptr)).size(), 1u) << "nothing was created";
    EXPECT_FALSE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/feat"}));
    EXPECT_TRUE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/doomed"}));
    EXPECT_FALSE(fx.git_ok(repo, {"config", "--get-regexp", "^branch\\.feat"}));
    EXPECT_FALSE(fs::exists(home() + "/made"));
}

// An error repeats only the start of a path the client sent: a 70 MB `cwd` once came back as a
// 70 MB message, and two such requests at once took the daemon past 500 MB.
TEST_F(RepositorySocket, ErrorsRepeatOnlyTheStartOfALongPath) {
    std::string path;
    // Grows by "/x" until the path reaches 1,048,576 characters.
    while (path.size() < (1u << 20))
        path += "/x";
    const std::string name(1u << 20, 'n');
    // A message keeps the first 256 characters of the path followed by an ellipsis.
    const std::string missing = path.substr(0, 256) + "\u2026 doesn't exist.";
    struct Case {
        const char* method;
        Json params;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"task.list", {{"cwd", path}}, missing},
        {"task.repo", {{"cwd", path}}, missing},
        {"task.finish",
         {{"cwd", path}, {"branch", "t"}, {"action", "merge"}, {"force", false}},
         missing},
        {"folder.list", {{"path", path}, {"hidden", false}}, missing},
        {"folder.create", {{"parent", path}, {"name", "made"}}, missing},
        {"folder.create",
         {{"parent", home()}, {"name", name}},
         name.substr(0, 256) + "\u2026 couldn't be created: File name too long (os error 36)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The longer timeout covers sending and answering a request of about a megabyte.
        Json reply = client->call(c.method, c.params, 120s);
        // Only 300 characters of a failing reply are printed, so a failure does not dump the whole
        // path.
        ASSERT_TRUE(reply.contains("error")) << reply.dump().substr(0, 300);
        const std::string message = reply["error"]["message"];
        // Compared with == rather than EXPECT_EQ so a mismatch doesn't print both megabyte
        // strings.
        EXPECT_TRUE(message == c.expected)
            << message.substr(0, 300) << " (" << message.size() << " bytes)";
    }
}

TEST_F(RepositorySocket, FinishingATaskChecksItsSessionsUnlessForced) {
    // The origin remote lets the push action name the project.
    fx.add_origin(repo, "github.com/me/app.git");
    std::string id = start_session(repo, {{"worktree", {{"branch", "t"}}}});
    std::string wt = result(call("session.list", nullptr))[0]["cwd"];
    fx.commit_file(wt, "task.txt", "work\n");
    Json keep{{"cwd", repo}, {"branch", "t"}, {"action", "keep"}, {"force", false}};
    // keep is refused while the session in the worktree still runs.
    expect_error(call("task.finish", keep), 409, "Sessions are still running in this task.");
    expect_error(call("task.finish",
                      {{"cwd", repo}, {"branch", "nope"}, {"action", "merge"}, {"force", false}}),
                 409, "nope isn't one of Pivra's tasks in this project.");

    // A program named gh on the daemon's PATH records its arguments in home and prints a review
    // URL.
    write_file(home() + "/bin/gh",
               "#!/bin/sh\necho \"$@\" > \"$HOME/gh.args\"\n"
               "echo https://github.com/me/app/pull/9\n");
    ::chmod((home() + "/bin/gh").c_str(), 0755);
    // push is accepted while the session still runs.
    Json pushed = result(call(
        "task.finish", {{"cwd", repo}, {"branch", "t"}, {"action", "push"}, {"force", false}}));
    EXPECT_EQ(pushed.dump(), R"({"url":"https://github.com/me/app/pull/9"})");
    // The recorded arguments name main as the base and t as the head.
    EXPECT_EQ(read_file(home() + "/gh.args"), "pr create --fill --base main --head t\n");
    // The URL is then listed as the task's review.
    EXPECT_EQ(result(call("task.list", {{"cwd", repo}}))[0]["review"],
              "https://github.com/me/app/pull/9");

    stop_session(id);
    // With the session stopped, keep succeeds and removes the worktree.
    Json merged = result(call("task.finish", keep));
    EXPECT_EQ(merged, Json::object());
    EXPECT_FALSE(fs::exists(wt));
}

// "Set Aside" tells the user to start a new task of the same name to continue: that session is
// on the kept branch with its commits, and it is a task again, listed with its commits and
// finished like any other.
TEST_F(RepositorySocket, ATaskSetAsideIsContinuedAsATaskOfTheSameName) {
    std::string id = start_session(repo, {{"worktree", {{"branch", "t"}}}});
    std::string wt = result(call("session.list", nullptr))[0]["cwd"];
    fx.commit_file(wt, "task.txt", "work\n");
    stop_session(id);
    Json finish{{"cwd", repo}, {"branch", "t"}, {"action", "keep"}, {"force", false}};
    // keep removes the worktree, and the task is no longer listed though its branch stays.
    EXPECT_EQ(result(call("task.finish", finish)), Json::object());
    EXPECT_EQ(result(call("task.list", {{"cwd", repo}})), Json::array());

    // A new task of the same name picks up the kept branch: the same folder, base main and one
    // commit ahead.
    id = start_session(repo, {{"worktree", {{"branch", "t"}}}});
    Json tasks = result(call("task.list", {{"cwd", repo}}));
    ASSERT_EQ(tasks.size(), 1u) << tasks.dump();
    EXPECT_EQ(tasks[0]["branch"], "t");
    EXPECT_EQ(tasks[0]["base"], "main");
    EXPECT_EQ(tasks[0]["path"], wt);
    EXPECT_EQ(tasks[0]["ahead"], 1);
    stop_session(id);
    finish["action"] = "merge";
    // merge brings task.txt into the repository's checkout and deletes the branch.
    EXPECT_EQ(result(call("task.finish", finish)), Json::object());
    EXPECT_EQ(read_file(repo + "/task.txt"), "work\n");
    EXPECT_FALSE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/t"}));
}

// A client decided on the branch as it listed it: a commit that came since is not ended unseen.
// A client that names no head (an older app) is not checked.
TEST_F(RepositorySocket, ABranchThatMovedSinceTheClientListedItIsNotFinished) {
    std::string id = start_session(repo, {{"worktree", {{"branch", "t"}}}});
    std::string wt = result(call("session.list", nullptr))[0]["cwd"];
    stop_session(id);
    // head is the commit the client saw when it listed the task.
    Json seen = result(call("task.list", {{"cwd", repo}}))[0];
    ASSERT_EQ(seen.value("head", ""), fx.git(wt, {"rev-parse", "HEAD"}));
    // A commit lands after the listing.
    fx.commit_file(wt, "late.txt", "late\n");
    Json discard{{"cwd", repo},
                 {"branch", "t"},
                 {"action", "discard"},
                 {"force", false},
                 {"head", seen["head"]}};
    // The discard naming the old head is refused, and the worktree and branch stay.
    expect_error(call("task.finish", discard), 409,
                 "The task's branch has changed since it was checked, so nothing was done.");
    EXPECT_TRUE(fs::exists(wt + "/late.txt"));
    EXPECT_TRUE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/t"}));

    // Naming the current head lets the discard go through.
    discard["head"] = fx.git(wt, {"rev-parse", "HEAD"});
    EXPECT_EQ(result(call("task.finish", discard)), Json::object());
    EXPECT_FALSE(fs::exists(wt));
}

// A commit that lands on the task's branch while the finish runs, placed deterministically: a
// stand-in git before the real one makes it in the task's worktree when the first git run whose
// words hold `when` starts (after the lookup, before the merge, as the worktree is removed). A
// client that named the head it saw loses no commit: what moved is refused and nothing removed,
// a merge takes what the client saw, and a commit made as the worktree goes keeps its branch.
TEST_F(RepositorySocket, ACommitLandingWhileATaskIsFinishedIsNeverDeleted) {
    // If $HOME/late exists, its first line holds the words and its second a worktree; the first
    // git run whose arguments contain those words deletes the file, makes an empty commit named
    // late there, and then runs /usr/bin/git.
    write_file(home() + "/bin/git",
               "#!/bin/sh\n"
               "if [ -f \"$HOME/late\" ]; then\n"
               "  { read -r when; read -r where; } < \"$HOME/late\"\n"
               "  case \" $* \" in *\" $when \"*)\n"
               "    rm \"$HOME/late\"\n"
               "    /usr/bin/git -C \"$where\" commit -q --allow-empty -m late || exit 1;;\n"
               "  esac\n"
               "fi\n"
               "exec /usr/bin/git \"$@\"\n");
    ::chmod((home() + "/bin/git").c_str(), 0755);
    const std::string moved =
        "The task's branch has changed since it was checked, so nothing was done.";
    // Each case gives the action, the git words at which a commit lands, the expected error
    // prefix, whether the worktree stays and whether main receives the work.
    struct Case {
        const char* action;
        const char* when;   // empty: nothing lands
        std::string error;  // empty: done
        bool task_stays;
        bool merged;
        bool uncommitted = false;  // a change the finish commits itself
        bool locked = false;       // the worktree can't be removed
    };
    // Branch names follow the case index, t0 to t9, which is why the expected messages name t6 and
    // t9.
    const std::vector<Case> cases = {
        {"discard", "remote get-url", moved, true, false},
        {"discard", "worktree remove", "", false, false},
        {"keep", "remote get-url", moved, true, false},
        {"keep", "worktree remove", "", false, false},
        {"keep", "", "", false, false, true},
        {"merge", "remote get-url", moved, true, false},
        {"merge", "merge --no-edit",
         "t6 was merged into main as it was checked, but it has changed since, so the task was "
         "kept.",
         true, true},
        {"merge", "worktree remove", "", false, true},
        {"merge", "", "", false, true, true},
        {"discard", "",
         "The worktree of t9 couldn't be removed: cannot remove a locked working tree", true, false,
         false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string branch = "t" + std::to_string(i);
        SCOPED_TRACE(branch + " " + c.action + " with a commit at " + c.when);
        std::string id = start_session(repo, {{"worktree", {{"branch", branch}}}});
        std::string wt;
        // The list also holds sessions of earlier cases, so the worktree is found by id.
        for (const Json& session : result(call("session.list", nullptr)))
            if (session["id"] == id)
                wt = session["cwd"];
        stop_session(id);
        // The task has one commit of its own before the client lists it.
        fx.commit_file(wt, branch + ".txt", "work\n", "task work");
        std::string main_before = fx.git(repo, {"rev-parse", "main"});
        std::string seen;
        for (const Json& task : result(call("task.list", {{"cwd", repo}})))
            if (task["branch"] == branch)
                seen = task["head"];
        // The head the client saw must be the worktree's tip.
        ASSERT_EQ(seen, fx.git(wt, {"rev-parse", "HEAD"}));
        if (c.uncommitted)
            fx.write(wt, "more.txt", "more\n");
        if (c.locked)
            fx.git(repo, {"worktree", "lock", "--reason", "busy", wt});
        // An empty `when` writes no trigger file, so nothing lands.
        if (*c.when)
            write_file(home() + "/late", std::string(c.when) + "\n" + wt + "\n");

        Json reply = call("task.finish", {{"cwd", repo},
                                          {"branch", branch},
                                          {"action", c.action},
                                          {"force", false},
                                          {"head", seen}});
        if (c.error.empty()) {
            EXPECT_EQ(result(reply), Json::object());
        } else {
            ASSERT_TRUE(reply.contains("error")) << reply.dump();
            EXPECT_EQ(reply["error"]["code"], 409) << reply.dump();
            // Only the start of the message is checked; for the locked case git's own text
            // follows.
            EXPECT_TRUE(reply["error"]["message"].get<std::string>().starts_with(c.error))
                << reply.dump();
        }
        // Either the trigger was never written or the late commit was made during this finish.
        EXPECT_FALSE(fs::exists(home() + "/late")) << "the commit was placed";
        EXPECT_EQ(fs::exists(wt), c.task_stays);
        // Whatever happened, the work and any late commit are on a branch.
        std::string kept = "refs/heads/" + branch;
        // Only a discard or merge that succeeded with nothing landing deletes the branch; in every
        // other case the work, and any late commit, stay on it.
        if (c.error.empty() && !*c.when && std::string(c.action) != "keep") {
            EXPECT_FALSE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", kept}));
        } else {
            EXPECT_EQ(fx.git(repo, {"show", kept + ":" + branch + ".txt"}), "work");
            const std::string last = fx.git(repo, {"log", "-1", "--format=%s", kept});
            if (*c.when) {
                EXPECT_EQ(last, "late");
            } else if (c.uncommitted) {
                // Leftover changes are committed by the finish under this subject.
                EXPECT_EQ(last, "Uncommitted changes from task " + branch);
            }
        }
        if (c.locked) {
            // The refused discard leaves the branch at the head the client saw.
            EXPECT_EQ(fx.git(repo, {"rev-parse", kept}), seen) << "the branch was put back";
        }
        // A merge takes the head the client saw (and the finish's own commit), never a late one.
        if (c.merged) {
            EXPECT_EQ(read_file(repo + "/" + branch + ".txt"), "work\n");
            if (c.uncommitted) {
                EXPECT_EQ(read_file(repo + "/more.txt"), "more\n");
            }
            // No commit named late reaches main through the merge.
            EXPECT_EQ(fx.git(repo, {"log", "-1", "--format=%s", "--grep=^late$", "main"}), "");
        } else {
            // Every case that merges nothing leaves main where it was.
            EXPECT_EQ(fx.git(repo, {"rev-parse", "main"}), main_before);
        }
        if (c.locked)
            fx.git(repo, {"worktree", "unlock", wt});
    }
}

// A file written into a task's worktree while git removes it keeps the folder from going, yet git
// forgets the worktree all the same. A stand-in git before the real one writes such a file once
// the real removal is done, as a late writer leaves it (the race itself is a matter of timing).
// The answer says what was done and why the worktree stays; the task stays listed, and finishing
// it again (the only way left after a merge is to delete it) ends it without committing what is
// left.
TEST_F(RepositorySocket, AWorktreeRemovedOnlyInPartKeepsItsTaskUntilAnotherFinish) {
    // On a worktree remove while $HOME/late exists, the script deletes the file, runs the real
    // removal, then recreates the folder with late.txt and reports git's not-empty error with
    // status 255.
    write_file(home() + "/bin/git",
               "#!/bin/sh\n"
               "case \" $* \" in *\" worktree remove \"*)\n"
               "  if [ -f \"$HOME/late\" ]; then\n"
               "    where=$(cat \"$HOME/late\"); rm \"$HOME/late\"\n"
               "    /usr/bin/git \"$@\" || exit 1\n"
               "    mkdir \"$where\" && echo late > \"$where/late.txt\"\n"
               "    echo \"error: failed to delete '$where': Directory not empty\" >&2\n"
               "    exit 255\n"
               "  fi;;\n"
               "esac\n"
               "exec /usr/bin/git \"$@\"\n");
    ::chmod((home() + "/bin/git").c_str(), 0755);
    // Each case gives the first action, the start of the message, the action of the second finish,
    // whether main got the work and whether the branch survives.
    struct Case {
        const char* action;
        std::string said;  // before " couldn't be removed"
        const char* again;
        bool merged;
        bool branch_stays;
    };
    const std::vector<Case> cases = {
        {"merge", "t0 was merged into main, but its worktree", "discard", true, false},
        {"merge", "t1 was merged into main, but its worktree", "merge", true, false},
        {"keep", "t2 is kept, but its worktree", "keep", false, true},
        {"discard", "The worktree of t3", "discard", false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string branch = "t" + std::to_string(i);
        SCOPED_TRACE(branch + " " + c.action + ", then " + c.again);
        std::string id = start_session(repo, {{"worktree", {{"branch", branch}}}});
        std::string wt;
        for (const Json& session : result(call("session.list", nullptr)))
            if (session["id"] == id)
                wt = session["cwd"];
        stop_session(id);
        fx.commit_file(wt, branch + ".txt", "work\n", "task work");
        // Returns this branch's listing entry, or null once it is no longer a task.
        const auto listed = [&]() -> Json {
            for (const Json& task : result(call("task.list", {{"cwd", repo}})))
                if (task["branch"] == branch)
                    return task;
            return nullptr;
        };
        Json seen = listed();
        // The trigger file holds only the worktree path.
        write_file(home() + "/late", wt);
        Json finish{{"cwd", repo},
                    {"branch", branch},
                    {"action", c.action},
                    {"force", false},
                    {"head", seen["head"]}};
        // The message says what was done, why the folder stays, and asks for another finish.
        expect_error(call("task.finish", finish), 409,
                     c.said + " couldn't be removed: failed to delete '" + wt +
                         "': Directory not empty. Finish the task again to remove what is left.");
        // task.txt is named after the branch and reaches the checkout only through a merge.
        EXPECT_EQ(fs::exists(repo + "/" + branch + ".txt"), c.merged);
        EXPECT_EQ(read_file(wt + "/late.txt"), "late\n");

        Json left = listed();
        ASSERT_TRUE(left.is_object()) << "the task is still listed";
        EXPECT_EQ(left["path"], wt);
        // dirty stays false although late.txt sits in the folder.
        EXPECT_EQ(left["dirty"], false);
        // ahead is 0 after the merge and 1 otherwise.
        EXPECT_EQ(left["ahead"], c.merged ? 0 : 1);
        EXPECT_EQ(left["head"], seen["head"]);

        // The second finish uses the follow-up action and the head now listed.
        finish["action"] = c.again;
        finish["head"] = left["head"];
        EXPECT_EQ(result(call("task.finish", finish)), Json::object());
        EXPECT_FALSE(fs::exists(wt));
        EXPECT_TRUE(listed().is_null());
        EXPECT_EQ(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/" + branch}),
                  c.branch_stays);
        EXPECT_FALSE(
            fx.git_ok(repo, {"config", "--get-regexp", "^branch\\." + branch + "\\.pivra"}));
        // Nothing left over was committed.
        if (c.branch_stays) {
            EXPECT_EQ(fx.git(repo, {"log", "-1", "--format=%s", branch}), "task work");
        }
        // late.txt never reaches the repository's checkout, which stays clean.
        EXPECT_FALSE(fs::exists(repo + "/late.txt"));
        EXPECT_EQ(fx.git(repo, {"status", "--porcelain"}), "");
    }
    // A recorded folder that holds the repository is never a task to remove.
    fx.git(repo, {"branch", "forged"});
    fx.git(repo, {"config", "branch.forged.pivrabase", "main"});
    // pivraleftover names the folder holding the repository, which the listing must not treat as a
    // task's leftover.
    fx.git(repo, {"config", "branch.forged.pivraleftover", fx.root().string()});
    EXPECT_EQ(result(call("task.list", {{"cwd", repo}})), Json::array());
}

TEST_F(RepositorySocket, ASessionReachingTheTaskThroughALinkStillCounts) {
    std::string id = start_session(repo, {{"worktree", {{"branch", "t"}}}});
    std::string wt = result(call("session.list", nullptr))[0]["cwd"];
    stop_session(id);
    // A link in home leads to the worktree.
    fs::create_symlink(wt, home() + "/shortcut");
    std::string linked = start_session(home() + "/shortcut");
    // The session started through the link counts as running in the task.
    expect_error(call("task.finish",
                      {{"cwd", repo}, {"branch", "t"}, {"action", "discard"}, {"force", false}}),
                 409, "Sessions are still running in this task.");
    stop_session(linked);
    EXPECT_EQ(
        result(call("task.finish",
                    {{"cwd", repo}, {"branch", "t"}, {"action", "discard"}, {"force", false}})),
        Json::object());
    EXPECT_FALSE(fs::exists(wt));
}

TEST_F(RepositorySocket, FoldersAreListedAndCreated) {
    // proj holds a .git folder, so it is listed as a repository.
    fs::create_directories(home() + "/proj/.git");
    fs::create_directories(home() + "/.hidden");
    // An empty path lists home; .hidden and .profile are left out because hidden is false.
    Json list = result(call("folder.list", {{"path", ""}, {"hidden", false}}));
    EXPECT_EQ(list["path"], home());
    EXPECT_EQ(list["parent"], daemon.root());
    EXPECT_EQ(list["entries"].dump(),
              R"([{"name":"bin","repo":false},{"name":"proj","repo":true}])");
    EXPECT_EQ(list["truncated"], false);
    expect_error(call("folder.list", {{"path", "~/missing"}, {"hidden", false}}), -32602,
                 home() + "/missing doesn't exist.");

    // ~ expands to home and the name is trimmed.
    Json made = result(call("folder.create", {{"parent", "~"}, {"name", " fresh "}}));
    EXPECT_EQ(made.dump(), Json({{"path", home() + "/fresh"}}).dump());
    EXPECT_TRUE(fs::is_directory(home() + "/fresh"));
    expect_error(call("folder.create", {{"parent", "~"}, {"name", "a/b"}}), -32602,
                 "Use a folder name without slashes.");
    expect_error(call("folder.create", {{"parent", "~"}, {"name", "fresh"}}), -32602,
                 "fresh already exists here.");
}

TEST_F(RepositorySocket, UploadsAreStoredUnderTheStateDirectory) {
    // A name with ../ parts is stored by its last part under the uploads folder.
    Json stored = result(
        call("file.upload", {{"name", "../../notes.txt"}, {"data", base64::encode("hi there")}}));
    std::string path = stored["path"];
    EXPECT_TRUE(path.starts_with(daemon.root() + "/state/pivra/uploads/")) << path;
    EXPECT_TRUE(path.ends_with("/notes.txt")) << path;
    EXPECT_EQ(read_file(path), "hi there");
    // Data that is not base64 is refused with the decoder's message.
    expect_error(call("file.upload", {{"name", "x"}, {"data", "%%%"}}), -32602,
                 "Invalid symbol 37, offset 0.");
    // The data is one byte over the limit.
    std::string too_big = base64::encode(std::string(kMaxUploadBytes + 1, 'z'));
    // A request of 70 MB takes a while to read and decode on a busy machine.
    expect_error(client->call("file.upload", {{"name", "x"}, {"data", too_big}}, 120s), -32603,
                 "file too large (50 MB, limit 50 MB)");
}

TEST_F(RepositorySocket, DoctorRunAnswersTheThreeChecksInOrder) {
    // An empty executable script in home's bin is enough for the first check.
    write_file(home() + "/bin/claude", "#!/bin/sh\n");
    ::chmod((home() + "/bin/claude").c_str(), 0755);
    // The checks read the daemon's environment as it was captured at start-up.
    daemon.stop();
    daemon.start();
    client.emplace(daemon.socket_path());
    // A params value that is not an object is still answered.
    Json report = result(call("doctor.run", 42));
    ASSERT_EQ(report["checks"].size(), 3u);
    EXPECT_EQ(report["checks"][0]["id"], "claude-path");
    EXPECT_EQ(report["checks"][0]["status"], "ok");
    // The first check reports the path it found and no fix.
    EXPECT_EQ(report["checks"][0]["detail"], home() + "/bin/claude");
    EXPECT_EQ(report["checks"][0]["fix"], nullptr);
    EXPECT_EQ(report["checks"][1]["id"], "claude-credentials");
    // The test home has no credentials file, so the detail names the missing path.
    EXPECT_EQ(report["checks"][1]["detail"], home() + "/.claude/.credentials.json missing");
    EXPECT_EQ(report["checks"][2]["id"], "survives-logout");
}

}  // namespace
}  // namespace pivrad::testing
