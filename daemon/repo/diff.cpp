#include "repo/diff.hpp"

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <mutex>

#include "base/fd_io.hpp"
#include "base/unicode.hpp"
#include "repo/git.hpp"
#include "repo/tasks.hpp"

namespace pivrad {

namespace {

std::vector<std::string> split_nul(std::string_view bytes) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nul = bytes.find('\0', start);
        std::size_t end = nul == std::string_view::npos ? bytes.size() : nul;
        if (end > start)
            pieces.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The last record of a `--no-index` diff against /dev/null, named and marked as untracked.
Result<DiffFile> untracked_file_diff(const Env& env, const std::string& root,
                                     const std::string& path, bool whole_file) {
    std::vector<std::string> args{"diff", "--no-color", "--no-ext-diff", "--no-index"};
    if (whole_file)
        args.push_back("--unified=100000000");
    args.insert(args.end(), {"--", "/dev/null", path});
    auto ran = git_command(env, root, args);
    if (!ran)
        return std::move(ran).error();
    auto records = parse_diff(utf8_lossy(ran->out));
    DiffFile file = records.empty() ? DiffFile{} : std::move(records.back());
    file.path = path;
    file.change = Change::Untracked;
    return file;
}

// The record of the tracked `path` in its diff against `revision`, with the whole file as
// context or git's usual three lines; the empty record of `path` when it did not change.
Result<DiffFile> tracked_file_diff(const Env& env, const std::string& root,
                                   const std::string& revision, const std::string& path,
                                   const std::optional<std::string>& old_path, bool whole_file) {
    std::vector<std::string> args{"diff", "--no-color", "--no-ext-diff", "-M"};
    if (whole_file)
        args.push_back("--unified=100000000");
    args.insert(args.end(), {"--end-of-options", revision, "--", path});
    if (old_path)
        args.push_back(*old_path);
    auto diff = run_git(env, root, args);
    if (!diff)
        return std::move(diff).error();
    // The first record of `path` itself (its former path names no record).
    std::vector<DiffFile> files = parse_diff(*diff);
    auto picked =
        std::find_if(files.begin(), files.end(), [&](const DiffFile& f) { return f.path == path; });
    if (picked != files.end())
        return std::move(*picked);
    DiffFile unchanged;
    unchanged.path = path;
    return unchanged;
}

// The record of an untracked file or symbolic link read here, as `git diff --no-index` would print
// it; nothing for anything else (a socket, a file gone meanwhile), which git is left to describe.
std::optional<DiffFile> read_untracked(const std::string& root, const std::string& path) {
    const std::string full = root + "/" + path;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0)
        return std::nullopt;
    std::string content;
    std::string_view mode;
    if (S_ISLNK(st.st_mode)) {
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(full.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return std::nullopt;
        content = target.substr(0, static_cast<std::size_t>(n));
        mode = "120000";
    } else if (S_ISREG(st.st_mode)) {
        auto read = read_file(full);
        if (!read)
            return std::nullopt;
        content = std::move(*read);
        mode = (st.st_mode & S_IXUSR) != 0 ? "100755" : "100644";
    } else {
        return std::nullopt;
    }
    auto records = parse_diff(utf8_lossy(untracked_patch(path, content, mode)));
    if (records.empty())
        return std::nullopt;
    DiffFile file = std::move(records.back());
    file.path = path;
    file.change = Change::Untracked;
    return file;
}

// Appends the record of one untracked entry; true when its content was left out. Files are read
// here: a git process per file would cost more than the diff of every tracked file together.
Result<bool> add_untracked(const Env& env, const std::string& root, const std::string& piece,
                           std::vector<DiffFile>& files) {
    if (piece.ends_with('/')) {
        DiffFile folder;
        folder.path = piece;
        folder.change = Change::Untracked;
        folder.folder = count_folder(root + "/" + piece.substr(0, piece.size() - 1));
        files.push_back(std::move(folder));
        return false;
    }
    struct stat st {};
    if (::stat((root + "/" + piece).c_str(), &st) == 0 &&
        static_cast<std::size_t>(st.st_size) > kMaxUntrackedFileSize) {
        DiffFile big;
        big.path = piece;
        big.change = Change::Untracked;
        files.push_back(std::move(big));
        return true;
    }
    if (auto read = read_untracked(root, piece)) {
        files.push_back(std::move(*read));
        return false;
    }
    auto file = untracked_file_diff(env, root, piece, false);
    if (!file)
        return std::move(file).error();
    files.push_back(std::move(*file));
    return false;
}

// A git run another thread may stop, also before it has started (it is then killed at its start).
class StopSwitch {
  public:
    void arm(const ChildSignaller& git) {
        std::lock_guard lock(mutex_);
        git_ = git;
        if (stopped_)
            (void)git_.send(SIGKILL);
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        (void)git_.send(SIGKILL);
    }

