#include "doctor.hpp"

namespace pivrad {

// A placeholder until the real body lands, so that the entry's exit paths can be exercised.
asio::awaitable<Status> run_doctor(const std::string& /*socket_path*/) {
    co_return Error("not available yet");
}

}  // namespace pivrad
