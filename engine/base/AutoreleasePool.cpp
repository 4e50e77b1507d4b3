#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: objects still waiting at exit stay reachable instead of dangling from a freed list.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    m_vObjects.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    objects.swap(m_vDraining);
    objects.swap(m_vObjects);
    for (Ref* object : objects) {
        object->release();
    }
    objects.clear();
    m_vDraining.swap(objects);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_vObjects.begin(), m_vObjects.end(), object) != m_vObjects.end();
}

} // namespace engine
