/*
 * Builds throwaway git repositories inside a temporary folder and runs git in them under the
 * environment assembled in the constructor, so every helper passes the same env_ to run_git or
 * run_git_trimmed. make_repo and add_origin chain through commit_file and git. Because git throws
 * on any failure, a broken setup step stops the test with git's own error text instead of leaving
 * a half-built repository. install_tool puts shell scripts into the bin folder that leads PATH, so
 * they are found before programs of the same name in the system folders.
 */
#include "support/git_fixture.hpp"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "repo/git.hpp"

namespace pivrad::testing {

namespace fs = std::filesystem;

// The three folders are created before env_ points HOME, PATH and TMPDIR at them, and the author
// and committer variables let commits go through with an empty HOME.
GitFixture::GitFixture() {
    fs::create_directories(root() / "home");
    fs::create_directories(root() / "bin");
    fs::create_directories(root() / "tmp");
    env_ = {
        {"HOME", path("home")},
        {"PATH", path("bin") + ":/usr/local/bin:/usr/bin:/bin"},
        {"TMPDIR", path("tmp")},
        {"LANG", "C.UTF-8"},
        {"GIT_CONFIG_NOSYSTEM", "1"},
        {"GIT_AUTHOR_NAME", "Test Author"},
        {"GIT_AUTHOR_EMAIL", "author@example.com"},
        {"GIT_COMMITTER_NAME", "Test Committer"},
        {"GIT_COMMITTER_EMAIL", "committer@example.com"},
    };
}

std::string GitFixture::git(const std::string& dir, const std::vector<std::string>& args) const {
    auto out = run_git_trimmed(env_, dir, args);
    if (!out) {
        // The message rebuilds the command by joining args with single spaces, so {"commit", "-q"}
        // reads "git commit -q" and any quoting is lost.
        std::string command = "git";
        for (const auto& a : args)
            command += " " + a;
        throw std::runtime_error(command + " in " + dir + ": " + out.error().full_text());
    }
    return *out;
}

// Unlike git, failure comes back as false rather than an exception, and the output is dropped.
bool GitFixture::git_ok(const std::string& dir, const std::vector<std::string>& args) const {
    return run_git(env_, dir, args).ok();
}

std::string GitFixture::make_repo(const std::string& relative) const {
    std::string dir = path(relative);
    fs::create_directories(dir);
    git(dir, {"init", "-q", "-b", "main"});
    commit_file(dir, "README", "hello\n", "first");
    return dir;
}

std::string GitFixture::add_origin(const std::string& repo, const std::string& name) const {
    std::string bare = path(name);
    // The bare repository gets an absolute path, so running it from root() puts it there whatever
    // `name` is relative to; the push and fetch then leave origin/main present in repo.
    git(root().string(), {"init", "-q", "--bare", "-b", "main", bare});
    git(repo, {"remote", "add", "origin", bare});
    git(repo, {"push", "-q", "origin", "main"});
    git(repo, {"fetch", "-q", "origin"});
    return bare;
}

void GitFixture::write(const std::string& dir, const std::string& relative,
                       const std::string& text) {
    fs::path file = fs::path(dir) / relative;
    fs::create_directories(file.parent_path());
    // Binary mode keeps "\n" as written; the temporary stream is flushed and closed at the end of
    // the statement.
    std::ofstream(file, std::ios::binary) << text;
}

void GitFixture::commit_file(const std::string& dir, const std::string& relative,
                             const std::string& text, const std::string& message) const {
    write(dir, relative, text);
    git(dir, {"add", "--", relative});
    git(dir, {"commit", "-q", "-m", message});
}

void GitFixture::install_tool(const std::string& name, const std::string& script) const {
    std::string file = path("bin/" + name);
    // The shebang is prepended, so script holds only the body; the result of chmod is not checked.
    std::ofstream(file) << "#!/bin/sh\n" << script;
    ::chmod(file.c_str(), 0755);
}

}  // namespace pivrad::testing
