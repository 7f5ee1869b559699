#include "platform/pool.h"

#include <array>
#include <vector>

namespace engine::pool {

#if defined(__SANITIZE_ADDRESS__)

void* Allocate(std::size_t bytes) {
    return ::operator new(bytes);
}
void Free(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 2048;  // larger blocks come from the heap
constexpr std::size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // unused rest of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kLargest / kGrain + 1> classes;
    std::vector<char*> slabs;  // kept for the run: blocks may be freed as late as exit
};

Pools& Get() {
    static Pools* pools = new Pools;  // never destroyed: statics may free blocks at exit
    return *pools;
}
}  // namespace

void* Allocate(std::size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    const std::size_t index = (bytes + kGrain - 1) / kGrain;
    const std::size_t size = index * kGrain;
    Pools& p = Get();
    SizeClass& c = p.classes[index];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    if (!c.next || c.next + size > c.end) {
        char* slab = static_cast<char*>(::operator new(kSlab));
        p.slabs.push_back(slab);
        c.next = slab;
        c.end = slab + kSlab;
    }
    void* b = c.next;
    c.next += size;
    return b;
}

void Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = Get().classes[(bytes + kGrain - 1) / kGrain];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
}

#endif

}  // namespace engine::pool
