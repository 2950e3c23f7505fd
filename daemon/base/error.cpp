#include "base/error.hpp"

#include <cstring>

namespace pivrad {

std::string os_error_text(int err) {
    char buf[256];
    // The GNU variant returns a pointer that may or may not be `buf`.
    const char* text = strerror_r(err, buf, sizeof buf);
    return std::string(text) + " (os error " + std::to_string(err) + ")";
}

Error Error::from_errno(int err) {
    return Error(os_error_text(err));
}

std::string Error::full_text() const {
    std::string out;
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (i > 0)
            out += ": ";
        out += chain_[i];
    }
    return out;
}

}  // namespace pivrad
