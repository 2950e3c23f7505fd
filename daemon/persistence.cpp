#include "persistence.hpp"

namespace pivrad {

asio::awaitable<void> restore_sessions(StatePtr /*state*/) { co_return; }

void start_savers(StatePtr /*state*/) {}

}  // namespace pivrad
