// The daemon's upload store: files dropped onto a session, kept under the state directory.
#pragma once

namespace pivrad {

// Removes uploads older than 7 days; every failure is ignored. Blocking.
void prune_uploads();

}  // namespace pivrad
