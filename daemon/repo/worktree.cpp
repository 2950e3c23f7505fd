#include "repo/worktree.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "repo/git.hpp"
#include "repo/tasks.hpp"
#include "wire/json.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLeftQuote = "\u201c";
constexpr std::string_view kRightQuote = "\u201d";

std::string curly_quoted(std::string_view text) {
    return std::string(kLeftQuote) + std::string(text) + std::string(kRightQuote);
}

bool exists_following_links(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> canonical(const std::string& path) {
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return resolved.string();
}

// Where a session started in `dir` sits inside the checkout `top`; empty when not below it.
std::string subfolder(const std::string& dir, const std::string& top) {
    auto d = canonical(dir);
    auto t = canonical(top);
    if (!d || !t)
        return {};
    return std::string(strip_path_prefix(*d, *t).value_or(""));
}

std::string repo_folder_name(const fs::path& repo) {
    std::string last = repo.filename().string();
    if (last.empty() || last == "." || last == "..")
        return "repo";
    return folder_slug(last);
}

// A branch named only with characters the slug drops (a name in Japanese, say) would otherwise
// get the repository's own folder, and every later task of the repository would nest inside it.
std::string branch_folder_name(const std::string& branch) {
    std::string slug = folder_slug(branch);
    return slug.empty() ? "branch-" + repo_hash(branch) : slug;
}

// The base a new branch starts from, checked: never an option, always a commit.
Result<std::string> checked_base(const Env& env, const std::string& dir,
                                 const std::optional<std::string>& requested) {
    std::string base;
    if (requested)
        base = std::string(trim_white_space(*requested));
    if (base.empty())
        base = current_branch(dir).value_or("HEAD");
    if (is_unsafe_revision(base))
        return Error(curly_quoted(base) + " isn't a valid base.");
    auto commit = git_command(
        env, dir, {"rev-parse", "--verify", "--quiet", "--end-of-options", base + "^{commit}"});
    if (!commit)
        return std::move(commit).error();
    if (!commit->success())
        return Error(curly_quoted(base) + " isn't a commit in this repository.");
    return base;
}

// The branch a task taken up again on an existing branch is measured against when nobody names
// one: the branch origin's HEAD names when it is also a local branch, else the branch of the main
// checkout (a detached one's short hash). Never `branch` itself; nothing when no other is known.
std::optional<std::string> default_base(const Env& env, const std::string& repo,
                                        const std::string& branch) {
    std::vector<std::string> found;
    if (auto remote = run_git_trimmed(
            env, repo, {"symbolic-ref", "--quiet", "--short", "refs/remotes/origin/HEAD"})) {
        std::string_view name = *remote;
        if (name.starts_with("origin/") &&
            run_git(env, repo,
                    {"rev-parse", "--verify", "--quiet", "--end-of-options",
                     "refs/heads/" + std::string(name.substr(7))}))
            found.emplace_back(name.substr(7));
    }
    if (auto checked_out = current_branch(repo))
        found.push_back(std::move(*checked_out));
    for (std::string& base : found) {
        if (base != branch)
            return std::move(base);
    }
    return std::nullopt;
}

// The main checkout that owns the repository of `dir`, as git reports it (unresolved).
Result<fs::path> main_checkout(const Env& env, const std::string& dir) {
    auto common =
        run_git_trimmed(env, dir, {"rev-parse", "--path-format=absolute", "--git-common-dir"});
    if (!common)
        return std::move(common).error();
    fs::path path(*common);
    if (path.filename() != ".git")
        return Error("Worktrees need a repository with a working directory.");
    if (!path.has_parent_path())
        return Error("repository without a parent");
    return path.parent_path();
}

}  // namespace

std::string folder_slug(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_';
        // One "-" per character: the continuation bytes of a multi-byte character add none.
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else if ((c & 0xC0) != 0x80) {
            out.push_back('-');
        }
    }
    std::size_t start = out.find_first_not_of("-.");
    if (start == std::string::npos)
        return {};
    std::size_t end = out.find_last_not_of("-.");
    return out.substr(start, end - start + 1);
}

std::string repo_hash(std::string_view canonical_path) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : utf8_lossy(canonical_path)) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char text[7];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(hash & 0xffffff));
    return text;
}

std::string worktrees_folder(const Env& login_env) {
    auto home = login_env.find("HOME");
    std::string folder = home != login_env.end() ? home->second : home_dir().value_or("/tmp");
    return (fs::path(folder) / ".pivra" / "worktrees").string();
}

