// Handles: references to objects and components that know when their target is gone.
// Get() on a missing or destroyed target throws engine::Error; it is never a dangling pointer.
#pragma once

#include <memory>
#include <string>

#include "platform/error.h"

namespace engine {

class GameObject;

// Implemented in object.cpp: true while the object has not been removed at the end of a frame.
bool IsAlive(const GameObject& object);

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : ptr_(other.Weak()) {}
    Handle(T* raw);  // from a live object or component owned by the world

    // True while the target exists (a destroyed object stays valid until its frame ends).
    bool Valid() const;
    explicit operator bool() const { return Valid(); }

    T& Get() const {
        if (!Valid()) throw Error(std::string("missing ") + What());
        return *ptr_.lock();
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    // Null when missing: for code that checks explicitly.
    T* TryGet() const { return Valid() ? ptr_.lock().get() : nullptr; }

    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }
    bool operator==(const Handle& o) const {
        return !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_);
    }

  private:
    static const char* What() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object";
        else
            return "component";
    }
    std::weak_ptr<T> ptr_;
};

using ObjectHandle = Handle<GameObject>;

}  // namespace engine
