#include "repo/finish.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "proc/child_run.hpp"
#include "repo/git.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

// What the steps of one finish share.
struct Finish {
    const Env& env;
    std::string root;
    TaskInfo task;
    // Where the branch must still point for the finish to end it: the client's head, moved on by
    // the commit of uncommitted changes made here. Nothing: the branch is taken as it is.
    std::optional<std::string> head;
    bool has_origin = false;
    bool fetched = false;
    // The worktree was removed in part before: `task.path` is only a folder left behind.
    bool left_over = false;

    const std::string& branch() const { return task.branch; }
    const std::string& base() const { return task.base; }
    std::string branch_ref() const { return "refs/heads/" + task.branch; }
    std::string remote_base() const { return "refs/remotes/origin/" + task.base; }
    // Where git runs for the task's branch: its worktree, or the main checkout when the worktree
    // is gone (git would look for a repository above the folder left behind).
    const std::string& work_dir() const { return left_over ? root : task.path; }

    Result<std::string> git(const std::string& dir, const std::vector<std::string>& args) const {
        return run_git_trimmed(env, dir, args);
    }
};

Status check(Result<std::string> r) {
    if (!r)
        return std::move(r).error();
    return {};
}

Status branch_moved() {
    return Error(std::string(kBranchMovedText));
}

// Refuses when the branch no longer points at the head the finish is pinned to.
Status check_head(const Finish& f) {
    if (!f.head)
        return {};
    auto now = f.git(f.root, {"rev-parse", "--verify", "--quiet", "--end-of-options",
                              f.branch_ref() + "^{commit}"});
    if (!now || *now != *f.head)
        return branch_moved();
    return {};
}

// After the commit of the task's uncommitted changes, the head the finish is pinned to is that
// commit, provided it was made on top of the head the client saw.
Status follow_own_commit(Finish& f) {
    if (!f.head)
        return {};
    auto tips = f.git(f.task.path, {"rev-parse", "HEAD", "HEAD^"});
    if (!tips)
        return std::move(tips).error();
    std::string_view text = *tips;
    std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos || trim_white_space(text.substr(eol + 1)) != *f.head)
        return branch_moved();
    f.head = std::string(text.substr(0, eol));
    return {};
}

Status commit_or_drop_changes(Finish& f, FinishAction action, bool force) {
    const std::string& wt = f.task.path;
    if (force) {
        if (action != FinishAction::Push)
            return {};
        if (Status st = check(f.git(wt, {"reset", "-q", "--hard"})); !st)
            return st;
        return check(f.git(wt, {"clean", "-q", "-fd"}));
    }
    if (action == FinishAction::Discard)
        return Error("The task has uncommitted changes. Confirm to throw them away.");
    if (Status st = check(f.git(wt, {"add", "-A"})); !st)
        return st;
    auto committed =
        f.git(wt, {"commit", "-q", "-m", "Uncommitted changes from task " + f.branch()});
    if (!committed)
        return std::move(committed).error();
    return follow_own_commit(f);
}

// Deletes the pinned branch only while it points at the pinned head; `moved` is the refusal.
Status delete_branch_at_head(const Finish& f, std::string_view moved) {
    auto deleted = f.git(f.root, {"update-ref", "-d", "--end-of-options", f.branch_ref(), *f.head});
    if (deleted)
        return {};
    if (Status st = check_head(f); st)
        return std::move(deleted).error();  // still there, so not moved: git's own failure
    return Error(std::string(moved));
}

// Removes the task's worktree, or what a removal left of it. A failure says why.
Status remove_task_worktree(const Finish& f) {
    if (!f.left_over) {
        auto removed =
            f.git(f.root, {"worktree", "remove", "--force", "--end-of-options", f.task.path});
        if (!removed)
            return std::move(removed).error();
        return {};
    }
    std::error_code ec;
    fs::remove_all(f.task.path, ec);
    if (ec)
        return Error("failed to delete '" + f.task.path + "': " + ec.message());
    return {};
}