  private:
    std::mutex mutex_;
    bool stopped_ = false;
    ChildSignaller git_;
};

class StopOnExit {
  public:
    explicit StopOnExit(StopSwitch& target) : target_(target) {}
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;
    ~StopOnExit() { target_.stop(); }

  private:
    StopSwitch& target_;
};

std::vector<std::string> tracked_diff_args(const std::string& revision) {
    return {"diff", "--no-color", "--no-ext-diff", "-M", "--end-of-options", revision, "--"};
}

// What `run_git` makes of a run of git diff.
Result<std::string> diff_output(Result<ChildOutput> ran) {
    if (!ran)
        return std::move(ran).error();
    if (ran->success())
        return utf8_lossy(ran->out);
    return Error(git_failure_message(ran->err, "diff"));
}

// What decides the base: the top folder, whether HEAD has a commit, and the recorded base branch.
struct BaseFacts {
    std::string root;
    bool head_exists = false;
    std::optional<std::string> recorded;
};

// Fails with "Not a git repository." outside a repository.
Result<BaseFacts> look_up_base(const Env& env, const std::string& dir) {
    // The recorded base is looked up beside the top folder and HEAD, which one git run gives.
    const std::optional<std::string> branch = current_branch(dir);
    std::future<std::optional<std::string>> recorded;
    if (branch) {
        recorded = std::async(std::launch::async, [&env, &dir, &branch] {
            return branch_config(env, dir, *branch, "pivrabase");
        });
    }
    auto top =
        git_command(env, dir, {"rev-parse", "--show-toplevel", "--verify", "--quiet", "HEAD"});
    BaseFacts facts;
    facts.recorded = recorded.valid() ? recorded.get() : std::nullopt;
    // The top folder on the first line (also when HEAD has no commit yet), HEAD's id on the next.
    const std::string_view out = top ? std::string_view(top->out) : std::string_view();
    const std::size_t nl = out.find('\n');
    if (nl == std::string_view::npos || nl == 0)
        return Error("Not a git repository.");
    facts.root = std::string(out.substr(0, nl));
    facts.head_exists = top->success();
    return facts;
}

DiffBase settle_base(const Env& env, const std::string& dir, BaseFacts facts) {
    // A base that git could read as an option is not a base; the diff falls back to HEAD.
    if (facts.recorded && !is_unsafe_revision(*facts.recorded)) {
        auto rev =
            run_git_trimmed(env, dir, {"merge-base", "--end-of-options", "HEAD", *facts.recorded});
        if (rev)
            return DiffBase{std::move(facts.root), *rev, *facts.recorded};
    }
    if (facts.head_exists)
        return DiffBase{std::move(facts.root), "HEAD", "HEAD"};
    return DiffBase{std::move(facts.root), std::string(kEmptyTree), "empty repository"};
}

bool climbs_out_or_absolute(std::string_view path) {
    if (path.empty() || path.starts_with('/'))
        return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (path.substr(start, end - start) == "..")
            return true;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return false;
}

}  // namespace

Result<DiffBase> merge_base(const Env& env, const std::string& dir) {
    auto found = look_up_base(env, dir);
    if (!found)
        return std::move(found).error();
    return settle_base(env, dir, std::move(*found));
}

Result<DiffResult> git_diff(const Env& env, const std::string& dir) {
    // The lookups before the diff cost a process start or two, and nearly always end in HEAD
    // compared in the folder that holds ".git": that diff starts at once beside them, and is
    // stopped when they find another base or top folder.
    const std::optional<std::string> holder = repository_holder(dir);
    auto early_stop = std::make_shared<StopSwitch>();
    std::future<Result<ChildOutput>> early;
    if (holder) {
        early = std::async(std::launch::async, [&env, &holder, early_stop] {
            return git_command(env, *holder, tracked_diff_args("HEAD"),
                               [early_stop](const ChildSignaller& git) { early_stop->arm(git); });
        });
    }
    // Declared after the run it stops: on every way out it is stopped before it is waited for.
    StopOnExit stop_early(*early_stop);
    auto found = look_up_base(env, dir);
    if (!found)
        return std::move(found).error();
    const bool head_is_base =
        found->head_exists && !(found->recorded && !is_unsafe_revision(*found->recorded));
    const bool early_holds = early.valid() && head_is_base && *holder == found->root;
    if (!early_holds && early.valid()) {
        early_stop->stop();
        (void)early.get();
    }
    const DiffBase base = settle_base(env, dir, std::move(*found));
    const std::string& root = base.root;
    // The untracked entries are listed while git compares the tracked files.
    auto listing = std::async(std::launch::async, [&env, &root] {
        return git_command(env, root,
                           {"ls-files", "--others", "--exclude-standard", "--directory", "-z"});
    });
    auto tracked = diff_output(
        early_holds ? early.get() : git_command(env, root, tracked_diff_args(base.revision)));
    auto listed = listing.get();
    if (!tracked)
        return std::move(tracked).error();
    DiffResult result{utf8_lossy(root), base.label, parse_diff(*tracked), false};
    if (!listed)
        return std::move(listed).error();
    if (!listed->success())
        return Error(git_failure_message(listed->err, "ls-files"));
    std::vector<std::string> pieces = split_nul(listed->out);
    if (pieces.size() > kMaxUntrackedEntries) {
        result.truncated = true;
        pieces.resize(kMaxUntrackedEntries);
    }
    for (const std::string& piece : pieces) {
        auto left_out = add_untracked(env, root, piece, result.files);
        if (!left_out)
            return std::move(left_out).error();
        result.truncated = result.truncated || *left_out;
    }
    if (apply_patch_budget(result.files))
        result.truncated = true;
    for (DiffFile& f : result.files) {
        f.path = utf8_lossy(f.path);
        if (f.old_path)
            f.old_path = utf8_lossy(*f.old_path);
    }
    return result;
}

Result<DiffFile> file_diff(const Env& login_env, const std::string& dir, const std::string& path,
                           const std::optional<std::string>& old_path) {
    for (const auto* value : {&path, old_path ? &*old_path : nullptr}) {
        if (value && climbs_out_or_absolute(*value))
            return Error(*value + " isn't a path in the repository.");
    }
    // The paths of a request are file names, never pathspec patterns or magic.
    Env env = login_env;
    env["GIT_LITERAL_PATHSPECS"] = "1";
    auto base = merge_base(env, dir);
    if (!base)
        return std::move(base).error();
    const std::string& root = base->root;
    auto listed = run_git(env, root, {"ls-files", "--others", "--exclude-standard", "--", path});
    if (!listed)
        return std::move(listed).error();
    const bool untracked = !is_blank(*listed);
    const auto diff = [&](bool whole) {
        return untracked ? untracked_file_diff(env, root, path, whole)
                         : tracked_file_diff(env, root, base->revision, path, old_path, whole);
    };
    // A whole-file diff holds every line of the file: one larger than the limit goes straight to
    // its changes, so that no change past the limit is cut away.
    struct stat st {};
    bool whole = ::lstat((root + "/" + path).c_str(), &st) != 0 ||
                 static_cast<std::size_t>(st.st_size) <= kMaxFileDiffBytes;
    auto file = diff(whole);
    if (file && whole && file->patch.size() > kMaxFileDiffBytes) {
        whole = false;  // a large former content
        file = diff(false);
    }
    if (!file)
        return file;
    file->changes_only = !whole;
    cut_patch(file->patch, kMaxFileDiffBytes);
    return file;
}

}  // namespace pivrad
