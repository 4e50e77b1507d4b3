#include "game/battle/BattleField.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"
#include "game/units/Fort.h"
#include "game/units/Projectile.h"
#include "game/units/Soldier.h"

#include <algorithm>
#include <cassert>

namespace {

// Effects of a unit live on it and on its children (the skeleton): both levels leave the scene's list.
void forgetTopEffectsOf(const UnitInterface* unit) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    for (engine::Node* child : unit->getChildren()) {
        scene->removeTopEffects(child);
        for (engine::Node* grandchild : child->getChildren()) {
            scene->removeTopEffects(grandchild);
        }
    }
}

bool isFinished(const UnitInterface* unit) {
    return (unit->hp == 0 && unit->removeOnDeath) || unit->removeNow;
}

void showAppearSmoke(UnitInterface* unit) {
    engine::Sprite* smoke = engine::Sprite::create();
    if (!smoke) {
        return;
    }
    smoke->setPosition(0, 10);
    unit->addChild(smoke);
    smoke->runAction(engine::Sequence::create(Util::CreateAnimationAction(10, "AppearSmoke", 0.06f, false),
                                              engine::RemoveSelf::create()));
}

} // namespace

BattleField* BattleField::create() {
    return engine::initAndAutorelease(new BattleField());
}

bool BattleField::init() {
    if (!Layer::init()) {
        return false;
    }
    hero = Hero::s_ptrHero;
    gameState = GAME_STATE_PREPARE;
    goalIndex = 0;
    updateCurStageGoal();
    scheduleUpdate();
    return true;
}

BattleField::~BattleField() {
    for (std::vector<UnitInterface*>* list : {&allyUnits, &enemyUnits, &m_vQueuedUnits}) {
        for (UnitInterface* unit : *list) {
            unit->release();
        }
    }
    for (std::vector<AttackTarget*>* props : {&weaponProps, &eggProps}) {
        for (AttackTarget* prop : *props) {
            prop->release();
        }
    }
}

UnitInterface* BattleField::getControlledUnit() const {
    UnitInterface* steered = controlledUnit.get();
    return steered ? steered : hero.get();
}

void BattleField::update(float dt) {
    if (gameState == GAME_STATE_RESULT || gameState == GAME_STATE_WIN || gameState == GAME_STATE_LOSE) {
        return;
    }
    updateUnits(dt, enemyUnits);
    updateUnits(dt, allyUnits);
    updateProjectiles(projectiles);
}

void BattleField::updateUnits(float dt, std::vector<UnitInterface*>& list) {
    assert(m_nWalks == 0 && "a unit list is walked inside another walk");
    // The units sort the lists in place while they update; the walk follows the order it started with.
    // Every pointer stays live: nothing leaves a list before the sweep below.
    const std::vector<UnitInterface*> walk = list;
    ++m_nWalks;
    for (UnitInterface* unit : walk) {
        if (!unit->isStunned && unit->active) {
            unit->onUpdate(dt);
        }
    }
    --m_nWalks;
    assert(list.size() == walk.size() && "a unit list grew or shrank while it was walked");
    joinQueuedUnits();
    removeDeadUnits(list);
}

void BattleField::removeDeadUnits(std::vector<UnitInterface*>& list) {
    assert(m_nWalks == 0 && "the sweep runs only between walks");
    std::vector<UnitInterface*> finished;
    std::copy_if(list.begin(), list.end(), std::back_inserter(finished), isFinished);
    if (finished.empty()) {
        return;
    }
    list.erase(std::remove_if(list.begin(), list.end(), isFinished), list.end());
    for (UnitInterface* unit : finished) {
        forgetTopEffectsOf(unit);
        if (unit->removeNow) {
            unit->removeFromParent();
        } else {
            unit->removeAfterDead();
        }
        unit->release();
    }
}

void BattleField::addUnit2BattleField(UnitInterface* unit, float x, float y) {
    if (!unit->isTotem) {
        unit->setState(UnitInterface::UnitStateRun, "", true);
    }
    addChild(unit, static_cast<int>((y < 0 ? 9907.f : 7698.f) - y));
    const auto* soldier = dynamic_cast<const Soldier*>(unit);
    if (soldier && soldier->soldierType != Soldier::SummonSkeleton) {
        showAppearSmoke(unit);
    }
    unit->setPosition(x, y + 145);
    enlistUnit(unit);
}

void BattleField::addUint2BattleFieldWithPosition(UnitInterface* unit, const engine::Vec2& position) {
    if (!unit->getParent()) {
        addChild(unit, 99990);
    }
    unit->setPosition(position);
}

void BattleField::enlistUnit(UnitInterface* unit) {
    if (!unit || isListed(unit)) {
        return;
    }
    unit->retain();
    if (m_nWalks > 0) {
        m_vQueuedUnits.push_back(unit);
    } else {
        (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
    }
}

bool BattleField::isListed(const UnitInterface* unit) const {
    for (const std::vector<UnitInterface*>* list : {&allyUnits, &enemyUnits, &m_vQueuedUnits}) {
        if (std::find(list->begin(), list->end(), unit) != list->end()) {
            return true;
        }
    }
    return false;
}

void BattleField::changeUnitSide(UnitInterface* unit) {
    if (!unit) {
        return;
    }
    if (m_nWalks > 0) {
        m_vSideChanges.emplace_back(unit);
        return;
    }
    std::vector<UnitInterface*>& other = unit->isEnemy ? allyUnits : enemyUnits;
    const auto listed = std::find(other.begin(), other.end(), unit);
    if (listed == other.end()) {
        return;
    }
    other.erase(listed);
    (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
}

void BattleField::joinQueuedUnits() {
    std::vector<engine::WeakRef<UnitInterface>> sideChanges;
    sideChanges.swap(m_vSideChanges);
    for (const engine::WeakRef<UnitInterface>& changed : sideChanges) {
        changeUnitSide(changed.get());
    }
    std::vector<UnitInterface*> queued;
    queued.swap(m_vQueuedUnits);
    for (UnitInterface* unit : queued) {
        (unit->isEnemy ? enemyUnits : allyUnits).push_back(unit);
    }
}

BattleField::ListWalk::ListWalk(BattleField* field) : m_ptrField(field) {
    if (field) {
        ++field->m_nWalks;
    }
}

BattleField::ListWalk::~ListWalk() {
    BattleField* field = m_ptrField.get();
    if (field && --field->m_nWalks == 0) {
        field->joinQueuedUnits();
    }
}
