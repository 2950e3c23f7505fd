/*
 * Compares paths by their text, component by component, then falls back to
 * std::filesystem::canonical when that text comparison fails. Components is the shared tokenizer:
 * same_path_components and strip_path_prefix step two of them in lockstep. The folder checks try
 * the text first and resolve both paths only on a mismatch. A ".." is never collapsed in the text,
 * so "a/../b" and "b" match only after resolution, which needs both paths to exist.
 */
#include "base/path_compare.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

namespace pivrad {

namespace {

// Walks the components of a path, skipping empty ones and "." after the first component.
class Components {
  public:
    // An empty path counts as relative.
    explicit Components(std::string_view path)
        : path_(path), absolute_(!path.empty() && path.front() == '/') {}

    bool absolute() const { return absolute_; }

    // The next component, or nullopt at the end.
    std::optional<std::string_view> next() {
        for (;;) {
            // Runs of slashes count as one separator, so "a//b" yields "a" then "b".
            while (pos_ < path_.size() && path_[pos_] == '/') {
                ++pos_;
            }
            if (pos_ >= path_.size()) {
                return std::nullopt;
            }
            // find answers npos for the last component, and min clamps that to the path's end.
            const std::size_t end = std::min(path_.find('/', pos_), path_.size());
            std::string_view c = path_.substr(pos_, end - pos_);
            const bool leading = pos_ == 0;
            pos_ = end;
            // A "." is kept only when the path starts with it: "./a" yields "." then "a", while
            // "a/./b" yields "a" then "b".
            if (c != "." || leading) {
                return c;
            }
        }
    }

    // The unread rest of the path, without separators or "." components at its ends.
    std::string_view rest() const {
        std::string_view r = path_.substr(pos_);
        for (;;) {
            const std::size_t before = r.size();
            while (!r.empty() && r.front() == '/') {
                r.remove_prefix(1);
            }
            while (!r.empty() && r.back() == '/') {
                r.remove_suffix(1);
            }
            if (r == ".") {
                return {};
            }
            // A leading "./" loses only its dot; the slash left behind goes on the next pass.
            // Example "./x/.": this pass gives "/x/", the next gives "x".
            if (r.substr(0, 2) == "./") {
                r.remove_prefix(1);
            }
            if (r.size() >= 2 && r.substr(r.size() - 2) == "/.") {
                r.remove_suffix(1);
            }
            // A pass that removed nothing means the ends are clean; inner "." components and
            // double slashes are left as they are.
            if (r.size() == before) {
                return r;
            }
        }
    }

  private:
    std::string_view path_;
    std::size_t pos_ = 0;
    bool absolute_;
};

// The canonical absolute path of `path`; nothing when it cannot be resolved.
std::optional<std::string> canonical(const std::string& path) {
    std::error_code ec;
    auto resolved = std::filesystem::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return resolved.native();
}

}  // namespace

bool same_path_components(std::string_view a, std::string_view b) {
    Components ca(a);
    Components cb(b);
    // An absolute path never matches a relative one, whatever their components.
    if (ca.absolute() != cb.absolute()) {
        return false;
    }
    for (;;) {
        auto x = ca.next();
        auto y = cb.next();
        if (!x || !y) {
            // When only one path has ended they differ in length and do not match; when both have
            // ended, every pair was equal.
            return !x && !y;
        }
        if (*x != *y) {
            return false;
        }
    }
}

std::optional<std::string_view> strip_path_prefix(std::string_view path, std::string_view base) {
    Components cp(path);
    Components cb(base);
    if (cp.absolute() != cb.absolute()) {
        return std::nullopt;
    }
    // Every component of base must match in order: path "/srv/data/x/" with base "/srv//data"
    // leaves "x". A path equal to base leaves an empty but present rest.
    while (auto want = cb.next()) {
        auto have = cp.next();
        if (!have || *have != *want) {
            return std::nullopt;
        }
    }
    return cp.rest();
}

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool same_folder(const std::string& a, const std::string& b) {
    // The text check needs no file system access; canonical then resolves symbolic links and "..".
    if (same_path_components(a, b))
        return true;
    auto real_a = canonical(a);
    auto real_b = canonical(b);
    return real_a && real_b && *real_a == *real_b;
}

bool inside_folder(const std::string& path, const std::string& root) {
    if (strip_path_prefix(path, root))
        return true;
    auto real_path = canonical(path);
    auto real_root = canonical(root);
    // Both paths must exist to resolve; the resolved root is then matched against the resolved
    // path by components again.
    return real_path && real_root && strip_path_prefix(*real_path, *real_root);
}

bool is_folder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace pivrad
