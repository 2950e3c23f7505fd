/*
 * Makes libvterm instances with libvterm's own allocator, through vterm_new.
 */
#include "terminal_alloc.hpp"

namespace pivrad {

VTerm* new_vterm(int rows, int cols) {
    return vterm_new(rows, cols);
}

}  // namespace pivrad
