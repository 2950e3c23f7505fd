#include "base/path_compare.hpp"

#include <algorithm>
#include <cstddef>

namespace pivrad {

namespace {

// Walks the components of a path, skipping empty ones and "." after the first component.
class Components {
  public:
    explicit Components(std::string_view path)
        : path_(path), absolute_(!path.empty() && path.front() == '/') {}

    bool absolute() const { return absolute_; }

    // The next component, or nullopt at the end.
    std::optional<std::string_view> next() {
        for (;;) {
            while (pos_ < path_.size() && path_[pos_] == '/') {
                ++pos_;
            }
            if (pos_ >= path_.size()) {
                return std::nullopt;
            }
            const std::size_t end = std::min(path_.find('/', pos_), path_.size());
            std::string_view c = path_.substr(pos_, end - pos_);
            const bool leading = pos_ == 0;
            pos_ = end;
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
            if (r.substr(0, 2) == "./") {
                r.remove_prefix(1);
            }
            if (r.size() >= 2 && r.substr(r.size() - 2) == "/.") {
                r.remove_suffix(1);
            }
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

}  // namespace

bool same_path_components(std::string_view a, std::string_view b) {
    Components ca(a);
    Components cb(b);
    if (ca.absolute() != cb.absolute()) {
        return false;
    }
    for (;;) {
        auto x = ca.next();
        auto y = cb.next();
        if (!x || !y) {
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
    while (auto want = cb.next()) {
        auto have = cp.next();
        if (!have || *have != *want) {
            return std::nullopt;
        }
    }
    return cp.rest();
}

}  // namespace pivrad
