// The block pool: blocks of every size and family stay apart, also past the big slabs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pool.h"

using namespace engine;

namespace {

struct Case {
    std::size_t bytes;
    pool::Family family;
    int count;  // enough to pass 2 MB of one size class
};

TEST(Pool, BlocksNeverOverlapAndComeBackAfterFree) {
    const Case cases[] = {{64, pool::Family::Frames, 40000},
                          {64, pool::Family::Blocks, 40000},
                          {200, pool::Family::Blocks, 12000},
                          {4096, pool::Family::Blocks, 10}};  // beyond the pool: the heap
    for (const Case& c : cases) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < c.count; ++i) {
            auto* b = static_cast<unsigned char*>(pool::Allocate(c.bytes, c.family));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            std::memset(b, i & 0xff, c.bytes);
            blocks.push_back(b);
        }
        for (int i = 0; i < c.count; ++i) {
            const unsigned char want = static_cast<unsigned char>(i & 0xff);
            ASSERT_EQ(blocks[i][0], want) << c.bytes << " bytes, block " << i;
            ASSERT_EQ(blocks[i][c.bytes - 1], want) << c.bytes << " bytes, block " << i;
        }
        // A freed block is the next one handed out of its size.
        pool::Free(blocks.back(), c.bytes, c.family);
        void* again = pool::Allocate(c.bytes, c.family);
#if !defined(__SANITIZE_ADDRESS__)
        if (c.bytes <= 2048) {
            EXPECT_EQ(again, blocks.back());
        }
#endif
        blocks.back() = static_cast<unsigned char*>(again);
        for (auto* b : blocks)
            pool::Free(b, c.bytes, c.family);
    }
}

}  // namespace
