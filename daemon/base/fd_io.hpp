// Writing a whole buffer to a blocking descriptor, the one loop the daemon's file and stream
// writers share. Blocking; any thread.
#pragma once

#include <string_view>

#include "base/error.hpp"

namespace pivrad {

// Writes every byte of `bytes` to `fd`, retrying partial and interrupted writes. Fails with the
// system's error, or when the descriptor accepts nothing.
Status write_all(int fd, std::string_view bytes);

// Makes reads and writes of the open file behind `fd` return at once instead of waiting (every
// descriptor of that file, duplicates included). Fails with the system's error.
Status set_non_blocking(int fd);

}  // namespace pivrad
