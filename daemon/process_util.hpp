// Small helpers around the daemon's child processes and threads.
//
// Program lookup on an environment's PATH, `~` expansion, the wall clock in Unix seconds, new
// session ids and thread names. Every function here is safe to call from any thread; none of
// them keeps state between calls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "error.hpp"

namespace pivrad {

// An environment as a child process receives it: variable name to value, ordered by name.
using EnvMap = std::map<std::string, std::string>;

// Finds `program` on the PATH of `env` (not on the daemon's own PATH). A program containing "/"
// is returned unchanged and unchecked. Otherwise the first non-empty PATH entry under which
// `program` is a regular file (symbolic links followed) with any execute bit set wins; nothing
// when PATH is absent or no entry qualifies. Relative PATH entries are taken from the daemon's
// current folder.
std::optional<std::string> find_on_path(const EnvMap& env, std::string_view program);

// Same lookup, with relative PATH entries anchored at `base_dir` (the folder a child will run
// in), so that the path found is the one that the child's exec call would open.
std::optional<std::string> find_on_path_from(const EnvMap& env, std::string_view program,
                                             std::string_view base_dir);

// "`prog` isn't on the PATH of your login shell; check that a new Terminal window finds it".
Error not_on_path_error(std::string_view program);

// The daemon's home folder: its own HOME when set and non-empty, else the home folder of the
// real user in the password database; nothing when neither is known.
std::optional<std::string> home_dir();

// "~" becomes the home folder and "~/x" the home folder followed by "/x". Anything else ("~bob",
// "src/~", "") comes back unchanged, and so does every path when the home folder is unknown.
std::string expand_tilde(std::string_view path);

// The same with an explicit home folder, for callers (and tests) that already know it.
std::string expand_tilde(std::string_view path, const std::optional<std::string>& home);

// Whole seconds since the Unix epoch; 0 when the clock is set before the epoch.
uint64_t unix_now();

// A new session id: the first 8 lower-case hexadecimal digits of a random version 4 UUID.
std::string new_session_id();
// Whether `id` has that form (8 lower-case hexadecimal digits).
bool is_session_id(std::string_view id);

// Names the calling thread for ps, top and debuggers. Linux allows 15 bytes, so longer names
// are cut (never inside a UTF-8 sequence). A name is only a debugging aid, so a failure is
// ignored and never stops a thread from starting.
void set_thread_name(std::string_view name);

}  // namespace pivrad
