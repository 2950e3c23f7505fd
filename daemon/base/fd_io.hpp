// Reading and writing whole contents of blocking descriptors and files: the one loop of each
// that the daemon's file and stream readers and writers share. Blocking; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivrad {

// Writes every byte of `bytes` to `fd`, retrying partial and interrupted writes. Fails with the
// system's error, or when the descriptor accepts nothing.
Status write_all(int fd, std::string_view bytes);

// Everything `fd` gives until its end, retrying interrupted reads. Fails with the system's error.
Result<std::string> read_all(int fd);

// The whole file at `path`. Fails with the system's error (a folder fails as its read does).
Result<std::string> read_file(const std::string& path);

// The whole file at `path` as text: nothing when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_text_file(const std::string& path);

// Makes reads and writes of the open file behind `fd` return at once instead of waiting (every
// descriptor of that file, duplicates included). Fails with the system's error.
Status set_non_blocking(int fd);

}  // namespace pivrad
