// The pure and file-system parts of the working-tree diff: parsing git's output, the patch
// budgets and the count of an untracked folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/path_compare.hpp"
#include "base/unicode.hpp"
#include "repo/blob_id.hpp"
#include "repo/diff.hpp"

namespace pivrad {

namespace {

std::string_view trim_end(std::string_view text) {
    std::string_view both = trim_white_space(text);
    if (both.empty())
        return {};
    return text.substr(0, static_cast<std::size_t>(both.data() - text.data()) + both.size());
}

// The name git quoted as C does ("a/my\tfile"), from just after its opening quote; `used`
// receives how many bytes the rest of the quoted name took, the closing quote included. Nothing
// when the quote is not closed.
std::optional<std::string> unquote(std::string_view text, std::size_t& used) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            used = i + 1;
            return out;
        }
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        c = text[++i];
        static constexpr std::string_view kEscapes = "a\ab\bf\fn\nr\rt\tv\v";
        std::size_t at = kEscapes.find(c);
        if (at != std::string_view::npos && at % 2 == 0) {
            out += kEscapes[at + 1];
        } else if (c >= '0' && c <= '3' && i + 2 < text.size()) {
            out += static_cast<char>(((c - '0') << 6) | ((text[i + 1] - '0') << 3) |
                                     (text[i + 2] - '0'));
            i += 2;
        } else {
            out += c;  // \" and \\ stand for themselves
        }
    }
    return std::nullopt;
}

// A name on a header line as git writes it: quoted when it holds special bytes (TAB, quotes,
// control and, by default, non-ASCII bytes), else as it is, followed on the ---/+++ lines by a
// TAB when it holds a space.
std::string header_name(std::string_view field) {
    std::size_t used = 0;
    if (field.starts_with('"')) {
        if (auto name = unquote(field.substr(1), used))
            return *name;
    }
    if (field.ends_with('\t'))
        field.remove_suffix(1);
    return std::string(field);
}

// P of "a/P b/P" (either name possibly quoted) when both halves agree; empty otherwise (renames).
std::string header_path(std::string_view rest) {
    std::string a, b;
    std::size_t used = 0;
    if (rest.starts_with('"')) {
        auto first = unquote(rest.substr(1), used);
        if (!first || rest.substr(1 + used, 1) != " ")
            return {};
        a = std::move(*first);
        b = header_name(rest.substr(2 + used));
    } else if (rest.ends_with('"') && rest.find(" \"") != std::string_view::npos) {
        std::size_t space = rest.rfind(" \"");
        a = std::string(rest.substr(0, space));
        b = header_name(rest.substr(space + 1));
    } else {
        if (rest.size() < 5 || rest.size() % 2 == 0)
            return {};
        std::size_t half = (rest.size() - 5) / 2;
        if (rest.substr(2 + half, 3) != " b/")
            return {};
        a = std::string(rest.substr(0, 2 + half));
        b = std::string(rest.substr(3 + half));
    }
    if (!a.starts_with("a/") || !b.starts_with("b/") || a.substr(2) != b.substr(2))
        return {};
    return a.substr(2);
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
        f.old_path = header_name(l.substr(12));
        f.change = Change::Renamed;
    } else if (l.starts_with("rename to ")) {
        f.path = header_name(l.substr(10));
    } else if (l.starts_with("+++ ")) {
        std::string name = header_name(l.substr(4));
        if (name.starts_with("b/"))
            f.path = name.substr(2);
    } else if (l.starts_with("--- ")) {
        std::string name = header_name(l.substr(4));
        if (name.starts_with("a/") && f.path.empty())
            f.path = name.substr(2);
    } else if (l.starts_with("Binary files ") || l == "GIT binary patch") {
        f.binary = true;
    }
}

// `prefix` and `name` as git writes a name on a header line with core.quotePath off: in C quotes
// when the name holds a quote, a backslash or a control character.
std::string quoted_name(std::string_view prefix, std::string_view name) {
    const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
    if (plain)
        return std::string(prefix).append(name);
    std::string out = "\"";
    out.append(prefix);
    static constexpr std::string_view kEscapes = "\aa\bb\tt\nn\vv\ff\rr\"\"\\\\";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t at = kEscapes.find(c);
        if (at != std::string_view::npos && at % 2 == 0) {
            out += '\\';
            out += kEscapes[at + 1];
        } else if (byte < 0x20 || byte == 0x7f) {
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// git prints a file whose type changed (a regular file that became a symbolic link, or the other
// way round) as its deletion followed by its creation under the same path. That is one change of
// one path: a single record of both parts, so the path is listed once with its old content going
// and its new content (the link's target) coming.
void join_type_changes(std::vector<DiffFile>& files) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        DiffFile& f = files[i];
        if (kept > 0) {
            DiffFile& last = files[kept - 1];
            if (last.change == Change::Deleted && f.change == Change::Added && !last.path.empty() &&
                last.path == f.path) {
                last.change = Change::Modified;
                last.additions += f.additions;
                last.deletions += f.deletions;
                last.binary = last.binary || f.binary;
                last.patch += f.patch;
                continue;
            }
        }
        if (kept != i)
            files[kept] = std::move(f);
        ++kept;
    }
    files.resize(kept);
}

}  // namespace

std::string untracked_patch(std::string_view path, std::string_view content,
                            std::string_view mode) {
    const std::string b = quoted_name("b/", path);
    std::string patch = "diff --git " + quoted_name("a/", path) + " " + b + "\n";
    patch.append("new file mode ").append(mode).append("\n");
    patch.append("index 0000000..").append(git_blob_id(content).substr(0, 7)).append("\n");
    if (content.empty())
        return patch;
    if (content.substr(0, 8000).find('\0') != std::string_view::npos)
        return patch + "Binary files /dev/null and " + b + " differ\n";
    // git ends a name that holds a space with a TAB on this line, quoted or not.
    const bool tab = path.find(' ') != std::string_view::npos;
    patch.append("--- /dev/null\n+++ ").append(b).append(tab ? "\t\n" : "\n");
    const std::size_t lines =
        std::size_t(std::count(content.begin(), content.end(), '\n')) + (content.back() != '\n');
    patch.append("@@ -0,0 +1");
    if (lines != 1)
        patch.append(",").append(std::to_string(lines));
    patch.append(" @@\n");
    patch.reserve(patch.size() + content.size() + lines + 32);
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t nl = content.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? content.size() : nl + 1;
        patch += '+';
        patch.append(content.substr(start, end - start));
        start = end;
    }
    if (content.back() != '\n')
        patch.append("\n\\ No newline at end of file\n");
    return patch;
}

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
    join_type_changes(files);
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
