/*
 * Walks text lines, NUL-separated env output, folder listings, file lists and word lists, keeping
 * items by per-item rules and skipping any item that fails. Two line walkers drive the line steps:
 * a backward one that stops as soon as its callback answers false, used to take the last non-blank
 * lines, and a forward one that visits every line. `read_file` reads whole files for
 * `read_existing_files`, and `folder_entry` decides each item of `collect_folder_entries`.
 * `next_grep_word` consumes its span by reference, so `collect_grep_words` can stop once enough
 * words are kept.
 */
#include "repo/collect.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/path_compare.hpp"
#include "base/unicode.hpp"
#include "host/env.hpp"

namespace pivrad {

namespace {

// Calls `f(line)` for each line of `text` from the last towards the first, while `f` answers true.
template <class F>
void for_each_line_backwards(std::string_view text, F&& f) {
    if (text.empty()) {
        return;
    }
    std::size_t end = text.size();
    if (text[end - 1] == '\n') {
        --end;  // the last line's terminator, not the start of another line
    }
    for (;;) {
        // Searching back from end-1 finds the line feed that ends the previous line. For "a\nb\n",
        // end drops to 3, rfind finds 1 and the line is "b". Then end is 1, no line feed is found,
        // and the line "a" starts at 0.
        const std::size_t nl = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
        std::string_view line = text.substr(start, end - start);
        // Only a line followed by a line feed drops a trailing carriage return; a lone \r at the
        // very end of the text stays in the last line.
        const bool terminated = end < text.size();
        if (terminated && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!f(line) || nl == std::string_view::npos) {
            return;
        }
        end = nl;
    }
}

// The forward walk: a trailing line feed ends the loop without an empty extra line, and a final
// piece without a line feed is visited whole, carriage return included.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        std::size_t end = nl;
        // The end > start check keeps the look-back inside this line, so an empty line never reads
        // the previous line's terminator.
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        f(text.substr(start, end - start));
        start = nl + 1;
    }
}

// The whole file as bytes, or nullopt when it cannot be opened or read (a folder included).
std::optional<std::string> read_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buf[8192];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file and ends the loop normally. A negative result is any other read
        // error, such as the one a folder gives, and makes the answer nullopt.
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::vector<EnvPair> parse_env_output(std::string_view bytes) {
    std::vector<EnvPair> pairs;
    std::size_t start = 0;
    for (;;) {
        // A piece runs to the next NUL or to the end, so a trailing NUL leaves an empty last piece
        // that is handed to `split_env_pair` like any other.
        const std::size_t nul = bytes.find('\0', start);
        const std::size_t end = nul == std::string_view::npos ? bytes.size() : nul;
        if (auto pair = split_env_pair(bytes.substr(start, end - start))) {
            pairs.push_back(std::move(*pair));
        }
        if (nul == std::string_view::npos) {
            return pairs;
        }
        start = nul + 1;
    }
}

std::vector<std::string_view> last_nonblank_lines(std::string_view text, std::size_t count) {
    std::vector<std::string_view> lines;
    // Without this, the backward walk would still call the callback once and could answer one line
    // for a count of 0.
    if (count == 0) {
        return lines;
    }
    for_each_line_backwards(text, [&](std::string_view line) {
        if (!is_blank(line)) {
            lines.push_back(line);
        }
        // Blank lines don't count towards `count`; the walk goes on until `count` lines are held
        // or the text runs out.
        return lines.size() < count;
    });
    return lines;
}

std::vector<std::string_view> nonblank_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_line(text, [&](std::string_view line) {
        if (!is_blank(line)) {
            lines.push_back(line);
        }
    });
    return lines;
}

std::optional<FolderEntry> folder_entry(bool show_hidden,
                                        const std::filesystem::directory_entry& entry) {
    std::string name = utf8_lossy(entry.path().filename().native());
    // Hidden names are dropped before any file system call is made.
    if (!show_hidden && name.starts_with('.')) {
        return std::nullopt;
    }
    std::error_code ec;
    // Following links lists a link to a folder as a folder; a broken link fails here and is left
    // out.
    const auto status = std::filesystem::status(entry.path(), ec);  // follows links
    if (ec || !std::filesystem::is_directory(status)) {
        return std::nullopt;
    }
    // An error while checking for ".git" counts as no repository, and the entry is still kept.
    const bool repo = std::filesystem::exists(entry.path() / ".git", ec) && !ec;
    return FolderEntry{std::move(name), repo};
}

std::vector<FolderEntry> collect_folder_entries(std::filesystem::directory_iterator listing,
                                                bool show_hidden) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // The non-throwing increment keeps a listing error from escaping as an exception.
    for (auto it = std::move(listing); it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (auto e = folder_entry(show_hidden, *it)) {
            entries.push_back(std::move(*e));
        }
    }
    return entries;
}

std::vector<std::string> read_existing_files(const std::vector<std::string>& paths) {
    std::vector<std::string> texts;
    for (const auto& path : paths) {
        auto bytes = read_file(path);
        // A file that reads fine but holds ill-formed UTF-8 is dropped whole, not repaired.
        if (bytes && is_valid_utf8(*bytes)) {
            texts.push_back(std::move(*bytes));
        }
    }
    return texts;
}

std::vector<std::string> collect_relative_paths(const std::vector<std::string>& paths,
                                                std::string_view base) {
    std::vector<std::string> out;
    for (const auto& path : paths) {
        // Paths that `strip_path_prefix` does not place under `base` are skipped, and only the
        // remainder is made valid text.
        if (auto rest = strip_path_prefix(path, base)) {
            out.push_back(utf8_lossy(*rest));
        }
    }
    return out;
}

std::optional<std::string_view> next_grep_word(std::span<const std::string>& words) {
    while (!words.empty()) {
        std::string_view word = trim_white_space(words.front());
        // The word is consumed whether it is kept or not, so the caller's span moves past every
        // rejected word.
        words = words.subspan(1);
        if (!word.empty() && word.find('\n') == std::string_view::npos) {
            return word;
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> collect_grep_words(const std::vector<std::string>& words,
                                                 std::size_t limit) {
    std::vector<std::string_view> kept;
    std::span<const std::string> rest(words);
    // The limit is checked before another word is taken, so a limit of 0 looks at no words.
    while (kept.size() < limit) {
        auto word = next_grep_word(rest);
        if (!word) {
            break;
        }
        kept.push_back(*word);
    }
    return kept;
}

// The list is owned here by value, so moving the match out empties only this copy.
std::optional<DiffFile> take_file_by_path(std::vector<DiffFile> files, std::string_view path) {
    for (auto& f : files) {
        if (f.path == path) {
            return std::move(f);
        }
    }
    return std::nullopt;
}

// Like `take_file_by_path`, it moves the first match out of its own copy of the list.
std::optional<TaskInfo> take_worktree_entry(std::vector<TaskInfo> tasks, std::string_view branch) {
    for (auto& t : tasks) {
        if (t.branch == branch) {
            return std::move(t);
        }
    }
    return std::nullopt;
}

}  // namespace pivrad
