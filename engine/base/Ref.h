#pragma once

#include <cassert>
#include <cstdint>
#include <memory>

namespace engine {

// Intrusive reference count shared by every engine object. A new object starts with a count of one,
// owned by whoever created it; `autorelease` hands that count to the pool, which gives it up after
// the current frame. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // counting (inline: the frame's walks retain what they step)
    void retain() {
        assert(m_uReferenceCount > 0 && "retain of a destroyed object");
        ++m_uReferenceCount;
    }
    void release() {
        assert(m_uReferenceCount > 0 && "release of a destroyed object");
        if (--m_uReferenceCount == 0) {
            delete this;
        }
    }
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_uReferenceCount; }

    // The liveness token weak references hold; it reads false once this object is destroyed.
    std::shared_ptr<const bool> livenessToken() const;

protected:
    Ref() = default;

private:
    uint32_t m_uReferenceCount = 1;
    mutable std::shared_ptr<bool> m_ptrAlive;
};

// Hands a new object's first count to the pool and returns it as its own type, for the `create`
// factories: `return autoreleased(new Show());`.
template <typename T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// For `create` factories with an init step: runs `init(object)`; the object autoreleased when it
// returns true, else destroyed and null.
template <typename T, typename Init> T* initAndAutorelease(T* object, const Init& init) {
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

// The same with the object's own `init()`.
template <typename T> T* initAndAutorelease(T* object) {
    return initAndAutorelease(object, [](T* made) { return made->init(); });
}

} // namespace engine