// Whether a failed removal left the task's folder behind while git no longer lists its worktree
// (git forgets a worktree even when a file written meanwhile keeps its folder from going); if so,
// records the folder, so that the task stays listed and finishing it again removes the rest.
bool keep_leftover_listed(const Finish& f) {
    if (!is_folder(f.task.path))
        return false;
    if (!f.left_over) {
        auto entries = list_worktrees(f.env, f.root);
        if (!entries)
            return false;
        for (const WorktreeEntry& e : *entries)
            if (e.path == f.task.path)
                return false;
    }
    return f
        .git(f.root,
             {"config", "branch." + f.branch() + "." + std::string(kLeftoverKey), f.task.path})
        .ok();
}

// The answer to a removal that failed after `done` (what the finish did before, naming the
// worktree as its subject), with git's reason.
Error removal_failed(const Finish& f, const std::string& done, const Error& why) {
    std::string reason = why.full_text();
    if (reason.starts_with("error: "))
        reason.erase(0, 7);
    std::string message = done + " couldn't be removed: " + reason;
    if (keep_leftover_listed(f))
        message += ". Finish the task again to remove what is left.";
    return Error(message);
}

// Removes the task's worktree, its keys and, when `delete_branch`, its branch. A pinned branch is
// deleted first, and only while it still points at its head (else `moved` is answered and nothing
// is removed): a commit made while the worktree is removed then starts the branch anew instead of
// going with it. Should the removal fail, the branch is put back and the answer says what was
// done before (`done`, ending in the worktree as its subject) and why the worktree stays.
Status cleanup_task(const Finish& f, bool delete_branch, const std::string& done,
                    std::string_view moved = kBranchMovedText) {
    bool pinned = delete_branch && f.head;
    if (pinned) {
        if (Status st = delete_branch_at_head(f, moved); !st)
            return st;
    }
    if (Status removed = remove_task_worktree(f); !removed) {
        Error failed = removal_failed(f, done, removed.error());
        if (pinned &&
            !f.git(f.root, {"update-ref", "--end-of-options", f.branch_ref(), *f.head, ""})) {
            failed = std::move(failed).context("The worktree couldn't be removed and " +
                                               f.branch() + " couldn't be put back at " + *f.head);
        }
        return failed;
    }
    ::rmdir(fs::path(f.task.path).parent_path().c_str());
    (void)f.git(f.root, {"worktree", "prune"});
    for (std::string_view key :
         {std::string_view("pivrabase"), std::string_view("pivrareview"), kLeftoverKey})
        (void)f.git(f.root, {"config", "--unset", "branch." + f.branch() + "." + std::string(key)});
    if (!delete_branch)
        return {};
    if (pinned) {
        // What `git branch -D` does besides deleting the ref; the section may be gone already.
        (void)f.git(f.root, {"config", "--remove-section", "branch." + f.branch()});
        return {};
    }
    return check(f.git(f.root, {"branch", "-D", "--end-of-options", f.branch()}));
}

Status fast_forward_base(const Finish& f, const std::string& wt) {
    if (!f.fetched)
        return {};
    if (f.git(wt, {"merge", "-q", "--ff-only", "--end-of-options", f.remote_base()}))
        return {};
    return Error(f.base() + " has commits that origin/" + f.base() +
                 " doesn't have, and the other way round. Bring " + f.base() +
                 " in line with origin first.");
}

// Merges the pinned head (under a message that names the branch, as git's own would), else the
// branch.
Status merge_task_branch(const Finish& f, const std::string& wt) {
    std::vector<std::string> args{"merge", "--no-edit"};
    if (f.head)
        args.insert(args.end(), {"-m", "Merge branch '" + f.branch() + "' into " + f.base()});
    args.insert(args.end(), {"--end-of-options", f.head ? *f.head : f.branch()});
    auto merged = f.git(wt, args);
    if (merged)
        return {};
    (void)f.git(wt, {"merge", "--abort"});
    return Error("Merging " + f.branch() + " into " + f.base() +
                 " failed: " + merged.error().full_text() + ". Ask the agent to merge " + f.base() +
                 " into the task first.");
}

