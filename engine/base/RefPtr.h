#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <utility>

namespace engine {

// Retaining smart pointer: holds one count of its object for as long as it points at it.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_ptr(object) { retainObject(); }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        std::swap(m_ptr, copy.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        std::swap(m_ptr, moved.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    void retainObject() {
        if (m_ptr) {
            m_ptr->retain();
        }
    }
    void releaseObject() {
        if (m_ptr) {
            m_ptr->release();
        }
    }

    T* m_ptr = nullptr;
};

// Non-owning reference that knows when its object is gone: `get` returns null once the object has
// been destroyed, never a dangling pointer. Keep one wherever a screen, unit or request holds on to an
// object it does not own across frames.
template <typename T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { reset(object); }

    T* get() const { return (m_ptrAlive && *m_ptrAlive) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset(T* object = nullptr) {
        m_ptr = object;
        m_ptrAlive = object ? object->livenessToken() : nullptr;
    }
    bool operator==(const WeakRef& other) const { return get() == other.get(); }
    bool operator==(const T* object) const { return get() == object; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<const bool> m_ptrAlive;
};

} // namespace engine
