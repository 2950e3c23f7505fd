// The daemon's upload store: files dropped onto a session on another host, each kept in a private
// folder "uploads/<12 hex digits>/<name>" of the state directory until the first daemon start
// after it is 7 days old.
//
// `store_upload` runs on the blocking pool (it writes up to 50 MB); `prune_uploads` once
// on the blocking pool at start-up. Concurrent uploads use different random folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivrad {

constexpr std::size_t kMaxUploadBytes = 52'428'800;
constexpr uint64_t kUploadMaxAgeSeconds = 604'800;

// Stores `bytes` under the cleaned `name` in a new folder of the store and answers the file's
// path. Oversized data fails with "file too large ({size} MB, limit 50 MB)" and writes nothing.
Result<std::string> store_upload(std::string_view name, std::string_view bytes);
// The same in the store at `uploads_dir` (tests).
Result<std::string> store_upload_in(const std::string& uploads_dir, std::string_view name,
                                    std::string_view bytes);

// The file name an upload is stored under: the last component of `name`, control characters
// removed, "upload" in front when it would be empty or start with ".".
std::string clean_upload_name(std::string_view name);

// Removes uploads older than 7 days; every failure is ignored. Blocking.
void prune_uploads();
// The same in the store at `uploads_dir`, measured against `now` (seconds since the epoch).
void prune_uploads_in(const std::string& uploads_dir, uint64_t now);

}  // namespace pivrad