Status push_base(const Finish& f, const std::string& wt) {
    if (!f.has_origin)
        return {};
    auto pushed =
        f.git(wt, {"push", "-q", "--end-of-options", "origin", "HEAD:refs/heads/" + f.base()});
    if (!pushed)
        return std::move(pushed).error().context("Pushing " + f.base() + " failed");
    return {};
}

// The merge where the base is checked out: the user's checkout moves with it.
Status merge_in_checkout(const Finish& f, const std::string& wt) {
    auto status = f.git(wt, {"status", "--porcelain", "--untracked-files=no"});
    if (!status)
        return std::move(status).error();
    if (!status->empty())
        return Error(wt + " has " + f.base() +
                     " checked out with uncommitted changes; merging there could mix them in.");
    if (Status st = fast_forward_base(f, wt); !st)
        return st;
    auto before = f.git(wt, {"rev-parse", "HEAD"});
    if (!before)
        return std::move(before).error();
    if (Status st = merge_task_branch(f, wt); !st)
        return st;
    if (Status st = push_base(f, wt); !st) {
        (void)f.git(wt, {"reset", "-q", "--keep", *before});
        return st;
    }
    return {};
}

std::string temp_merge_path() {
    const char* tmp = std::getenv("TMPDIR");
    std::string hex;
    for (char c : new_uuid())
        if (c != '-')
            hex.push_back(c);
    return (fs::path(tmp && *tmp ? tmp : "/tmp") / ("pivra-merge-" + hex)).string();
}

// The merge steps in the temporary worktree; answers the merged commit.
Result<std::string> merge_detached(const Finish& f, const std::string& wt) {
    if (Status st = fast_forward_base(f, wt); !st)
        return std::move(st).error();
    if (Status st = merge_task_branch(f, wt); !st)
        return std::move(st).error();
    return f.git(wt, {"rev-parse", "HEAD"});
}

// The merge where the base is checked out nowhere: it runs in a temporary detached worktree.
// The local base moves first (only if nobody moved it meanwhile), then origin's; a failed push
// puts the local base back, so a failed request leaves neither changed.
Status merge_elsewhere(const Finish& f) {
    std::string ref = "refs/heads/" + f.base();
    auto old = f.git(f.root, {"rev-parse", "--verify", "--end-of-options", ref});
    if (!old)
        return std::move(old).error();
    std::string wt = temp_merge_path();
    auto added = f.git(f.root, {"worktree", "add", "-q", "--detach", "--end-of-options", wt, *old});
    if (!added)
        return std::move(added).error();
    Status outcome = [&]() -> Status {
        auto merged = merge_detached(f, wt);
        if (!merged)
            return std::move(merged).error();
        auto moved = f.git(f.root, {"update-ref", "--end-of-options", ref, *merged, *old});
        if (!moved)
            return std::move(moved).error();
        if (Status st = push_base(f, wt); !st) {
            (void)f.git(f.root, {"update-ref", "--end-of-options", ref, *old, *merged});
            return st;
        }
        return {};
    }();
    (void)f.git(f.root, {"worktree", "remove", "--force", "--end-of-options", wt});
    (void)f.git(f.root, {"worktree", "prune"});
    return outcome;
}

Status merge(Finish& f) {
    if (f.has_origin)
        f.fetched = f.git(f.root, {"fetch", "-q", "--end-of-options", "origin", f.base()}).ok();
    auto entries = list_worktrees(f.env, f.root);
    if (!entries)
        return std::move(entries).error();
    std::optional<std::string> checkout;
    for (const WorktreeEntry& e : *entries) {
        if (e.branch == f.base()) {
            checkout = e.path;
            break;
        }
    }
    if (Status st = check_head(f); !st)
        return st;
    Status merged = checkout ? merge_in_checkout(f, *checkout) : merge_elsewhere(f);
    if (!merged)
        return merged;
    return cleanup_task(f, true, f.branch() + " was merged into " + f.base() + ", but its worktree",
                        f.branch() + " was merged into " + f.base() +
                            " as it was checked, but it has changed since, so the task was kept.");
}

