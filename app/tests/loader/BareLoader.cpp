// An audit module for the dynamic loader (LD_AUDIT) that finds only what every Linux server has:
// the C library's own objects, the unwinder that comes with it, and those of the base system's
// shell tools. Anything else (the
// libraries the daemon was once linked with, say) is missing for every process it is loaded into,
// as on a bare server. Loaded by the loader, before anything else of the process runs.
#include <link.h>

#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

const char* const kPresent[] = {
    "ld-linux",      "libc.so",       "libm.so",   "libpthread.so", "libdl.so",    "librt.so",
    "libutil.so",    "libresolv.so",  "libnss_",   "libcrypt.so",   "libgcc_s.so", "libtinfo.so",
    "libselinux.so", "libpcre2-8.so", "libacl.so", "libattr.so",
};

}  // namespace

extern "C" unsigned int la_version(unsigned int /*version*/) {
    return LAV_CURRENT;
}

extern "C" char* la_objsearch(const char* name, uintptr_t* /*cookie*/, unsigned int /*flag*/) {
    const char* slash = std::strrchr(name, '/');
    const char* file = slash != nullptr ? slash + 1 : name;
    for (const char* present : kPresent)
        if (std::strncmp(file, present, std::strlen(present)) == 0)
            return const_cast<char*>(name);
    return nullptr;
}
