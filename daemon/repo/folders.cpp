/*
 * Lists and creates folders for the remote folder picker. A requested path is trimmed,
 * "~"-expanded and resolved with realpath before anything is listed or created, so answers carry
 * the resolved path. A listing collects the directory's entries (following links) into FolderEntry
 * values. It then sorts them by lower-cased name and caps their number, and the truncation flag
 * comes from that sort. Failures come back as Error values holding sentences for the user, with
 * client-supplied text shortened through json::echoed.
 */
#include "repo/folders.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "wire/json.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

// A request that is only white space becomes "~", so the home folder is the default; only the
// trimmed text is expanded, so surrounding blanks never reach the file system.
std::string expanded(const std::string& path) {
    std::string_view trimmed = trim_white_space(path);
    return expand_tilde(trimmed.empty() ? std::string_view("~") : trimmed);
}

// The real path of `path`; nothing when it cannot be resolved.
std::optional<std::string> real_path(const std::string& path) {
    // realpath with a null buffer allocates its answer with malloc, so it is owned here and
    // released with free; any failure comes back as null and yields nothing.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// stat follows links, so a ".git" folder, a ".git" file or a link to either counts; any stat
// failure counts as no repository.
bool has_git_entry(const std::string& folder) {
    struct stat st {};
    return ::stat((fs::path(folder) / ".git").c_str(), &st) == 0;
}

// fs::status follows symbolic links, so a link to a folder is listed and a dangling link (a status
// error) is dropped. The repository flag is set only when the ".git" check itself succeeded; an
// error there reads as not a repository.
std::optional<FolderEntry> folder_entry(bool show_hidden, const fs::directory_entry& entry) {
    std::string name = utf8_lossy(entry.path().filename().native());
    if (!show_hidden && name.starts_with('.'))
        return std::nullopt;
    std::error_code ec;
    const auto status = fs::status(entry.path(), ec);  // follows links
    if (ec || !fs::is_directory(status))
        return std::nullopt;
    const bool repo = fs::exists(entry.path() / ".git", ec) && !ec;
    return FolderEntry{std::move(name), repo};
}

}  // namespace

std::vector<FolderEntry> collect_folder_entries(fs::directory_iterator listing, bool show_hidden) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // increment takes an error code, so a failing step does not throw out of the loop.
    for (auto it = std::move(listing); it != fs::directory_iterator(); it.increment(ec)) {
        if (auto e = folder_entry(show_hidden, *it))
            entries.push_back(std::move(*e));
    }
    return entries;
}

// Each key is built once here instead of on every comparison; stable_sort keeps listing order
// among names with equal keys, so "Docs" and "docs" stay as listed.
bool sort_folder_entries(std::vector<FolderEntry>& entries) {
    struct Keyed {
        std::string key;
        FolderEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& e : entries)
        keyed.push_back({to_lower_full(e.name), std::move(e)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    // Truncation is decided before resizing: with 2001 entries it answers true and keeps the first
    // 2000 in sorted order, so the ones dropped are the last by name.
    const bool truncated = keyed.size() > kMaxFolderEntries;
    keyed.resize(std::min(keyed.size(), kMaxFolderEntries));
    entries.clear();
    for (auto& k : keyed)
        entries.push_back(std::move(k.entry));
    return truncated;
}

Error missing_folder_error(const std::string& path) {
    return Error(json::echoed(path) + " doesn't exist.");
}

Error unreadable_folder_error(const std::string& path) {
    return Error(json::echoed(path) + " can't be opened; it may not be readable for this user.");
}

// A resolution failure names the expanded path, and an opening failure names the resolved one.
Result<FolderList> list_folder(const std::string& requested, bool hidden) {
    std::string path = expanded(requested);
    auto resolved = real_path(path);
    if (!resolved)
        return missing_folder_error(path);
    std::error_code ec;
    fs::directory_iterator listing(*resolved, ec);
    if (ec)
        return unreadable_folder_error(*resolved);
    FolderList list;
    list.entries = collect_folder_entries(std::move(listing), hidden);
    list.truncated = sort_folder_entries(list.entries);
    fs::path p(*resolved);
    // The root has no parent entry; any other folder answers its parent, e.g. "/home/a" gives
    // "/home".
    if (p != p.root_path())
        list.parent = utf8_lossy(p.parent_path().string());
    list.repo = has_git_entry(*resolved);
    list.path = utf8_lossy(*resolved);
    return list;
}

Result<std::string> create_folder(const std::string& requested_parent,
                                  const std::string& requested_name) {
    // The name is checked before the parent is resolved, so a bad name is refused even when the
    // parent is missing; a NUL inside the name would otherwise cut the path mkdir sees.
    std::string name(trim_white_space(requested_name));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return Error("Use a folder name without slashes.");
    std::string parent = expanded(requested_parent);
    auto resolved = real_path(parent);
    if (!resolved)
        return missing_folder_error(parent);
    std::string target = (fs::path(*resolved) / name).string();
    // mkdir creates only the last component, so an existing target fails with EEXIST instead of
    // being reused; the mode 0777 is narrowed by the process umask.
    if (::mkdir(target.c_str(), 0777) != 0) {
        int err = errno;
        // Permission errors name the resolved parent, while the other errors echo the name the
        // client sent.
        if (err == EACCES || err == EPERM)
            return Error("This user can't create folders in " + *resolved + ".");
        if (err == EEXIST)
            return Error(json::echoed(name) + " already exists here.");
        return Error(json::echoed(name) + " couldn't be created: " + os_error_text(err));
    }
    return utf8_lossy(target);
}

}  // namespace pivrad
