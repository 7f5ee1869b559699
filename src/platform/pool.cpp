#include "platform/pool.h"

#include <array>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace engine::pool {

#if defined(__SANITIZE_ADDRESS__)

void* Allocate(std::size_t bytes, Family) {
    return ::operator new(bytes);
}
void Free(void* block, std::size_t, Family) noexcept {
    ::operator delete(block);
}

#else

namespace {
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 2048;  // larger blocks come from the heap
constexpr std::size_t kSlab = 64 * 1024;
// A size class that has grown past this takes slabs of this size, as huge pages where the
// system offers them: long passes over it then stream without a page boundary every 4 KB.
constexpr std::size_t kBigSlab = 2 * 1024 * 1024;
constexpr std::size_t kFamilies = 2;  // Family::Blocks, Family::Frames
constexpr std::size_t kLine = 64;     // slabs start on a cache line: a 64-byte block is one line

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // unused rest of the newest slab
    char* end = nullptr;
    std::size_t slabBytes = 0;  // of all its slabs
};

struct Pools {
    std::array<std::array<SizeClass, kLargest / kGrain + 1>, kFamilies> classes;
    std::vector<char*> slabs;  // kept for the run: blocks may be freed as late as exit
};

Pools& Get() {
    static Pools* pools = new Pools;  // never destroyed: statics may free blocks at exit
    return *pools;
}
}  // namespace

void* Allocate(std::size_t bytes, Family family) {
    if (bytes > kLargest) return ::operator new(bytes);
    const std::size_t index = (bytes + kGrain - 1) / kGrain;
    const std::size_t size = index * kGrain;
    Pools& p = Get();
    SizeClass& c = p.classes[static_cast<int>(family)][index];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    if (!c.next || c.next + size > c.end) {
        const bool big = c.slabBytes >= kBigSlab;
        const std::size_t slabSize = big ? kBigSlab : kSlab;
        char* slab =
            static_cast<char*>(::operator new (slabSize, std::align_val_t{big ? kBigSlab : kLine}));
#ifdef MADV_HUGEPAGE
        if (big) madvise(slab, slabSize, MADV_HUGEPAGE);  // a hint: refused is fine
#endif
        p.slabs.push_back(slab);
        c.slabBytes += slabSize;
        c.next = slab;
        c.end = slab + slabSize;
    }
    void* b = c.next;
    c.next += size;
    return b;
}

void Free(void* block, std::size_t bytes, Family family) noexcept {
    if (!block) return;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = Get().classes[static_cast<int>(family)][(bytes + kGrain - 1) / kGrain];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
}

#endif

}  // namespace engine::pool
