#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

Ref::~Ref() {
    if (m_ptrAlive) {
        *m_ptrAlive = false;
    }
}

void Ref::retain() {
    assert(m_uReferenceCount > 0 && "retain of a destroyed object");
    ++m_uReferenceCount;
}

void Ref::release() {
    assert(m_uReferenceCount > 0 && "release of a destroyed object");
    if (--m_uReferenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

std::shared_ptr<const bool> Ref::livenessToken() const {
    if (!m_ptrAlive) {
        m_ptrAlive = std::make_shared<bool>(true);
    }
    return m_ptrAlive;
}

} // namespace engine
