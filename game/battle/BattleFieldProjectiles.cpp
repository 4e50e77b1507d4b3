// The playfield's shots: their list, their hit tests each frame and their removal.
#include "game/battle/BattleField.h"
#include "game/units/Projectile.h"
#include "game/units/UnitInterface.h"

#include <cassert>

namespace {

// Sorts stably in place by the units' keys, `less` first: the order std::stable_sort gives, in one pass
// over a list that is mostly in order from the frame before, and with no buffer to allocate.
template <typename Key, typename Less>
void sortStably(std::vector<UnitInterface*>& units, Key key, Less less) {
    UnitInterface** order = units.data();
    for (size_t i = 1; i < units.size(); ++i) {
        UnitInterface* unit = order[i];
        const float unitKey = key(unit);
        size_t at = i;
        for (; at > 0 && less(unitKey, key(order[at - 1])); --at) {
            order[at] = order[at - 1];
        }
        order[at] = unit;
    }
}

// The unit a shot meets first comes first: by right edges from the right for a shot flying left, by
// left edges from the left otherwise. Stable, so that a battle replays exactly.
void sortByNearEdges(std::vector<UnitInterface*>& opponents, bool flyingLeft) {
    if (flyingLeft) {
        sortStably(
            opponents, [](const UnitInterface* unit) { return unit->getPositionX() + unit->halfWidth; },
            [](float a, float b) { return a > b; });
    } else {
        sortStably(
            opponents, [](const UnitInterface* unit) { return unit->getPositionX() - unit->halfWidth; },
            [](float a, float b) { return a < b; });
    }
}

} // namespace

bool BattleField::isOnField(const UnitInterface* unit) const {
    return unit && isListed(unit);
}

void BattleField::addProjectile(Projectile* projectile) {
    if (!projectile) {
        return;
    }
    (m_bWalkingProjectiles ? m_vQueuedProjectiles : projectiles).emplace_back(projectile);
}

void BattleField::updateProjectiles(std::vector<engine::RefPtr<Projectile>>& list) {
    assert(!m_bWalkingProjectiles && "the projectile list is walked inside its own walk");
    m_bWalkingProjectiles = true;
    const size_t walked = list.size();
    // Hits can bring units in (a summon, a change of side): they queue until the shots are done.
    const ListWalk unitsWalk(this);
    for (size_t i = 0; i < walked; ++i) {
        Projectile* projectile = list[i].get();
        const bool flyingLeft = projectile->direction == -1;
        std::vector<UnitInterface*>& opponents = flyingLeft ? allyUnits : enemyUnits;
        sortByNearEdges(opponents, flyingLeft);
        if (projectile->active) {
            projectile->updateProjectile(opponents);
        }
    }
    m_bWalkingProjectiles = false;
    assert(list.size() == walked && "the projectile list grew or shrank while it was walked");
    for (engine::RefPtr<Projectile>& queued : m_vQueuedProjectiles) {
        list.push_back(std::move(queued));
    }
    m_vQueuedProjectiles.clear();
    removeUsedProjectile();
}

void BattleField::removeUsedProjectile() {
    assert(!m_bWalkingProjectiles && "used shots are removed only between walks");
    Projectile::removeUsed(projectiles);
}
