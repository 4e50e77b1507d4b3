// Damage, healing, stun and knock-back of units: the attacker computes a raw number, the receiver's
// beAttacked applies its own multipliers, shows the hit, and dies or is interrupted.
#include "engine/actions/Actions.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BovrakChieftain.h"
#include "game/bosses/Gorvash.h"
#include "game/bosses/Zorvuntar.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Luminar.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"

#include <algorithm>

namespace {

// States of the hero's normal and suit attacks, whose hits look by the attack's name.
constexpr int HERO_ATTACK_STATES[] = {2, 10, 11, 13};
// The wave spawner's hook-boss game mode.
constexpr int HOOK_BOSS_MODE = 6;
// Fury points the hero's melee hit on a shielded lich gives, though the shield takes the hit.
constexpr int SHIELDED_LICH_FURY_POINTS = 5;

// The hit-look of each of the hero's normal attacks, by the attack's name.
struct HeroHitLook {
    const char* attackName;
    bool variant;   // the victim plays its variant hit animation
    bool blood;     // a blood spray
    float rotation; // of the hit effect, degrees
};
const HeroHitLook HERO_HIT_LOOKS[] = {
    {"attack1", false, true, 35.f},
    {"attack2", true, false, -50.f},
    {"attack3", true, true, -10.f},
};

int truncatedProduct(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

const Hero* asHero(const UnitInterface* unit) {
    return unit && unit->isHero ? dynamic_cast<const Hero*>(unit) : nullptr;
}

bool isInHeroAttackState(const UnitInterface* hero) {
    return std::find(std::begin(HERO_ATTACK_STATES), std::end(HERO_ATTACK_STATES), hero->state) !=
           std::end(HERO_ATTACK_STATES);
}

} // namespace

// --- melee

void UnitInterface::attack(float multiplier) {
    const int damage = truncatedProduct(attackPower, multiplier);
    BattleField* field = BattleScene::runningField();
    AttackTarget* car = field ? field->prisonCar.get() : nullptr;
    if (car && target.get() == car) {
        car->beAttacked(this, damage, true, 0);
        return;
    }
    if (!findAttackTarget(attackRange, false)) {
        return;
    }
    AttackTarget* victim = target.get();
    if (!victim) {
        return;
    }
    const auto* lich = isHero ? dynamic_cast<const Zorvuntar*>(victim) : nullptr;
    DashBoard* hud = BattleScene::runningDashBoard();
    if (lich && lich->shielded && hud) {
        hud->addFuryKillPoint(SHIELDED_LICH_FURY_POINTS);
    }
    victim->beAttacked(this, damage, true, 0);
}

// --- a hit

void UnitInterface::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                               BeAttackedEffectType effect) {
    if (isInDeathState()) {
        hp = 0;
        return;
    }
    // A unit at 0 leaves the field without a death (polymorphed, a totem taken away): a hit must not
    // kill it and count a kill.
    if (hp <= 0) {
        return;
    }
    int taken = takenDamage(damage);
    hp -= taken;
    if (isAutoControlled) {
        shareLossWithAutoControlled(taken);
    }
    if (taken != 0) {
        lastAttacker = attacker;
        if (isEnemy) {
            taken = feedComboAndCritical(attacker, taken);
        }
        showHitLook(attacker, showEffect, effect);
        Hero* hero = Hero::s_ptrHero;
        const BattleField* field = BattleScene::runningField();
        const bool steered = field && field->controlledUnit.get();
        showDamageNumber(taken, hero && !steered && hero->isCriticalAttack);
        if (hero && !BattleScene::isControlledMentorStage()) {
            hero->isCriticalAttack = false; // a critical roll counts for one hit
        }
    }
    if (hp <= 0) {
        const bool flashKilled = hp == -999 && isOneKill;
        if (!flashKilled && attacker && attacker == Hero::s_ptrHero && BattleScene::s_ptrBattleScene) {
            BattleScene::s_ptrBattleScene->setForwardButtonEffect(false);
        }
        deadAfterAttacked();
        setHpBarStatus(); // hidden: the bar of a dead unit is never shown again
        return;
    }
    if (taken != 0) {
        setHpBarStatus();
    }
    if (interruptible && isInterruptedByHit()) {
        setAttackedState(taken);
    }
}

bool UnitInterface::isInDeathState() const {
    return state == UnitStateDead || (state == Soldier::SOLDIER_STATE_DEAD2 && isOneKill);
}

int UnitInterface::takenDamage(int damage) const {
    int taken = damage;
    if (luminarMark && isEnemy) {
        taken = truncatedProduct(taken, Luminar::DAMAGE_BUFF_RATE);
    }
    if (gorvashDebuff) {
        taken = truncatedProduct(taken, Gorvash::SKILL2_ATTACK_PLUS_RATE);
    }
    return truncatedProduct(taken, damageTakenFactor);
}

void UnitInterface::shareLossWithAutoControlled(int loss) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    for (UnitInterface* other : field->allyUnits) {
        if (other != this && other->isAutoControlled && other->hp > loss) {
            other->hp -= loss;
        }
    }
}

void UnitInterface::feedCombo(const UnitInterface* attacker) {
    if (!attacker) {
        return;
    }
    const BattleField* field = BattleScene::runningField();
    const bool steeredHit =
        BattleScene::isControlledMentorStage() && field && attacker == field->controlledUnit.get();
    if (attacker->isHero || steeredHit) {
        if (DashBoard* dashBoard = BattleScene::runningDashBoard()) {
            dashBoard->lastHitTime = static_cast<int32_t>(engine::Clock::now());
            dashBoard->showCombo();
        }
    }
}

