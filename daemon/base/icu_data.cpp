// The entry point of ICU's data library, which the daemon does not link (daemon/CMakeLists.txt):
// an empty block that ICU finds no data package in. Asked for data, ICU then looks for a data
// file and reports it missing; the character properties the daemon asks for need none.
#include <unicode/utypes.h>

extern "C" {
alignas(16) extern const unsigned char U_ICUDATA_ENTRY_POINT[64];
alignas(16) const unsigned char U_ICUDATA_ENTRY_POINT[64] = {};
}
