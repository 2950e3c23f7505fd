#include "uploads.hpp"

namespace pivrad {

void prune_uploads() {}

}  // namespace pivrad