int UnitInterface::feedComboAndCritical(const UnitInterface* attacker, int damage) {
    if (!attacker) {
        return damage;
    }
    feedCombo(attacker);
    const Hero* hero = asHero(attacker);
    if (!hero || hero->inFuryKill || !hero->isCriticalAttack) {
        return damage;
    }
    hp += damage;
    const int critical = truncatedProduct(damage, hero->criticalHit);
    hp -= critical;
    return critical;
}

void UnitInterface::showHitLook(const UnitInterface* attacker, bool showEffect, BeAttackedEffectType effect) {
    const Hero* hero = asHero(attacker);
    if (!showEffect) {
        if (hero) {
            variantAnimation = hero->skillHitVariant;
        }
        return;
    }
    if (!hero) {
        showAttackedEffect(effect, 0);
        return;
    }
    if (isInHeroAttackState(hero)) {
        for (const HeroHitLook& look : HERO_HIT_LOOKS) {
            if (hero->currentAttackName == look.attackName) {
                if (look.variant) {
                    variantAnimation = true;
                }
                if (look.blood) {
                    showAttackedBlood();
                }
                showAttackedEffect(effect, look.rotation);
                return;
            }
        }
    }
    variantAnimation = hero->skillHitVariant;
    showAttackedEffect(effect, 0);
}

bool UnitInterface::isInterruptedByHit() const {
    if (isOneKill) {
        return !isAssasinationTarget();
    }
    if (isHero || isMentor || isAutoControlled) {
        return state == UnitStateIdle;
    }
    if (isBoss) {
        return state == UnitStateIdle || state == UnitStateRun || state == UnitStateAttacked;
    }
    return false;
}

// --- area hit

void UnitInterface::commonSkillAttack(int damage, int range, bool stun, float stunTime) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // By side, not by facing: a player-side caster facing left must not hit its own side.
    std::vector<UnitInterface*>& opponents = isEnemy ? field->allyUnits : field->enemyUnits;
    const float origin = getPositionX() + static_cast<float>(facing) * halfWidth;
    const auto inRange =
        std::stable_partition(opponents.begin(), opponents.end(),
                              [&](const UnitInterface* unit) { return isInSkillRange(unit, origin, range); });
    // A hit may summon, convert or spawn: the walk follows a snapshot and additions queue until it ends.
    const std::vector<UnitInterface*> struck(opponents.begin(), inRange);
    {
        BattleField::ListWalk walk(field);
        for (UnitInterface* unit : struck) {
            if (damage == SHARE_DAMAGE) {
                unit->beAttacked(this, truncatedProduct(unit->maxHp, Zorvuntar::SKILL_DAMAGE_PERCENT), true,
                                 0);
            } else {
                unit->beAttacked(this, damage, true, getAttackerEffect());
            }
            if (stun && unit->canUnitBeInterrupted()) {
                unit->setUnitStun(stunTime);
            }
        }
    }
    attackFort(range, damage);
    if (BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->shakeWorld();
    }
}

// --- healing

void UnitInterface::healHp(const std::vector<UnitInterface*>& units, float amount) {
    const std::vector<UnitInterface*> healed = units; // the caller's list may be a field list
    for (UnitInterface* unit : healed) {
        // A unit at 0 without a death (a totem taken away, a polymorphed soldier) is on its way out.
        if (unit->state == UnitStateDead || unit->state == 5 || unit->hp <= 0) {
            continue;
        }
        unit->healAnimation();
        if (unit->hp == unit->maxHp) {
            continue;
        }
        unit->hp = std::min(unit->maxHp, static_cast<int32_t>(static_cast<float>(unit->hp) + amount));
        unit->setHpBarPercent();
        if (unit->isHero) {
            unit->setDashBoardHpBar();
        } else if (auto* boss = unit->isBoss ? dynamic_cast<Boss*>(unit) : nullptr) {
            boss->setUIDashBoardHPBar();
        }
    }
}

// --- stun and knock-back

void UnitInterface::setUnitStun(float seconds) {
    if (isHero) {
        setState(HERO_STUN_STATE, "xuanyun", true);
    } else {
        setState(UnitStateIdle, STATE_ANIMATION, true);
    }
    isStunned = true;
    engine::WeakRef<engine::Node> mark;
    if (engine::Sprite* sprite = engine::Sprite::create()) {
        sprite->setPosition(0, getUnitHeight() + 10);
        sprite->setScale(0.8f);
        addChild(sprite);
        sprite->runAction(Util::CreateAnimationAction(8, "stun_effect", 0.075f, true));
        mark = sprite;
    }
    runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this, mark] {
                                     isStunned = false;
                                     if (engine::Node* sprite = mark.get()) {
                                         sprite->removeFromParent();
                                     }
                                     if (isHero) {
                                         setState(UnitStateIdle, STATE_ANIMATION, true);
                                     }
                                 })));
}

void UnitInterface::enemyHitBack(int distance, float seconds) {
    if (state == UnitStateDead || isAssasinationTarget() ||
        (isBoss && EnemyCreateManager::getInstance()->gameMode == HOOK_BOSS_MODE)) {
        return;
    }
    runAction(engine::MoveBy::create(seconds, engine::Vec2(static_cast<float>(-distance * facing), 0)));
}

// --- checks other classes make

bool UnitInterface::reviveBovrakChieftain(Boss*) {
    auto* chieftain = dynamic_cast<BovrakChieftain*>(this);
    if (!chieftain || chieftain->revived) {
        return false;
    }
    chieftain->reviveBoss();
    chieftain->revived = true;
    return true;
}

bool UnitInterface::isLuminarBlindEffect() {
    return luminarBlind && Util::random(1, 100) <= Luminar::BLIND_BUFF_RATE;
}
