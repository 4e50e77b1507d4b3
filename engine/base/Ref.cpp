/*
 * Signals an object's destruction to weak references through a shared flag that outlives the
 * object.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() {
    if (m_ptrAlive) {
        *m_ptrAlive = false;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

std::shared_ptr<const bool> Ref::livenessToken() const {
    // Allocated on first request, so objects never weakly referenced pay nothing.
    if (!m_ptrAlive) {
        m_ptrAlive = std::make_shared<bool>(true);
    }
    return m_ptrAlive;
}

} // namespace engine
