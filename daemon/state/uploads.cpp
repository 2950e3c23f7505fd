#include "state/uploads.hpp"

#include "base/fd_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/paths.hpp"
#include "base/private_folder.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

std::string uploads_folder() {
    return (state_dir() / "uploads").string();
}

std::string new_upload_id() {
    // The first 12 digits of the textual form are all random (the version digit comes later).
    const std::string uuid = new_uuid();
    return uuid.substr(0, 8) + uuid.substr(9, 4);
}

// Control characters, and the marks that reorder the text around them (a name shown as
// "report\u202Efdp.exe" reads "reportexe.pdf").
bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// `text` (valid UTF-8) without its control characters.
std::string without_controls(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (!is_control(static_cast<char32_t>(next_code_point(text, i))))
            out.append(text.substr(start, i - start));
    }
    return out;
}

// The last component of `name` read as a path, "." components and repeated slashes ignored.
std::string last_component(std::string_view name) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        std::string_view piece = name.substr(start, end - start);
        if (!piece.empty() && piece != ".")
            last = piece;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return std::string(last);
}

}  // namespace

std::string clean_upload_name(std::string_view name) {
    std::string last = last_component(name);
    std::string cleaned;
    if (!last.empty() && last != "." && last != ".." && is_valid_utf8(last))
        cleaned = without_controls(last);
    if (cleaned.empty() || cleaned.starts_with('.'))
        cleaned = "upload" + cleaned;
    return cleaned;
}

Result<std::string> store_upload_in(const std::string& uploads_dir, std::string_view name,
                                    std::string_view bytes) {
    if (bytes.size() > kMaxUploadBytes) {
        return Error("file too large (" + std::to_string(bytes.size() / 1'048'576) + " MB, limit " +
                     std::to_string(kMaxUploadBytes / 1'048'576) + " MB)");
    }
    std::string file_name = clean_upload_name(name);
    fs::path folder = fs::path(uploads_dir) / new_upload_id();
    auto folder_fd = open_private_folder(folder.string(), "upload folder");
    if (!folder_fd)
        return std::move(folder_fd).error();
    fs::path file = folder / file_name;
    UniqueFd fd(::openat(folder_fd->get(), file_name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    Status written = fd ? write_all(fd.get(), bytes) : Status(Error::from_errno(errno));
    // Data reaches the disk at the latest when the file is closed (a full disk may say so only
    // then): a file that is not whole goes with its folder, which is ours alone.
    if (written && ::close(fd.release()) != 0)
        written = Error::from_errno(errno);
    if (!written) {
        (void)::unlinkat(folder_fd->get(), file_name.c_str(), 0);
        (void)::rmdir(folder.c_str());
        return std::move(written).error();
    }
    return file.string();
}

Result<std::string> store_upload(std::string_view name, std::string_view bytes) {
    return store_upload_in(uploads_folder(), name, bytes);
}

void prune_uploads_in(const std::string& uploads_dir, uint64_t now) {
    std::error_code ec;
    fs::directory_iterator listing(uploads_dir, ec);
    if (ec)
        return;
    const int64_t cutoff = static_cast<int64_t>(now) - static_cast<int64_t>(kUploadMaxAgeSeconds);
    for (auto it = listing; it != fs::directory_iterator();) {
        struct stat st {};
        const fs::path entry = it->path();
        if (::lstat(entry.c_str(), &st) == 0 && st.st_mtime < cutoff) {
            std::error_code ignored;
            fs::remove_all(entry, ignored);  // a link goes itself, never what it points to
        }
        it.increment(ec);
        if (ec)
            break;
    }
}

void prune_uploads() {
    prune_uploads_in(uploads_folder(), unix_now());
}

}  // namespace pivrad
