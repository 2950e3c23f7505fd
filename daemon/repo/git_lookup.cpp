/*
 * Finds a repository by reading files only, without running git. find_git walks from a path up
 * through its parents to the first ".git" entry, whether a folder or a "gitdir:" file. The three
 * lookups then read HEAD, resolve the folder that holds the entry, or follow the commondir file
 * from what was found. An unreadable or unexpected file answers nothing.
 */
#include <cctype>
#include <filesystem>

#include "base/fd_io.hpp"
#include "base/path_compare.hpp"
#include "base/unicode.hpp"
#include "repo/git.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

std::string trim(std::string_view s) {
    return std::string(trim_white_space(s));
}

// Where the search for ".git" ended: the git directory and the folder that holds the entry.
struct GitEntry {
    fs::path git_dir;
    fs::path holder;
    bool linked = false;  // ".git" was a "gitdir:" file
};

// A ".git" file that does not start with "gitdir:" ends the search with nothing instead of looking
// further up, and a relative gitdir is taken against the folder that holds the file. The walk
// stops at the root, whose parent is itself, or at a relative path with no parent, e.g. "a/b"
// tries "a/b" and then "a".
std::optional<GitEntry> find_git(const std::string& path) {
    fs::path folder(path);
    for (;;) {
        fs::path entry = folder / ".git";
        if (is_folder(entry.native()))
            return GitEntry{entry, folder, false};
        if (auto text = read_text_file(entry.native())) {
            std::string t = trim(*text);
            if (t.rfind("gitdir:", 0) != 0)
                return std::nullopt;
            fs::path dir = trim(std::string_view(t).substr(7));
            return GitEntry{dir.is_absolute() ? dir : folder / dir, folder, true};
        }
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            return std::nullopt;
        folder = folder.parent_path();
    }
}

}  // namespace

std::optional<std::string> current_branch(const std::string& path) {
    auto git = find_git(path);
    if (!git)
        return std::nullopt;
    auto head = read_text_file((git->git_dir / "HEAD").native());
    if (!head)
        return std::nullopt;
    std::string h = trim(*head);
    // Text shorter than 4 characters can hold neither "ref:" nor a hash; a symbolic ref outside
    // refs/heads is answered whole, while "refs/heads/main" gives "main".
    if (h.size() < 4)
        return std::nullopt;
    if (h.rfind("ref:", 0) == 0) {
        std::string ref = trim(std::string_view(h).substr(4));
        if (ref.size() > 10 && ref.rfind("refs/heads/", 0) == 0)
            return ref.substr(11);
        return ref;
    }
    if (h.size() < 7)
        return std::nullopt;
    // A detached head must be all hex digits; e.g. "3f2a9c1e..." gives "3f2a9c1".
    for (unsigned char c : h)
        if (!std::isxdigit(c))
            return std::nullopt;
    return h.substr(0, 7);
}

std::optional<std::string> repository_holder(const std::string& path) {
    auto git = find_git(path);
    if (!git)
        return std::nullopt;
    std::error_code ec;
    // canonical needs the holder to exist, so a folder removed since the search answers nothing.
    fs::path resolved = fs::canonical(git->holder, ec);
    if (ec)
        return std::nullopt;
    return resolved.native();
}

std::optional<WorktreeInfo> worktree_info(const std::string& path) {
    auto git = find_git(path);
    if (!git || !git->linked)
        return std::nullopt;
    auto common_text = read_text_file((git->git_dir / "commondir").native());
    if (!common_text)
        return std::nullopt;
    // A relative commondir is taken against the worktree's git directory. Resolving it is
    // best-effort: on failure the unresolved path is kept. A common directory not named ".git"
    // answers nothing, and otherwise its parent is the main checkout.
    fs::path common = trim(*common_text);
    if (!common.is_absolute())
        common = git->git_dir / common;
    std::error_code ec;
    fs::path resolved = fs::canonical(common, ec);
    if (!ec)
        common = resolved;
    if (common.filename() != ".git")
        return std::nullopt;
    return WorktreeInfo{utf8_lossy(git->holder.string()),
                        utf8_lossy(common.parent_path().string())};
}

}  // namespace pivrad
