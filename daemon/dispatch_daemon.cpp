// The methods about the daemon's own life.
#include "dispatch.hpp"

namespace pivrad {

asio::awaitable<std::optional<Reply>> handle_daemon_request(ClientContext& /*ctx*/, const std::string& method,
                                                            const json::Value& /*params*/) {
    if (method == "daemon.shutdown")
        co_return Reply(RpcError{rpc::kInternal, method + " is not available in this version of pivrad"});
    co_return std::nullopt;
}

}  // namespace pivrad
