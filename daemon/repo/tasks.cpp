#include "repo/tasks.hpp"

#include <charconv>
#include <filesystem>

#include "base/fd_io.hpp"
#include "base/path_compare.hpp"
#include "base/unicode.hpp"
#include "repo/git.hpp"
#include "wire/json.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

uint32_t count_commits(const Env& env, const std::string& root, std::vector<std::string> args) {
    auto out = run_git_trimmed(env, root, args);
    if (!out)
        return 0;
    return parse_u32(*out).value_or(0);
}

// The branch a detached worktree is being rebased onto, from git's rebase state.
std::optional<std::string> rebasing_branch(const Env& env, const std::string& path) {
    auto git_dir = run_git_trimmed(env, path, {"rev-parse", "--path-format=absolute", "--git-dir"});
    if (!git_dir)
        return std::nullopt;
    for (const char* sub : {"rebase-merge", "rebase-apply"}) {
        auto text = read_text_file((fs::path(*git_dir) / sub / "head-name").native());
        if (!text)
            continue;
        std::string_view name = trim_white_space(*text);
        if (name.starts_with("refs/heads/"))
            return std::string(name.substr(11));
    }
    return std::nullopt;
}

std::optional<TaskInfo> task_of(const Env& env, const std::string& root, const WorktreeEntry& e) {
    std::optional<std::string> branch = e.branch ? e.branch : rebasing_branch(env, e.path);
    // A branch or base that git could read as an option is never one of our tasks.
    if (!branch || is_unsafe_revision(*branch))
        return std::nullopt;
    auto base = branch_config(env, root, *branch, "pivrabase");
    if (!base || is_unsafe_revision(*base) || !is_folder(e.path))
        return std::nullopt;
    TaskInfo task;
    task.branch = *branch;
    task.base = *base;
    task.path = e.path;
    auto status = run_git_trimmed(env, e.path, {"status", "--porcelain"});
    task.dirty = status && !status->empty();
    std::string remote_base = "refs/remotes/origin/" + *base;
    std::vector<std::string> ahead{"rev-list", "--count", "--end-of-options", *branch, "^" + *base};
    if (run_git(env, root, {"rev-parse", "--verify", "--quiet", "--end-of-options", remote_base}))
        ahead.push_back("^" + remote_base);
    task.ahead = count_commits(env, root, ahead);
    task.behind = count_commits(
        env, root, {"rev-list", "--count", "--end-of-options", *branch + ".." + *base});
    task.review = branch_config(env, root, *branch, "pivrareview");
    // A worktree on its branch listed the branch's commit already; one in the middle of a rebase
    // stands on another commit, and its branch still points where the rebase started.
    if (e.branch) {
        task.head = e.head;
    } else if (auto head = run_git_trimmed(env, root,
                                           {"rev-parse", "--verify", "--quiet", "--end-of-options",
                                            "refs/heads/" + *branch + "^{commit}"})) {
        task.head = std::move(*head);
    }
    return task;
}

}  // namespace

bool is_unsafe_revision(std::string_view revision) {
    return revision.starts_with('-');
}

Result<std::string> repo_root(const Env& env, const std::string& folder) {
    auto common =
        run_git_trimmed(env, folder, {"rev-parse", "--path-format=absolute", "--git-common-dir"});
    if (!common)
        return common;
    fs::path path(*common);
    if (path.filename() != ".git")
        return Error(folder + " has no working directory.");
    if (!path.has_parent_path())
        return Error("repository without a parent");
    return path.parent_path().string();
}

std::vector<WorktreeEntry> parse_worktree_list(std::string_view text) {
    std::vector<WorktreeEntry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\n\n", start);
        std::string_view block = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::optional<std::string> path, branch, head;
        for (std::string_view line : nonblank_lines(block)) {
            // The block's last line lost its line feed to the split, not its carriage return.
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (line.starts_with("worktree "))
                path = std::string(line.substr(9));
            if (line.starts_with("branch refs/heads/"))
                branch = std::string(line.substr(18));
            if (line.starts_with("HEAD "))
                head = std::string(line.substr(5));
        }
        if (path)
            entries.push_back({std::move(*path), std::move(branch), std::move(head)});
        if (end == std::string_view::npos)
            break;
        start = end + 2;
    }
    return entries;
}

Result<std::vector<WorktreeEntry>> list_worktrees(const Env& env, const std::string& root) {
    auto out = run_git(env, root, {"worktree", "list", "--porcelain"});
    if (!out)
        return std::move(out).error();
    return parse_worktree_list(*out);
}

std::optional<std::string> branch_config(const Env& env, const std::string& folder,
                                         const std::string& branch, const std::string& key) {
    auto out = run_git_trimmed(env, folder, {"config", "--get", "branch." + branch + "." + key});
    if (!out || out->empty())
        return std::nullopt;
    return std::move(*out);
}

namespace {

// The tasks of the repository at `root`.
Result<std::vector<TaskInfo>> tasks_of_root(const Env& env, const std::string& root) {
    auto entries = list_worktrees(env, root);
    if (!entries)
        return std::move(entries).error();
    std::vector<TaskInfo> tasks;
    for (const WorktreeEntry& e : *entries) {
        if (auto task = task_of(env, root, e))
            tasks.push_back(std::move(*task));
    }
    return tasks;
}

}  // namespace

Result<std::vector<TaskInfo>> list_tasks(const Env& env, const std::string& folder) {
    auto root = repo_root(env, folder);
    if (!root)
        return std::move(root).error();
    return tasks_of_root(env, *root);
}

Result<FoundTask> find_task(const Env& env, const std::string& folder, const std::string& branch) {
    auto root = repo_root(env, folder);
    if (!root)
        return std::move(root).error();
    auto tasks = tasks_of_root(env, *root);
    if (!tasks)
        return std::move(tasks).error();
    for (TaskInfo& task : *tasks) {
        if (task.branch == branch)
            return FoundTask{std::move(*root), std::move(task)};
    }
    return Error(json::echoed(branch) + " isn't one of Pivra's tasks in this project.");
}

}  // namespace pivrad
