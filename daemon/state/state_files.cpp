#include "state/state_files.hpp"

#include "base/fd_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/path_compare.hpp"
#include "base/paths.hpp"
#include "base/private_folder.hpp"
#include "base/unicode.hpp"
#include "base/unique_fd.hpp"
#include "log/log.hpp"

namespace pivrad {

namespace {

Error os_error() {
    return Error::from_errno(errno);
}

// Another user's file in a shared folder must not feed our sessions or our terminals.
bool owned_by_us(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

// A fresh temporary file: one left behind (or planted) is removed first, and the new one is
// created exclusively without following a link, so the write can only land in a file of ours.
Result<UniqueFd> create_temporary(int dir_fd, const std::string& name) {
    if (::unlinkat(dir_fd, name.c_str(), 0) != 0 && errno != ENOENT)
        return os_error();
    UniqueFd fd(
        ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return os_error();
    // Whatever the umask, the file is for its owner alone: read and write.
    if (::fchmod(fd.get(), 0600) != 0)
        return os_error();
    return fd;
}

// Writes `bytes` to `tmp` in `dir_fd` and renames it over `name`, so a reader sees the old file or
// the new one, never half of one. A write that fails (a full disk, say) takes its temporary file
// with it rather than leaving it for the next save.
Status replace_file(int dir_fd, const std::string& tmp, const std::string& name,
                    std::string_view bytes, bool durable) {
    auto fd = create_temporary(dir_fd, tmp);
    if (!fd.ok())
        return std::move(fd).error();
    Status written = write_all(fd->get(), bytes);
    if (written.ok() && durable && ::fsync(fd->get()) != 0)
        written = os_error();
    if (written.ok() && ::renameat(dir_fd, tmp.c_str(), dir_fd, name.c_str()) != 0)
        written = os_error();
    if (!written.ok()) {
        (void)::unlinkat(dir_fd, tmp.c_str(), 0);
        return written;
    }
    // The rename itself reaches the disk with the folder.
    if (durable)
        (void)::fsync(dir_fd);
    return {};
}

std::string_view without_suffix(std::string_view name, std::string_view suffix) {
    if (name.ends_with(suffix))
        name.remove_suffix(suffix.size());
    return name;
}

// The session id a file of the output-log folder belongs to.
std::string log_id(std::string_view name) {
    if (name.ends_with(".log"))
        return std::string(without_suffix(name, ".log"));
    return std::string(without_suffix(name, ".log.tmp"));
}

std::string file_name_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The names of the entries of the folder `dir` (opened by the caller), "." and ".." aside.
std::vector<std::string> entry_names(int dir) {
    std::vector<std::string> names;
    int list_fd = ::dup(dir);
    if (list_fd < 0)
        return names;
    DIR* listing = ::fdopendir(list_fd);
    if (listing == nullptr) {
        ::close(list_fd);
        return names;
    }
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves every output log of `from` to `to`, then removes `from` when that left it empty.
void move_history_logs(const std::string& from, const std::string& to) {
    auto folder = open_private_folder(from, "output-log folder", MissingFolder::Fail);
    if (!folder.ok())
        return;
    for (const std::string& name : entry_names(folder->get())) {
        if (!name.ends_with(".log"))
            continue;
        const std::string id = log_id(name);
        auto bytes = read_history_log(from, id);
        if (!bytes)
            continue;
        if (Status st = write_history_log(to, id, *bytes); !st) {
            log::warn("pivrad::server", "could not move an output log: " + st.error().full_text(),
                      {{"session", id}});
            continue;
        }
        (void)::unlinkat(folder->get(), name.c_str(), 0);
    }
    (void)::rmdir(from.c_str());
}

}  // namespace

std::string sibling_with_extension(const std::string& socket_path, std::string_view ext) {
    auto slash = socket_path.rfind('/');
    std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::string_view name = std::string_view(socket_path).substr(name_start);
    auto dot = name.rfind('.');
    std::string_view stem =
        (dot == std::string_view::npos || dot == 0) ? name : name.substr(0, dot);
    return socket_path.substr(0, name_start) + std::string(stem) + "." + std::string(ext);
}

StateFiles state_files_beside(const std::string& socket_path) {
    return {sibling_with_extension(socket_path, "sessions.json"),
            sibling_with_extension(socket_path, "history"),
            sibling_with_extension(socket_path, "lock")};
}

StateFiles state_files_of(const std::string& socket_path) {
    const std::filesystem::path socket(socket_path);
    return state_files_beside((state_folder_of(socket_path) / socket.filename()).string());
}

void move_state_files(const StateFiles& from, const StateFiles& to) {
    if (from.sessions_file == to.sessions_file || exists(to.sessions_file) ||
        !exists(from.sessions_file))
        return;
    log::info("pivrad::server", "moving the saved sessions to " + to.sessions_file,
              {{"from", from.sessions_file}});
    move_history_logs(from.history_dir, to.history_dir);
    auto sessions = load_sessions_file(from.sessions_file);
    Status saved = sessions ? save_sessions_file(to.sessions_file, *sessions)
                            : Status(std::move(sessions).error());
    if (!saved) {
        log::warn("pivrad::server",
                  "could not move the saved sessions: " + saved.error().full_text());
        return;
    }
    (void)::unlink(from.sessions_file.c_str());
}

Result<std::vector<SavedSession>> load_sessions_file(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT)
        return std::vector<SavedSession>{};
    if (!fd.valid())
        return os_error().context("failed to read " + path);
    if (!owned_by_us(fd.get()))
        return Error("not owned by you").context("failed to read " + path);
    auto text = read_all(fd.get());
    if (!text.ok())
        return std::move(text).error().context("failed to read " + path);
    auto file = decode_sessions_file(*text);
    if (!file.ok())
        return std::move(file).error().context("invalid " + path);
    if (file->version != 1)
        return Error("unsupported version " + std::to_string(file->version) + " in " + path);
    return std::move(file->sessions);
}

Status save_sessions_file(const std::string& path, const std::vector<SavedSession>& sessions) {
    std::string text = encode_sessions_file(SessionsFile{1, sessions});
    UniqueFd dir(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return os_error();
    std::string name = file_name_of(path);
    std::string tmp = name.ends_with(".json") ? name + ".tmp" : name + ".json.tmp";
    if (Status st = replace_file(dir.get(), tmp, name, text, true); !st.ok())
        return std::move(st).error().context("failed to write " + path);
    return {};
}

std::string set_aside_path(const std::string& path) {
    std::string candidate = path + ".bad";
    struct stat st {};
    for (int n = 1; ::lstat(candidate.c_str(), &st) == 0; ++n)
        candidate = path + ".bad." + std::to_string(n);
    return candidate;
}

Status write_history_log(const std::string& dir, const std::string& id, std::string_view bytes) {
    if (!is_plain_file_name(id))
        return Error("invalid session id " + id);
    auto folder = open_private_folder(dir, "output-log folder");
    if (!folder.ok())
        return std::move(folder).error();
    std::string name = id + ".log";
    std::string tmp = id + ".log.tmp";
    if (Status st = replace_file(folder->get(), tmp, name, bytes, false); !st.ok())
        return std::move(st).error().context("failed to write " + dir + "/" + name);
    return {};
}

std::optional<std::string> read_history_log(const std::string& dir, const std::string& id) {
    if (!is_plain_file_name(id))
        return std::nullopt;
    UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() || !owned_by_us(folder.get()))
        return std::nullopt;
    std::string name = id + ".log";
    UniqueFd fd(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || !owned_by_us(fd.get()))
        return std::nullopt;
    auto bytes = read_all(fd.get());
    if (!bytes.ok())
        return std::nullopt;
    return std::move(*bytes);
}

void prune_history_logs(const std::string& dir, const std::set<std::string>& keep) {
    auto folder = open_private_folder(dir, "output-log folder", MissingFolder::Fail);
    if (!folder.ok())
        return;
    // Only files go: a subfolder refuses to be unlinked as a file.
    for (const std::string& name : entry_names(folder->get()))
        if (!keep.contains(log_id(utf8_lossy(name))))
            (void)::unlinkat(folder->get(), name.c_str(), 0);
}

}  // namespace pivrad
