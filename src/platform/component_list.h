// Components in lookup order (their object's creation order, then the order they were added to
// it), kept up to date by the world for the passes that call them every frame, so a pass never
// scans the whole world.
//
// Adding and removing during a pass is safe. A plain pass visits what is in the list when the
// pass reaches it (an entry added behind the current one is visited, one added before it is
// not); a snapshot pass visits only what was in the list when it began and is still there.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;

class ComponentList {
  public:
    // Lookup-order key of a component: its object's order, then its own.
    struct Key {
        unsigned long long object = 0, component = 0;
        bool operator<(const Key& o) const {
            return object != o.object ? object < o.object : component < o.component;
        }
        bool operator==(const Key&) const = default;
    };

    void Add(Component& c, Key key);
    void Remove(const Component& c, Key key);
    bool Contains(const Component& c, Key key) const;
    size_t Size() const { return comps_.size() - holes_; }
    void Clear();

    template <class F>
    void ForEach(F&& fn) {
        Pass(false, fn);
    }
    template <class F>
    void ForEachSnapshot(F&& fn) {
        Pass(true, fn);
    }

  private:
    // Parallel to the components: a pass reads only the dense pointers (and the stamps in a
    // snapshot pass), lookups only these.
    struct Entry {
        Key key;
        unsigned long long added, removed;
    };
    size_t Find(Key key) const;  // first entry not before key
    void Compact();
    template <class F>
    void Pass(bool snapshot, F& fn) {
        const unsigned long long limit = stamp_;
        const bool outer = cursor_ == kNone;
        const size_t saved = cursor_;
        const unsigned long long savedLimit = passLimit_;
        passLimit_ = limit;
        ++passes_;
        struct Done {
            ComponentList& l;
            bool outer;
            size_t saved;
            unsigned long long savedLimit;
            ~Done() {
                --l.passes_;
                l.cursor_ = outer ? kNone : saved;
                l.passLimit_ = savedLimit;
                if (l.passes_ == 0 && l.holes_ > 16 && l.holes_ * 2 > l.comps_.size()) l.Compact();
            }
        } done{*this, outer, saved, savedLimit};
        // The loop keeps its place in registers; only an insert during the pass (which moves
        // the entries and the cursor) makes it read the list again.
        Component* const* comps = comps_.data();
        size_t size = comps_.size();
        unsigned long long moved = moves_;
        // Long lists outgrow the cache: the components a few entries on are fetched now (in the
        // cache, that costs more than it saves).
        const bool far = size > kCached;
        for (size_t i = 0; i < size; ++i) {
            if (far && i + kAhead < size)
                if (const Component* next = comps[i + kAhead]) Prefetch(next);
            Component* c = comps[i];
            if (!c || (snapshot && entries_[i].added > limit)) continue;
            cursor_ = i;
            fn(*c);
            if (moves_ != moved) {
                moved = moves_;
                i = cursor_;
                comps = comps_.data();
                size = comps_.size();
            }
        }
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr size_t kAhead = 8;
    static constexpr size_t kCached = 2048;
    static void Prefetch(const void* p) {
        __builtin_prefetch(p);
        __builtin_prefetch(static_cast<const char*>(p) + 64);
        __builtin_prefetch(static_cast<const char*>(p) + 128);
    }
    std::vector<Component*> comps_;  // null where one was removed
    std::vector<Entry> entries_;
    size_t holes_ = 0;
    size_t cursor_ = kNone;         // the entry the running pass is at
    unsigned long long moves_ = 0;  // inserts and clears: a running pass reads the list again
    int passes_ = 0;
    unsigned long long stamp_ = 0, passLimit_ = 0;
};

}  // namespace engine
