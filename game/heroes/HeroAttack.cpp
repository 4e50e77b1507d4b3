// The hero's attacks: the choice between the normal and the worn suit's attack, the hit of an attack
// event with its add-ons and shakes, and the suits' area attacks.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

#include <functional>
#include <vector>

namespace {

// The suits with an attack of their own: the state the battle plays, the state a menu shows, and the
// attack event's name.
struct SuitAttack {
    Equipment::Serial suit;
    int32_t battleState;
    int32_t menuState;
    const char* attackName;
};
const SuitAttack SUIT_ATTACKS[] = {
    {Equipment::BrassKnight, Hero::HeroStateBrassKnight, Hero::HeroStateBrassKnight, "attackBrassKnight"},
    {Equipment::Panda, Hero::HeroStatePanda, Hero::HeroStatePanda2, "attackPanda"},
    {Equipment::StarColossus, Hero::HeroStateStarColossus, Hero::HeroStateStarColossus, "attackStarColossus"},
};

const SuitAttack* suitAttackOf(Equipment::Serial suit) {
    for (const SuitAttack& attack : SUIT_ATTACKS) {
        if (attack.suit == suit) {
            return &attack;
        }
    }
    return nullptr;
}

const SuitAttack* wornSuitAttack() {
    return suitAttackOf(Player::getInstance()->m_eHeroSuit);
}

// The dash's thrust and the combo's third blow hit harder.
constexpr float DASH_FACTOR = 1.2f;
constexpr float HEAVY_FACTOR = 1.5f;
const char* const HEAVY_ATTACK_NAME = "attack3";

// The panda's blow: harder, over the screen short of its last 300 px, and at the fort within two thirds
// of the visible width; the other suits reach the whole screen and 300 px.
const char* const PANDA_ATTACK_NAME = "attackPanda";
constexpr float PANDA_FACTOR = 1.5f;
constexpr int PANDA_SCREEN_MARGIN = -300;
constexpr float PANDA_FORT_REACH_OF_WIDTH = 2.f / 3.f;
constexpr int SUIT_FORT_REACH = 300;

// The shakes of a hit: (a, b, c, seconds) of BattleScene::shakeBattleField.
struct Shake {
    int a, b, c;
    float duration;
};
constexpr Shake LIGHT_SHAKE = {20, 0, 0, 0.025f};
constexpr Shake HEAVY_SHAKE = {30, 15, 0, 0.03f};
// Seconds a heavy hit's knock-back takes.
constexpr float KNOCK_BACK_TIME = 0.167f;

// The add-ons' chances (percent), times and shares.
constexpr int SUMMON_CUT_SPEND_CHANCE = 15;
constexpr int GROUP_INJURY_CHANCE = 10;
constexpr float ADD_ON_COOL_DOWN = 10.f; // seconds
constexpr float HIGH_HP_PERCENT = 90.f;

// A delay on `node`, then `then`.
void after(engine::Node* node, float seconds, const std::function<void()>& then) {
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(then)));
}

} // namespace

bool Hero::handleAttackState() {
    if (!attackReady || !findAttackTarget(-1, false)) {
        return false;
    }
    const SuitAttack* suit = wornSuitAttack();
    if (!suit) {
        setState(UnitStateAttack, "", true);
        return true;
    }
    setState(suit->battleState, ARMATURE_STATE[static_cast<size_t>(suit->battleState)], true);
    return true;
}

int Hero::getSuitAttackState() const {
    return suitAttackState(Player::getInstance()->m_eHeroSuit);
}

int Hero::suitAttackState(Equipment::Serial suit) {
    const SuitAttack* attack = suitAttackOf(suit);
    return attack ? attack->menuState : UnitStateAttack;
}

void Hero::attack(float factor) {
    if (isAutoControlled) {
        // The AI chooses again at the moment of the hit.
        if (findHelperAttackTarget()) {
            if (AttackTarget* victim = target.get()) {
                victim->beAttacked(this, attackPower, true, 0);
            }
        }
        return;
    }
    rollCriticalAttack();
    if (state == HeroStateDashRight) {
        UnitInterface::attack(DASH_FACTOR);
        return;
    }
    factor = currentAttackName == HEAVY_ATTACK_NAME ? HEAVY_FACTOR : 1.f;
    handleNormalAttackAddOn(factor);
    const SuitAttack* suit = wornSuitAttack();
    if (suit && currentAttackName == suit->attackName) {
        attackWithSuit();
    } else if (groupInjuryEnabled && Util::random(1, 100) <= GROUP_INJURY_CHANCE) {
        attackWithGroupInjury();
    } else {
        UnitInterface::attack(factor);
    }
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    const Shake& shake = isHeavyAttack ? HEAVY_SHAKE : LIGHT_SHAKE;
    scene->shakeBattleField(shake.a, shake.b, shake.c, shake.duration);
    // Only a living soldier is thrown back (a boss, a fort or a prop stands, and so does the messenger).
    auto* soldier = isHeavyAttack ? dynamic_cast<Soldier*>(target.get()) : nullptr;
    if (soldier && soldier->hp > 0 && soldier->soldierType != Soldier::Messenger) {
        soldier->enemyHitBack(Soldier::SOLDIER_FALLBACK_DISTANCE[soldier->soldierType], KNOCK_BACK_TIME);
    }
}

void Hero::attackWithSuit() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const bool panda = currentAttackName == PANDA_ATTACK_NAME;
    const int damage = panda ? static_cast<int>(static_cast<float>(attackPower) * PANDA_FACTOR) : attackPower;
    const int margin = panda ? PANDA_SCREEN_MARGIN : 0;
    std::vector<UnitInterface*> victims;
    for (UnitInterface* enemy : field->enemyUnits) {
        if (enemy->isUnitInScreenCanBeAttacked(this, margin)) {
            victims.push_back(enemy);
        }
    }
    {
        // The victims stay listed (and alive) while they are hit: deaths wait for the sweep.
        const BattleField::ListWalk walk(field);
        for (UnitInterface* victim : victims) {
            victim->beAttacked(this, damage, true, 0);
        }
    }
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    attackFort(panda ? static_cast<int>(visibleWidth * PANDA_FORT_REACH_OF_WIDTH) : SUIT_FORT_REACH, damage);
    if (panda && BattleScene::s_ptrBattleScene) {
        BattleScene::s_ptrBattleScene->shakeWorld();
    }
}

void Hero::handleNormalAttackAddOn(float& factor) {
    if (summonCoolDownCut && Util::random(1, 100) <= SUMMON_CUT_SPEND_CHANCE) {
        summonCoolDownCut = false;
        after(this, ADD_ON_COOL_DOWN, [this] { summonCoolDownCut = true; });
    }
    addCurrentHP(static_cast<int32_t>(static_cast<float>(attackPower) * talentLifeSteal));
    if (isCriticalAttack && !furyPointsCoolingDown && talentFuryPoints != 0) {
        if (DashBoard* hud = BattleScene::runningDashBoard()) {
            hud->addFuryKillPoint(talentFuryPoints);
        }
        furyPointsCoolingDown = true;
        after(this, ADD_ON_COOL_DOWN, [this] { furyPointsCoolingDown = false; });
    }
    if (maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) * 100.f >= HIGH_HP_PERCENT) {
        factor += talentHighHpDamage;
    }
}
