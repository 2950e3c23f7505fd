// The daemon's state files on disk: the session list (one indented JSON file) and the output logs
// of shell sessions (one raw file per session in the output-log folder), named after the control
// socket in its state folder (base/paths.hpp), with the lock the daemon holds on them.
//
// Every file is written whole to a temporary sibling and renamed over the old one, so a reader,
// or a daemon killed half-way, sees either the old or the new file and never a torn one. The
// session list is also flushed to the disk before the rename; output logs are not (losing the
// last minute of a shell's output in a power cut is acceptable, losing the list is not).
//
// The files may sit in a folder other users can write to (a socket under /tmp), so nothing here
// follows a symbolic link at the last step, the output-log folder must be a real folder of ours,
// and files that another user owns are neither read nor replaced.
//
// Blocking file work without locks of its own: callers run it on the blocking pool and serialise
// the writes of one file themselves (persistence.hpp).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "wire/records.hpp"

namespace pivrad {

// ---- Where they are
// ------------------------------------------------------------------------------

// The path beside `socket_path` named after it, with the socket's extension replaced by `ext`.
std::string sibling_with_extension(const std::string& socket_path, std::string_view ext);

// The state files of the daemon on one socket.
struct StateFiles {
    std::string sessions_file;  // "<name>.sessions.json"
    std::string history_dir;    // "<name>.history"
    std::string lock_file;      // "<name>.lock": held by the daemon for its whole life
};

// The state files of the daemon on `socket_path`, in the socket's state folder (state_folder_of).
StateFiles state_files_of(const std::string& socket_path);
// The same names beside the socket, where daemons before this one kept them for every socket.
StateFiles state_files_beside(const std::string& socket_path);

// Moves the session list and the output logs of `from` to `to`, once: nothing is moved when `to`
// has a session list already or `from` has none. Across file systems (the runtime folder is a
// tmpfs) the output logs are copied and then removed, and the list is moved last. Failures are
// logged; what could not be moved stays where it was.
void move_state_files(const StateFiles& from, const StateFiles& to);

// ---- The session list ---------------------------------------------------------------------------

// The saved sessions in file order; an empty list when the file does not exist. Fails with
// "failed to read <path>" (cause: the system's error, or "not owned by you" for a file of another
// user), "invalid <path>" (cause: the decoder's text) or "unsupported version N in <path>".
Result<std::vector<SavedSession>> load_sessions_file(const std::string& path);

// Writes {"version": 1, "sessions": [...]} through "<path>.tmp" (mode 0600, flushed to the disk)
// and renames it over `path`; a failed rename is "failed to write <path>". On failure the old
// file is untouched and the temporary file may stay behind.
Status save_sessions_file(const std::string& path, const std::vector<SavedSession>& sessions);

// The path that an unreadable session list is moved to so that the next save cannot overwrite
// it: "<path>.bad", or "<path>.bad.N" with the first N from 1 that is free, so an older set-aside
// file is kept as well.
std::string set_aside_path(const std::string& path);

// ---- Output logs --------------------------------------------------------------------------------

// Writes `<dir>/<id>.log` through `<id>.log.tmp` (mode 0600). Creates `dir` with its parents when
// missing and sets it to mode 0700 first; fails when `dir` is a symbolic link or another user's.
Status write_history_log(const std::string& dir, const std::string& id, std::string_view bytes);

// The bytes of `<dir>/<id>.log`; nothing when it is missing, unreadable or not ours.
std::optional<std::string> read_history_log(const std::string& dir, const std::string& id);

// Deletes every file in `dir` whose id (its name without ".log" or ".log.tmp") is not in `keep`;
// subfolders stay. A folder that cannot be opened, and every failed deletion, is ignored.
void prune_history_logs(const std::string& dir, const std::set<std::string>& keep);

}  // namespace pivrad
