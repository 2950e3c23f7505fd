// Where the terminal model's libvterm instances take their memory from.
//
// The daemon uses libvterm's own allocator (terminal_alloc.cpp). The terminal fuzz test links a
// checking allocator in place of that file: libvterm is not built with the sanitizers, so a write
// past one of its blocks would otherwise go unseen until it had corrupted something else.
//
// Part of the Terminal model; called wherever a model is made.
#pragma once

#include <vterm.h>

namespace pivrad {

// A new libvterm instance of `rows` by `cols`, freed with vterm_free.
VTerm* new_vterm(int rows, int cols);

}  // namespace pivrad
