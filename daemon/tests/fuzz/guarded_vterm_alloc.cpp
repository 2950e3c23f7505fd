// A checking allocator for the libvterm instances of the terminal fuzz test, linked in place of
// terminal_alloc.cpp.
//
// libvterm comes from the system, built without the sanitizers: a write past one of its blocks
// corrupts memory silently. Every block here ends right before a page that may not be touched,
// so such a write stops the run at the faulty instruction, with its stack; the few bytes between
// the block's end and the page (blocks are 16-byte aligned), and a marker before the block, are
// checked when the block is freed. Freed mappings are kept for the next block of their size:
// mapping and faulting in fresh pages would cost most of the run's time.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "terminal_alloc.hpp"
#include "terminal_fuzz_report.hpp"

namespace pivrad {
namespace {

constexpr std::size_t kAlign = 16;
constexpr unsigned char kFill = 0xa5;
constexpr std::uint64_t kMarker = 0x7465726d696e616cULL;

struct Header {
    void* base;
    std::size_t span;  // mapped bytes, the guard page included
    std::size_t size;  // what libvterm asked for
    std::uint64_t marker;
};
static_assert(sizeof(Header) % kAlign == 0);

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t round_up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// Mappings let go of, by their size; their guard page is still in place. Single-threaded.
std::map<std::size_t, std::vector<void*>>& spare_mappings() {
    static std::map<std::size_t, std::vector<void*>> spare;
    return spare;
}

void* map_with_guard(std::size_t span) {
    std::vector<void*>& spare = spare_mappings()[span];
    if (!spare.empty()) {
        void* base = spare.back();
        spare.pop_back();
        return base;
    }
    void* base = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    if (::mprotect(static_cast<unsigned char*>(base) + span - page_size(), page_size(),
                   PROT_NONE) != 0)
        fuzz_failure("mprotect failed");
    return base;
}

void* guarded_malloc(std::size_t size, void* /*data*/) {
    const std::size_t body = round_up(size == 0 ? 1 : size, kAlign);
    const std::size_t usable = round_up(body + sizeof(Header), page_size());
    const std::size_t span = usable + page_size();
    void* base = map_with_guard(span);
    if (base == nullptr)
        return nullptr;
    unsigned char* block = static_cast<unsigned char*>(base) + usable - body;
    std::memset(block, 0, size);  // as libvterm's own allocator does
    std::memset(block + size, kFill, body - size);
    auto* header = reinterpret_cast<Header*>(block - sizeof(Header));
    *header = Header{base, span, size, kMarker};
    return block;
}

void guarded_free(void* ptr, void* /*data*/) {
    if (ptr == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(ptr);
    const auto* header = reinterpret_cast<const Header*>(block - sizeof(Header));
    if (header->marker != kMarker)
        fuzz_failure("libvterm wrote before a block (or freed a foreign pointer)");
    const std::size_t body = round_up(header->size == 0 ? 1 : header->size, kAlign);
    for (std::size_t i = header->size; i < body; ++i) {
        if (block[i] != kFill)
            fuzz_failure("libvterm wrote past the end of a block");
    }
    spare_mappings()[header->span].push_back(header->base);
}

const VTermAllocatorFunctions kGuarded = {&guarded_malloc, &guarded_free};

}  // namespace

VTerm* new_vterm(int rows, int cols) {
    return vterm_new_with_allocator(rows, cols, const_cast<VTermAllocatorFunctions*>(&kGuarded),
                                    nullptr);
}

}  // namespace pivrad
