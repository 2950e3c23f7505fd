/*
 * Makes and opens the daemon's private folders. open_private_folder can first create the missing
 * chain with make_private_folders. It then opens the last step without following a link and checks
 * the owner and mode through that descriptor, so the checks apply to the very folder the caller
 * keeps.
 */
#include "base/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace pivrad {
namespace {

// Like `mkdir -p`, but every folder it makes is private to the user.
Status make_private_folders(const std::string& path) {
    std::filesystem::path partial;
    for (const auto& part : std::filesystem::path(path)) {
        partial /= part;
        // For "/a/b/" the elements are "/", "a", "b" and "": the root and the empty trailing
        // element need no mkdir.
        if (part == "/" || part.empty())
            continue;
        // An existing folder of any owner or mode passes here; open_private_folder checks it
        // afterwards.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return Error::from_errno(errno);
    }
    return {};
}

}  // namespace

Result<UniqueFd> open_private_folder(const std::string& path, std::string_view what,
                                     MissingFolder missing) {
    if (missing == MissingFolder::Create) {
        if (Status made = make_private_folders(path); !made)
            return std::move(made).error();
    }
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return Error::from_errno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Error::from_errno(errno);
    if (st.st_uid != ::geteuid())
        return Error(std::string(what) + " " + path + " belongs to another user");
    // Only the permission bits are compared, so a folder at 0755 is tightened to 0700.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0)
        return Error::from_errno(errno);
    return fd;
}

}  // namespace pivrad
