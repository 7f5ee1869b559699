/*
 * Keeps pointers sorted by key beside a parallel array of keys and stamps. Removing leaves a null
 * hole, so the indexes of a running pass stay valid, and adding under the same key fills it again.
 * Holes are squeezed out only while no pass runs.
 */
#include "platform/component_list.h"

#include <algorithm>

namespace engine {

size_t ComponentList::Find(Key key) const {
    if (entries_.empty() || entries_.back().key < key) return entries_.size();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, const Key& k) { return e.key < k; });
    return static_cast<size_t>(it - entries_.begin());
}

void ComponentList::Add(Component& c, Key key) {
    size_t i = Find(key);
    if (i < entries_.size() && entries_[i].key == key) {
        Entry& e = entries_[i];
        if (comps_[i]) return;
        comps_[i] = &c;
        --holes_;
        // Taken out and back during the running pass: it was there when the pass began.
        if (!(passes_ > 0 && e.removed > passLimit_)) e.added = ++stamp_;
        return;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), Entry{key, ++stamp_, 0});
    comps_.insert(comps_.begin() + static_cast<std::ptrdiff_t>(i), &c);
    ++moves_;
    // The current entry has shifted up by one: with the cursor at 5, an insert at 3 makes it 6, so
    // the pass does not visit that entry twice.
    if (cursor_ != kNone && i <= cursor_) ++cursor_;
}

void ComponentList::Remove(const Component& c, Key key) {
    size_t i = Find(key);
    if (i >= entries_.size() || comps_[i] != &c) return;
    comps_[i] = nullptr;
    entries_[i].removed = ++stamp_;
    ++holes_;
    // Compacting shifts entries without adjusting the cursor, so a pass must not be running. With
    // 40 entries, the 21st hole triggers it.
    if (passes_ == 0 && holes_ > 16 && holes_ * 2 > entries_.size()) Compact();
}

bool ComponentList::Contains(const Component& c, Key key) const {
    size_t i = Find(key);
    return i < entries_.size() && comps_[i] == &c;
}

void ComponentList::Clear() {
    entries_.clear();
    comps_.clear();
    holes_ = 0;
    // Makes a running pass read the size again, now 0, and end.
    ++moves_;
}

void ComponentList::Compact() {
    size_t keep = 0;
    for (size_t i = 0; i < comps_.size(); ++i)
        if (comps_[i]) {
            comps_[keep] = comps_[i];
            entries_[keep++] = entries_[i];
        }
    comps_.resize(keep);
    entries_.resize(keep);
    holes_ = 0;
}

}  // namespace engine
