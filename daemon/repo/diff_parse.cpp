// The pure and file-system parts of the working-tree diff: parsing git's output, the patch
// budgets and the count of an untracked folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/path_compare.hpp"
#include "base/unicode.hpp"
#include "repo/diff.hpp"

namespace pivrad {

namespace {

std::string_view trim_end(std::string_view text) {
    std::string_view both = trim_white_space(text);
    if (both.empty())
        return {};
    return text.substr(0, static_cast<std::size_t>(both.data() - text.data()) + both.size());
}

// P of "a/P b/P" when both halves agree; empty otherwise (renames, quoted names).
std::string header_path(std::string_view rest) {
    if (rest.size() < 5 || rest.size() % 2 == 0)
        return {};
    std::size_t half = (rest.size() - 5) / 2;
    if (!rest.starts_with("a/") || rest.substr(2 + half, 3) != " b/")
        return {};
    std::string_view a = rest.substr(2, half);
    std::string_view b = rest.substr(5 + half);
    return a == b ? std::string(a) : std::string();
}

DiffFile empty_file(std::string path) {
    DiffFile f;
    f.path = std::move(path);
    return f;
}

// The header lines that describe a file (outside any hunk).
void read_header_line(DiffFile& f, std::string_view l, bool& in_hunk) {
    if (l.starts_with("@@")) {
        in_hunk = true;
    } else if (l.starts_with("new file mode")) {
        f.change = Change::Added;
    } else if (l.starts_with("deleted file mode")) {
        f.change = Change::Deleted;
    } else if (l.starts_with("rename from ")) {
        f.old_path = std::string(l.substr(12));
        f.change = Change::Renamed;
    } else if (l.starts_with("rename to ")) {
        f.path = std::string(l.substr(10));
    } else if (l.starts_with("+++ b/")) {
        f.path = std::string(l.substr(6));
    } else if (l.starts_with("--- a/")) {
        if (f.path.empty())
            f.path = std::string(l.substr(6));
    } else if (l.starts_with("Binary files ") || l == "GIT binary patch") {
        f.binary = true;
    }
}

}  // namespace

std::vector<DiffFile> parse_diff(std::string_view text) {
    std::vector<DiffFile> files;
    bool in_hunk = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        std::string_view line = text.substr(start, end - start);
        start = end;
        if (line.size() > 10 && line.starts_with("diff --git ")) {
            files.push_back(empty_file(header_path(trim_end(line.substr(11)))));
            in_hunk = false;
        }
        if (files.empty())
            continue;
        DiffFile& f = files.back();
        f.patch.append(line);
        std::string_view l = line;
        while (l.ends_with('\n'))
            l.remove_suffix(1);
        if (l.empty())
            continue;
        if (in_hunk) {
            if (l.front() == '-')
                ++f.deletions;
            if (l.front() == '+')
                ++f.additions;
        } else {
            read_header_line(f, l, in_hunk);
        }
    }
    return files;
}

void cut_patch(std::string& patch, std::size_t limit) {
    if (patch.size() <= limit)
        return;
    std::size_t boundary = limit;
    while (boundary > 0 && (static_cast<unsigned char>(patch[boundary]) & 0xC0) == 0x80)
        --boundary;
    std::size_t lf = boundary == 0 ? std::string::npos : patch.rfind('\n', boundary - 1);
    patch.resize(lf == std::string::npos ? boundary : lf + 1);
}

bool apply_patch_budget(std::vector<DiffFile>& files) {
    bool truncated = false;
    std::size_t total = 0;
    for (DiffFile& f : files) {
        if (total + f.patch.size() > kMaxTotalPatchBytes) {
            f.patch.clear();
            truncated = true;
            continue;
        }
        if (f.patch.size() > kMaxPatchBytes) {
            cut_patch(f.patch, kMaxPatchBytes);
            truncated = true;
        }
        total += f.patch.size();
    }
    return truncated;
}

FolderContents count_folder(const std::string& folder) {
    std::vector<std::string> stack{folder};
    std::vector<std::string> found;
    bool more = false;
    while (!stack.empty() && !more) {
        std::string dir = std::move(stack.back());
        stack.pop_back();
        std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), &::closedir);
        if (!listing)
            continue;
        while (dirent* e = ::readdir(listing.get())) {
            std::string_view name = e->d_name;
            if (name == "." || name == "..")
                continue;
            std::string path = dir + "/" + std::string(name);
            unsigned char type = e->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::lstat(path.c_str(), &st) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            if (type == DT_DIR) {
                if (name != ".git")
                    stack.push_back(std::move(path));
                continue;
            }
            if (found.size() == kMaxFolderFiles) {
                more = true;
                break;
            }
            found.push_back(std::move(path));
        }
    }
    FolderContents contents;
    contents.files = static_cast<uint32_t>(found.size());
    contents.more = more;
    contents.sample = untracked_sample(relative_paths(found, folder));
    return contents;
}

std::vector<std::string> relative_paths(const std::vector<std::string>& paths,
                                        std::string_view base) {
    std::vector<std::string> out;
    for (const auto& path : paths) {
        if (auto rest = strip_path_prefix(path, base))
            out.push_back(utf8_lossy(*rest));
    }
    return out;
}

std::vector<std::string> untracked_sample(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    paths.resize(std::min(paths.size(), kUntrackedSampleSize));
    return paths;
}

}  // namespace pivrad
