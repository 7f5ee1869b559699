// Blocks for what the frame walks every frame (scene objects, components, sequences and their
// coroutine frames), carved from large slabs per size: blocks made one after another lie one
// after another in memory, so a pass over thousands of them streams through the cache instead
// of hopping between scattered heap blocks. A freed block is reused for the next one of its
// size; slabs are kept for the run. Single-threaded, like the engine. Sanitizer builds use the
// ordinary heap, so the sanitizers still see every fault.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine::pool {

// Blocks of different families never share a slab: a pass over one family (say, the states of
// all sequences) reads lines that hold nothing but that family.
enum class Family { Blocks, Frames };

void* Allocate(std::size_t bytes, Family family = Family::Blocks);
void Free(void* block, std::size_t bytes, Family family = Family::Blocks) noexcept;

template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            return std::allocator<T>().allocate(n);
        else
            return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            std::allocator<T>().deallocate(p, n);
        else
            Free(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return std::allocate_shared<T>(Allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine::pool