Result<FinishResult> push(const Finish& f) {
    if (f.git(f.root, {"fetch", "-q", "--end-of-options", "origin", f.base()}) &&
        f.git(f.root,
              {"merge-base", "--is-ancestor", "--end-of-options", f.branch(), f.remote_base()})) {
        return Error("Everything in " + f.branch() + " is already in " + f.base() +
                     " on the server, so the merge request would be empty. Delete the task "
                     "instead.");
    }
    auto pushed = f.git(f.work_dir(), {"push", "-u", "--end-of-options", "origin", f.branch()});
    if (!pushed)
        return std::move(pushed).error();
    auto url = open_merge_request(f.env, f.work_dir(), f.branch(), f.base());
    if (!url)
        return std::move(url).error();
    if (!*url)
        return FinishResult{};
    auto recorded = f.git(f.root, {"config", "branch." + f.branch() + ".pivrareview", **url});
    if (!recorded)
        return std::move(recorded).error();
    return FinishResult{**url};
}

Status keep(const Finish& f) {
    if (Status st = check_head(f); !st)
        return st;
    if (f.has_origin) {
        auto pushed = f.git(f.work_dir(), {"push", "-u", "--end-of-options", "origin", f.branch()});
        if (!pushed)
            return std::move(pushed).error();
    }
    return cleanup_task(f, false, f.branch() + " is kept, but its worktree");
}

Result<FinishResult> no_url(Status st) {
    if (!st)
        return std::move(st).error();
    return FinishResult{};
}

}  // namespace

Result<FinishResult> finish_task(const Env& env, FoundTask found, FinishAction action, bool force,
                                 std::optional<std::string> head) {
    Finish f{env, std::move(found.root), std::move(found.task), std::move(head)};
    f.left_over = found.left_over;
    if (f.task.dirty) {
        if (Status st = commit_or_drop_changes(f, action, force); !st)
            return std::move(st).error();
    }
    f.has_origin = run_git(env, f.root, {"remote", "get-url", "origin"}).ok();
    switch (action) {
        case FinishAction::Keep:
            return no_url(keep(f));
        case FinishAction::Discard:
            return no_url(cleanup_task(f, true, "The worktree of " + f.branch()));
        case FinishAction::Push:
            return push(f);
        case FinishAction::Merge:
            return no_url(merge(f));
    }
    return Error("unknown finish action");
}

std::optional<std::string> find_request_url(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string_view word = text.substr(start, i - start);
        if (word.size() >= 8 && word.starts_with("https://") &&
            (word.find("/merge_requests/") != std::string_view::npos ||
             word.find("/pull/") != std::string_view::npos)) {
            while (word.ends_with('.') || word.ends_with(','))
                word.remove_suffix(1);
            return std::string(word);
        }
    }
    return std::nullopt;
}

Result<std::optional<std::string>> open_merge_request(const Env& env, const std::string& worktree,
                                                      const std::string& branch,
                                                      const std::string& base) {
    auto url_of_origin = run_git_trimmed(env, worktree, {"remote", "get-url", "origin"});
    std::string origin = url_of_origin ? *url_of_origin : std::string();
    bool github = origin.find("github.com") != std::string::npos;
    std::string program = github ? "gh" : "glab";
    std::vector<std::string> argv =
        github ? std::vector<std::string>{"gh",     "pr", "create", "--fill",
                                          "--base", base, "--head", branch}
               : std::vector<std::string>{"glab",   "mr",
                                          "create", "--fill",
                                          "--yes",  "--source-branch",
                                          branch,   "--target-branch",
                                          base};
    auto found = find_on_path_from(env, program, worktree);
    if (!found)
        return std::optional<std::string>();
    auto ran = run_child(*found, argv, env, worktree);
    if (!ran)
        return std::move(ran).error().context("couldn't run " + program);
    std::string text = utf8_lossy(ran->out) + "\n" + utf8_lossy(ran->err);
    if (auto url = find_request_url(text))
        return url;
    if (ran->success())
        return std::optional<std::string>();
    return Error(program + " couldn't open a request: " + std::string(trim_white_space(text)));
}

}  // namespace pivrad
