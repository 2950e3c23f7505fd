#include "repo/tasks.hpp"

#include <algorithm>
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

// A task as the listing found it.
struct ListedTask {
    TaskInfo task;
    bool left_over = false;
};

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

// The task `branch` in the folder `path`, counted against its recorded base; nothing when the
// branch has no usable base or the folder is gone. Leaves `dirty` and `head` to the caller.
std::optional<TaskInfo> task_at(const Env& env, const std::string& root, const std::string& branch,
                                const std::string& path) {
    // A branch or base that git could read as an option is never one of our tasks.
    if (is_unsafe_revision(branch))
        return std::nullopt;
    auto base = branch_config(env, root, branch, "pivrabase");
    if (!base || is_unsafe_revision(*base) || !is_folder(path))
        return std::nullopt;
    TaskInfo task;
    task.branch = branch;
    task.base = *base;
    task.path = path;
    std::string remote_base = "refs/remotes/origin/" + *base;
    std::vector<std::string> ahead{"rev-list", "--count", "--end-of-options", branch, "^" + *base};
    if (run_git(env, root, {"rev-parse", "--verify", "--quiet", "--end-of-options", remote_base}))
        ahead.push_back("^" + remote_base);
    task.ahead = count_commits(env, root, ahead);
    task.behind = count_commits(env, root,
                                {"rev-list", "--count", "--end-of-options", branch + ".." + *base});
    task.review = branch_config(env, root, branch, "pivrareview");
    return task;
}

// The commit branch `branch` points to.
std::optional<std::string> branch_head(const Env& env, const std::string& root,
                                       const std::string& branch) {
    auto head = run_git_trimmed(env, root,
                                {"rev-parse", "--verify", "--quiet", "--end-of-options",
                                 "refs/heads/" + branch + "^{commit}"});
    if (!head)
        return std::nullopt;
    return std::move(*head);
}

std::optional<TaskInfo> task_of(const Env& env, const std::string& root, const WorktreeEntry& e) {
    std::optional<std::string> branch = e.branch ? e.branch : rebasing_branch(env, e.path);
    if (!branch)
        return std::nullopt;
    auto task = task_at(env, root, *branch, e.path);
    if (!task)
        return std::nullopt;
    auto status = run_git_trimmed(env, e.path, {"status", "--porcelain"});
    task->dirty = status && !status->empty();
    // A worktree on its branch listed the branch's commit already; one in the middle of a rebase
    // stands on another commit, and its branch still points where the rebase started.
    task->head = e.branch ? e.head : branch_head(env, root, *branch);
    return task;
}

// The folders a finish removed only in part, by branch, from the repository's configuration.
std::vector<std::pair<std::string, std::string>> leftovers(const Env& env,
                                                           const std::string& root) {
    constexpr std::string_view prefix = "branch.";
    const std::string suffix = "." + std::string(kLeftoverKey);
    std::vector<std::pair<std::string, std::string>> found;
    auto out = run_git(
        env, root,
        {"config", "-z", "--get-regexp", "^branch\\..*\\." + std::string(kLeftoverKey) + "$"});
    if (!out)
        return found;  // none recorded: git answers 1
    std::string_view text = *out;
    while (!text.empty()) {
        std::size_t end = text.find('\0');
        std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t eol = item.find('\n');
        if (eol == std::string_view::npos)
            continue;
        std::string_view key = item.substr(0, eol);
        if (key.size() > prefix.size() + suffix.size() && key.starts_with(prefix) &&
            key.ends_with(suffix)) {
            key = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
            found.emplace_back(key, item.substr(eol + 1));
        }
    }
    return found;
}

// The tasks whose worktree git no longer lists but whose folder a finish left behind: listed
// with nothing uncommitted, so that finishing them again ends them.
void add_leftovers(const Env& env, const std::string& root,
                   const std::vector<WorktreeEntry>& entries, std::vector<ListedTask>& tasks) {
    for (auto& [branch, path] : leftovers(env, root)) {
        // What a finish removes whole must be a folder of its own, never one holding the
        // repository.
        if (!path.starts_with('/') || inside_folder(root, path))
            continue;
        // A worktree of the branch, or one at the folder, is the task itself again.
        if (std::any_of(entries.begin(), entries.end(), [&](const WorktreeEntry& e) {
                return e.branch == branch || e.path == path;
            }))
            continue;
        auto task = task_at(env, root, branch, path);
        if (!task)
            continue;
        task->head = branch_head(env, root, branch);
        tasks.push_back({std::move(*task), true});
    }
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
        return Error(json::echoed(folder) + " has no working directory.");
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

// The tasks of the repository at `root`: its worktrees in git's order, then what is left of
// worktrees removed in part.
Result<std::vector<ListedTask>> tasks_of_root(const Env& env, const std::string& root) {
    auto entries = list_worktrees(env, root);
    if (!entries)
        return std::move(entries).error();
    std::vector<ListedTask> tasks;
    for (const WorktreeEntry& e : *entries) {
        if (auto task = task_of(env, root, e))
            tasks.push_back({std::move(*task), false});
    }
    add_leftovers(env, root, *entries, tasks);
    return tasks;
}

}  // namespace

Result<std::vector<TaskInfo>> list_tasks(const Env& env, const std::string& folder) {
    auto root = repo_root(env, folder);
    if (!root)
        return std::move(root).error();
    auto listed = tasks_of_root(env, *root);
    if (!listed)
        return std::move(listed).error();
    std::vector<TaskInfo> tasks;
    for (ListedTask& t : *listed)
        tasks.push_back(std::move(t.task));
    return tasks;
}

Result<FoundTask> find_task(const Env& env, const std::string& folder, const std::string& branch) {
    auto root = repo_root(env, folder);
    if (!root)
        return std::move(root).error();
    auto tasks = tasks_of_root(env, *root);
    if (!tasks)
        return std::move(tasks).error();
    for (ListedTask& t : *tasks) {
        if (t.task.branch == branch)
            return FoundTask{std::move(*root), std::move(t.task), t.left_over};
    }
    return Error(json::echoed(branch) + " isn't one of Pivra's tasks in this project.");
}

}  // namespace pivrad
