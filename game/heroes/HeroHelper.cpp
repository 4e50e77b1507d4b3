#include "game/heroes/HeroHelper.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Emberion.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/services/Util.h"
#include "game/units/Fort.h"
#include "game/units/Totem.h"

#include <algorithm>

namespace {

float leftEdge(const UnitInterface* unit) {
    return unit->getPositionX() - unit->halfWidth;
}

// A fire lord whose fire phase runs is left alone.
bool isInFirePhase(const UnitInterface* unit) {
    const auto* lord = unit->isBoss ? dynamic_cast<const Emberion*>(unit) : nullptr;
    return lord && lord->skill3Phase;
}

} // namespace

const UnitInterface* HeroHelper::leader() {
    if (Hero::s_ptrHero) {
        return Hero::s_ptrHero;
    }
    const BattleField* field = BattleScene::runningField();
    return field ? field->getControlledUnit() : nullptr;
}

// --- the decision

void HeroHelper::handleHelperIdleState() {
    runTime = 0.f; // an AI-driven unit never becomes attack-ready by running
    if (Hero::s_ptrHero && Hero::s_ptrHero->inFuryKill) {
        return;
    }
    if (findHelperAttackTarget()) {
        helperWithTarget();
    } else {
        helperNoTarget();
    }
}

void HeroHelper::handleHelperRunState(float dt) {
    handleRunState(dt);
    handleHelperIdleState();
}

bool HeroHelper::isTargetInReach(float reach) const {
    const float ownRightEdge = getPositionX() + halfWidth;
    if (const auto* unit = dynamic_cast<const UnitInterface*>(target.get())) {
        const float gap = leftEdge(unit) - ownRightEdge;
        return gap >= -(unit->halfWidth + halfWidth) && gap <= reach;
    }
    if (const auto* fort = dynamic_cast<const Fort*>(target.get())) {
        // No lower bound: a unit past the fort's left side still reaches it.
        return fort->getPositionX() - fort->getContentSize().width * 0.5f - ownRightEdge <= reach;
    }
    return false;
}

void HeroHelper::helperWithTarget() {
    if (isTargetInReach(static_cast<float>(attackRange))) {
        setState(UnitStateAttack, "", true);
        return;
    }
    target.reset();
    setState(UnitStateRun, "", true);
}

void HeroHelper::helperNoTarget() {
    // One-sided: a leader behind the unit leaves it standing.
    const UnitInterface* followed = leader();
    const bool follows = followed && followed->getPositionX() - getPositionX() > FOLLOW_DISTANCE;
    setState(follows ? UnitStateRun : UnitStateIdle, "", true);
}

bool HeroHelper::isChoosable(const UnitInterface* enemy) const {
    return enemy->isVisible() && !isInFirePhase(enemy) &&
           enemy->isUnitInScreenCanBeAttacked(this, TARGET_SCREEN_MARGIN) &&
           getPositionX() + halfWidth <= leftEdge(enemy);
}

bool HeroHelper::findHelperAttackTarget() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        target.reset();
        return false;
    }
    // In place: the list keeps this order for the rest of the frame (the playfield allows reordering).
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    std::stable_sort(enemies.begin(), enemies.end(), [](const UnitInterface* a, const UnitInterface* b) {
        return leftEdge(a) < leftEdge(b);
    });
    const auto chosen = std::find_if(enemies.begin(), enemies.end(),
                                     [this](const UnitInterface* enemy) { return isChoosable(enemy); });
    if (chosen != enemies.end()) {
        target = *chosen;
        return true;
    }
    Fort* fort = field->enemyFort.get();
    if (fort && fort->isEnemyFortInScreen() && fort->hp > 0) {
        target = fort;
        return true;
    }
    target.reset();
    return false;
}

// --- lifetime

void HeroHelper::initHelper(int aliveSeconds) {
    const int32_t seconds = permanent ? PERMANENT_ALIVE_SECONDS : aliveSeconds;
    addHelper2BattleField();
    // An action of the unit: a unit that left its parent before (a changed form) never reaches the check.
    runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(seconds)),
                                       engine::CallFunc::create([this] {
                                           if (isLifetimeOver()) {
                                               dismissHelper();
                                           }
                                       })));
}

bool HeroHelper::isLifetimeOver() const {
    if (isAutoControlled) {
        return state != UnitStateDead && state != Hero::HeroStateDead2;
    }
    return isMentor && state != UnitStateDead;
}

void HeroHelper::addHelper2BattleField() {
    engine::Vec2 position = getPositionInBattle();
    getAppropriatePosition(position);
    setPosition(position);
    if (BattleField* field = BattleScene::runningField()) {
        field->enlistUnit(this);
    }
}

engine::Vec2 HeroHelper::getPositionInBattle() const {
    const UnitInterface* followed = leader();
    const engine::Vec2 from = followed ? followed->getPosition() : getPosition();
    const int dx = Util::random(-ENTRY_BEHIND, 0);
    const int dy = Util::random(-ENTRY_SPREAD_Y, ENTRY_SPREAD_Y);
    return from + engine::Vec2(static_cast<float>(dx), static_cast<float>(dy));
}

void HeroHelper::dismissHelper() {
    const Hero* hero = Hero::s_ptrHero;
    BattleField* field = BattleScene::runningField();
    const bool dismissBomb = isMentor && hero && hero->talentMentorDismissBomb;
    if (field && !dismissBomb) {
        if (engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create(DISMISS_PARTICLE)) {
            const int z = (hero ? hero->getLocalZOrder() : getLocalZOrder()) + 1;
            sparkle->setScale(DISMISS_PARTICLE_SCALE);
            sparkle->setPosition(getPositionX(), getPositionY() + getContentSize().height / 3.f);
            field->addChild(sparkle, z);
            sparkle->runAction(engine::Sequence::create(engine::DelayTime::create(DISMISS_PARTICLE_TIME),
                                                        engine::RemoveSelf::create()));
        }
    }
    if (auto* mentor = isMentor ? dynamic_cast<Mentor*>(this) : nullptr) {
        if (mentor->mentorType == Mentor::Orvenko2) {
            Totem::DestoryAllTotems(false);
        }
        if (hero && hero->talentMentorLeaveHeal != 0.f) {
            Hero::s_ptrHero->addCurrentHP(
                static_cast<int32_t>(hero->talentMentorLeaveHeal * static_cast<float>(hero->maxHp)));
        }
        if (dismissBomb) {
            mentor->dismissBomb();
        }
    }
    // The sweep takes it off its list (never during a walk); an unlisted unit just leaves its parent.
    removeNow = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(DISMISS_REMOVE_DELAY),
                                       engine::RemoveSelf::create()));
}

void HeroHelper::attackWithGroupInjury() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float origin = getPositionX() + halfWidth;
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const auto inReach =
        std::stable_partition(enemies.begin(), enemies.end(), [&](const UnitInterface* unit) {
            return isInSkillRange(unit, origin, attackRange);
        });
    // The hits walk a copy: deaths and what they bring wait for the walk's end.
    const std::vector<UnitInterface*> struck(enemies.begin(), inReach);
    if (!struck.empty()) {
        const BattleField::ListWalk walk(field);
        for (UnitInterface* unit : struck) {
            unit->beAttacked(this, attackPower, true, 0);
        }
        return;
    }
    Fort* fort = field->enemyFort.get();
    if (fort && fort->isEnemyFortInScreen() && fort->hp > 0) {
        fort->beAttacked(this, attackPower, true, 0);
    }
}