Result<MadeWorktree> create_worktree(const std::string& dir, const std::string& requested_branch,
                                     const std::optional<std::string>& requested_base,
                                     const Env& env) {
    std::string branch(trim_white_space(requested_branch));
    if (branch.empty())
        return Error("The branch name is empty.");
    // A git that cannot run here (a missing folder, no git) says why; only git's own refusal
    // blames the name.
    auto valid = git_command(env, dir, {"check-ref-format", "--branch", branch});
    if (!valid)
        return std::move(valid).error();
    if (!valid->success())
        return Error(curly_quoted(branch) + " isn't a valid branch name.");
    auto top = run_git_trimmed(env, dir, {"rev-parse", "--show-toplevel"});
    if (!top)
        return Error(json::echoed(dir) + " isn't in a git repository.");
    auto repo = main_checkout(env, dir);
    if (!repo)
        return std::move(repo).error();
    std::string sub = subfolder(dir, *top);
    std::string repo_path = canonical(repo->string()).value_or(repo->string());
    fs::path path = fs::path(worktrees_folder(env)) /
                    (repo_folder_name(*repo) + "-" + repo_hash(repo_path)) /
                    branch_folder_name(branch);
    if (exists_following_links(path.string()))
        return Error(path.string() + " already exists.");
    MadeWorktree made{path.string(), path.string(), repo->string(), branch, false};
    made.new_branch =
        !run_git(env, dir,
                 {"rev-parse", "--verify", "--quiet", "--end-of-options", "refs/heads/" + branch})
             .ok();
    if (made.new_branch) {
        auto base = checked_base(env, dir, requested_base);
        if (!base)
            return std::move(base).error();
        auto added = run_git(
            env, dir, {"worktree", "add", "-b", branch, "--end-of-options", path.string(), *base});
        if (!added)
            return std::move(added).error();
        auto recorded = run_git(env, dir, {"config", "branch." + branch + ".pivrabase", *base});
        if (!recorded) {
            (void)undo_worktree(made, env);
            return std::move(recorded).error();
        }
    } else {
        // A branch set aside without its base key becomes a task again, so that it is listed and
        // can be finished; a branch that has one keeps it as it is.
        std::optional<std::string> base;
        if (!branch_config(env, dir, branch, "pivrabase")) {
            std::optional<std::string> named = requested_base;
            if (!named || trim_white_space(*named).empty())
                named = default_base(env, repo->string(), branch);
            if (named) {
                auto checked = checked_base(env, dir, named);
                if (!checked)
                    return std::move(checked).error();
                base = std::move(*checked);
            }
        }
        auto added =
            run_git(env, dir, {"worktree", "add", "--end-of-options", path.string(), branch});
        if (!added)
            return std::move(added).error();
        if (base) {
            made.recorded_base = true;
            if (auto recorded =
                    run_git(env, dir, {"config", "branch." + branch + ".pivrabase", *base});
                !recorded) {
                (void)undo_worktree(made, env);
                return std::move(recorded).error();
            }
        }
    }
    if (!sub.empty() && is_folder((path / sub).string()))
        made.folder = (path / sub).string();
    return made;
}

Status undo_worktree(const MadeWorktree& made, const Env& env) {
    Status removed = remove_git_worktree(env, WorktreeInfo{made.root, made.repo}, true);
    if (removed && made.recorded_base)
        (void)run_git(env, made.repo,
                      {"config", "--unset", "branch." + made.branch + ".pivrabase"});
    if (!removed || !made.new_branch)
        return removed;
    // Deleting the branch deletes its configuration, the recorded base with it.
    auto deleted = run_git(env, made.repo, {"branch", "-D", "--end-of-options", made.branch});
    if (!deleted)
        return std::move(deleted).error();
    return {};
}

Status remove_git_worktree(const Env& env, const WorktreeInfo& info, bool force) {
    std::vector<std::string> args{"worktree", "remove"};
    if (force)
        args.push_back("--force");
    args.push_back("--end-of-options");
    args.push_back(info.root);
    auto removed = run_git(env, info.repo, args);
    if (!removed)
        return std::move(removed).error();
    // The repository's folder under ~/.pivra/worktrees goes with its last task; rmdir leaves a
    // folder that still holds something.
    ::rmdir(fs::path(info.root).parent_path().c_str());
    return {};
}

std::optional<RpcError> remove_worktree(const WorktreeInfo& info, const Env& env, bool force) {
    if (!force) {
        auto status = run_git(env, info.root, {"status", "--porcelain"});
        if (!status)
            return internal_error(status.error());
        if (!is_blank(*status))
            return conflict("The worktree has uncommitted changes.");
    }
    if (Status st = remove_git_worktree(env, info, force); !st)
        return RpcError{rpc::kInternal, st.error().full_text()};
    return std::nullopt;
}

}  // namespace pivrad
