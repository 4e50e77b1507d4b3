// Targeting and the area tests of units: distances along x between front edges (x +- halfWidth), y
// ignored.
#include "engine/director/Director.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Emberion.h"
#include "game/bosses/Zorvuntar.h"
#include "game/units/Fort.h"
#include "game/units/UnitInterface.h"

#include <algorithm>
#include <vector>

namespace {

// The battlefield keeps units this far from either end of the world.
constexpr float FIELD_MARGIN = 150.f;
// An enemy-side unit reaches the hero fort this far beyond the fort's half width.
constexpr float HERO_FORT_REACH_MARGIN = 150.f;
// The prison car is reached this much closer than the unit's attack range.
constexpr int PRISON_CAR_REACH_CUT = 15;

// Enemy-side units face left, player-side units right.
float sideSign(const UnitInterface* unit) {
    return unit->isEnemy ? -1.f : 1.f;
}

Fort* opposingFort(const BattleField* field, const UnitInterface* unit) {
    return unit->isEnemy ? field->heroFort.get() : field->enemyFort.get();
}

// Sorts the opposing list stably in place by the units' front edges and leaves the edges, in the same
// order, in `edges` (room for every unit). The list is sorted on every target search of every unit and
// is nearly in order from the last one: insertion takes one pass, and each unit's edge is read once. A
// stable sort's result is fixed by the order it is given, so this orders exactly as std::stable_sort
// would.
template <typename Less> void sortByFrontEdge(std::vector<UnitInterface*>& units, float* edges, Less less) {
    UnitInterface** order = units.data();
    const size_t count = units.size();
    for (size_t i = 0; i < count; ++i) {
        UnitInterface* unit = order[i];
        const float edge = unit->frontEdge();
        if (i == 0 || !less(edge, edges[i - 1])) {
            edges[i] = edge; // in order after the ones before: it stays where it is
            continue;
        }
        size_t at = i;
        for (; at > 0 && less(edge, edges[at - 1]); --at) {
            order[at] = order[at - 1];
            edges[at] = edges[at - 1];
        }
        order[at] = unit;
        edges[at] = edge;
    }
}

// How far the opposing fort's near side lies ahead of `edge`, the unit's own reference point.
float distanceToFort(const UnitInterface* unit, const Fort* fort, float edge) {
    const float fortHalfWidth = fort->getContentSize().width / 2;
    return unit->isEnemy ? edge - (fort->getPositionX() + HERO_FORT_REACH_MARGIN + fortHalfWidth)
                         : (fort->getPositionX() - fortHalfWidth) - edge;
}

// Anything but a boss that has made itself untargetable (a reviving chieftain) or stands in its fire
// phase (the fire lord).
bool isTargetableBoss(const UnitInterface* unit) {
    const auto* boss = unit->isBoss ? dynamic_cast<const Boss*>(unit) : nullptr;
    if (!boss) {
        return true;
    }
    const auto* lord = boss->bossType == Boss::EmberionType ? dynamic_cast<const Emberion*>(boss) : nullptr;
    return boss->targetable && !(lord && lord->isInFirePhase());
}

} // namespace

bool UnitInterface::findAttackTarget(int range, bool skipMessenger) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return false;
    }
    const float reach = static_cast<float>(range == -1 ? attackRange : range);
    if (findOpposingUnit(isEnemy ? field->allyUnits : field->enemyUnits, reach, skipMessenger)) {
        return true;
    }
    // While props stand they are the only thing left to hit: the enemy side finds nothing beyond them.
    for (std::vector<AttackTarget*>* props : {&field->weaponProps, &field->eggProps}) {
        if (!props->empty()) {
            return !isEnemy && findProp(*props);
        }
    }
    if (AttackTarget* car = field->prisonCar.get()) {
        if (!isEnemy) {
            return false;
        }
        const float d = (getPositionX() - halfWidth) - car->getPositionX();
        if (-halfWidth < d && d <= static_cast<float>(attackRange - PRISON_CAR_REACH_CUT)) {
            aimAt(car);
            return true;
        }
        return false;
    }
    Fort* fort = opposingFort(field, this);
    if (!fort) {
        return false;
    }
    // No lower bound: a unit standing past the fort still reaches it.
    if (fort->hp > 0 && distanceToFort(this, fort, frontEdge()) <= reach) {
        aimAt(fort);
        return true;
    }
    aimAt(nullptr);
    return false;
}

