#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one count of every autoreleased object until `clear`, which the director calls after each
// frame. An object nobody retained in the meantime is destroyed then. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every held object; objects autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_vObjects.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> m_vObjects;
    std::vector<Ref*> m_vDraining; // empty between clears; kept for its room, so a frame's pool does not regrow
};

} // namespace engine
