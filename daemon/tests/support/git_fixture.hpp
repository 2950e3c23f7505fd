// Real git repositories in a temporary folder for the repository tools' tests.
//
// The environment handed to git (and to the code under test) is built here from nothing: HOME,
// TMPDIR and a bin folder for stand-in tools inside the temporary folder, the author and committer
// given through GIT_* variables, system configuration off. The user's own git configuration is
// never read or written. Test thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/env.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::testing {

class GitFixture {
  public:
    GitFixture();

    const std::filesystem::path& root() const { return tmp_.path(); }
    std::string path(const std::string& relative) const { return (root() / relative).string(); }
    const Env& env() const { return env_; }
    // The folder the task worktrees go to with this environment.
    std::string worktrees() const { return path("home/.pivra/worktrees"); }

    // Runs git in `dir`; throws with git's error when it fails. Answers the trimmed output.
    std::string git(const std::string& dir, const std::vector<std::string>& args) const;
    // Runs git in `dir` and tells whether it succeeded.
    bool git_ok(const std::string& dir, const std::vector<std::string>& args) const;

    // A new repository at `relative` on branch "main" with one commit holding README.
    std::string make_repo(const std::string& relative) const;
    // A bare repository beside `repo` that becomes its "origin", with main pushed.
    std::string add_origin(const std::string& repo, const std::string& name = "origin.git") const;
    // Writes `text` to `dir`/`relative`, creating folders.
    static void write(const std::string& dir, const std::string& relative, const std::string& text);
    // Writes, adds and commits one file.
    void commit_file(const std::string& dir, const std::string& relative, const std::string& text,
                     const std::string& message = "change") const;
    // An executable script `name` in the bin folder on the environment's PATH.
    void install_tool(const std::string& name, const std::string& script) const;

  private:
    TempDir tmp_;
    Env env_;
};

}  // namespace pivrad::testing