bool UnitInterface::findOpposingUnit(std::vector<UnitInterface*>& opponents, float reach,
                                     bool skipMessenger) {
    // The nearest opponent first: the rightmost player-side unit for an enemy, the leftmost enemy for
    // the player's side. The edges' buffer is kept from search to search (main thread only).
    static std::vector<float> edgeBuffer;
    if (edgeBuffer.size() < opponents.size()) {
        edgeBuffer.resize(opponents.size());
    }
    float* const edges = edgeBuffer.data();
    if (isEnemy) {
        sortByFrontEdge(opponents, edges, [](float a, float b) { return a > b; });
    } else {
        sortByFrontEdge(opponents, edges, [](float a, float b) { return a < b; });
    }
    // Read once: nothing in the walk below changes them.
    const float front = frontEdge();
    const float sign = sideSign(this);
    const float ownHalfWidth = halfWidth;
    const bool skipsMessenger = isHero && skipMessenger;
    // Nearest first, the distance never falls along the order: the first one beyond reach ends the walk.
    UnitInterface* const* order = opponents.data();
    const size_t count = opponents.size();
    for (size_t i = 0; i < count; ++i) {
        const float d = sign * (edges[i] - front);
        if (d > reach) {
            break;
        }
        UnitInterface* unit = order[i];
        if (-(unit->halfWidth + ownHalfWidth) <= d && unit->isVisible() &&
            !(skipsMessenger && unit->isAssasinationTarget()) && isTargetableBoss(unit)) {
            aimAt(unit);
            return true;
        }
    }
    return false;
}

bool UnitInterface::findProp(std::vector<AttackTarget*>& props) {
    std::stable_sort(props.begin(), props.end(), [](const AttackTarget* a, const AttackTarget* b) {
        return a->getPositionX() < b->getPositionX();
    });
    for (AttackTarget* prop : props) {
        const float d = prop->getPositionX() - (getPositionX() + halfWidth);
        if (-halfWidth < d && d <= static_cast<float>(attackRange)) {
            aimAt(prop);
            return true;
        }
    }
    return false;
}

bool UnitInterface::getAppropriatePosition(engine::Vec2& position) const {
    const float right = worldWidth() - FIELD_MARGIN;
    if (position.x > right) {
        if (!isEnemy) {
            position.x = right;
        }
        return true;
    }
    if (position.x < FIELD_MARGIN) {
        position.x = FIELD_MARGIN;
        return true;
    }
    return false;
}

bool UnitInterface::isUnitInScreen(int margin) const {
    const engine::Node* parent = getParent();
    const float x = parent ? parent->convertToWorldSpace(getPosition()).x : getPositionX();
    return x > 0 && x < engine::Director::getInstance()->getVisibleSize().width + static_cast<float>(margin);
}

bool UnitInterface::isUnitInScreenCanBeAttacked(const UnitInterface* other, int margin) const {
    const engine::Node* parent = getParent();
    const float x = parent ? parent->convertToWorldSpace(getPosition()).x : getPositionX();
    const float otherX = parent ? parent->convertToWorldSpace(other->getPosition()).x : other->getPositionX();
    return x > otherX &&
           x < engine::Director::getInstance()->getVisibleSize().width + static_cast<float>(margin);
}

bool UnitInterface::isInSkillRange(const UnitInterface* unit, float x, int range) const {
    const float edge = unit->getPositionX() + static_cast<float>(unit->facing) * unit->halfWidth;
    const float d = facing == 1 ? edge - x : x - edge;
    return -(unit->halfWidth + halfWidth) <= d && d <= static_cast<float>(range);
}

bool UnitInterface::isInSkillRange2(const UnitInterface* unit, float x, int range) const {
    const float unitX = unit->getPositionX();
    const float c = unitX >= x ? (unitX - unit->halfWidth) - x : (unitX + unit->halfWidth) - x;
    return -static_cast<float>(range) <= c && c <= static_cast<float>(range);
}

void UnitInterface::attackFort(int range, int damage) {
    BattleField* field = BattleScene::runningField();
    Fort* fort = field ? opposingFort(field, this) : nullptr;
    if (!fort) {
        return;
    }
    // The reference point is the front edge by facing, moved once more by the half width.
    const float front = getPositionX() + static_cast<float>(facing) * halfWidth;
    const float edge = front + sideSign(this) * halfWidth;
    if (distanceToFort(this, fort, edge) <= static_cast<float>(range)) {
        const int dealt =
            damage == SHARE_DAMAGE
                ? static_cast<int>(static_cast<float>(fort->maxHp) * Zorvuntar::SKILL_DAMAGE_PERCENT)
                : damage;
        fort->beAttacked(this, dealt, true, 0);
    }
}
