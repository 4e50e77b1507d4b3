#include "game/bosses/Vessaran.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/VessaranWeapon.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The melee reach as a multiple of the skeleton scale.
constexpr float MELEE_REACH_FACTOR = 130.f;
// The power bar's fill inside its frame.
const engine::Vec2 POWER_BAR_FILL_POSITION(1, 5);

// Where a looping look (a child sprite of a weapon) stands: its turn in degrees, scales and position.
struct WeaponLook {
    float rotation;
    float scaleX;
    float scaleY;
    engine::Vec2 position;
};

// The two weapons the skill plants: how far left of the boss (a multiple of the skeleton scale), the
// glow and the chain.
struct WeaponRow {
    float offsetFactor;
    WeaponLook glow;
    WeaponLook chain;
};

const WeaponRow WEAPONS[] = {
    {900.f, {0.f, 0.9f, 0.9f, {28, 65}}, {-36.87f, 1.25f, 1.f, {0, 70}}},
    {520.f, {6.f, 1.15f, 1.15f, {32, 60}}, {-35.09f, 1.1f, 1.f, {0, 65}}},
};

constexpr int GLOW_FRAMES = 7;
constexpr float GLOW_FRAME_TIME = 0.086f;
constexpr int CHAIN_FRAMES = 4;
constexpr float CHAIN_FRAME_TIME = 0.15f;

// A child sprite of `weapon` looping the frames prefix + 1 .. count + ".png".
engine::Sprite* addLoopingLook(VessaranWeapon* weapon, const WeaponLook& look, int frames, const char* prefix,
                               float frameTime) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) {
        return nullptr;
    }
    sprite->runAction(Util::CreateAnimationAction(frames, prefix, frameTime, true));
    sprite->setRotation(look.rotation);
    sprite->setScaleX(look.scaleX);
    sprite->setScaleY(look.scaleY);
    sprite->setPosition(look.position);
    weapon->addChild(sprite);
    return sprite;
}

// Hides the unit's health bar, also against a show its last hit has queued.
void hideHealthBar(UnitInterface& unit) {
    if (unit.hpBarBg) {
        unit.hpBarBg->stopAllActions();
        unit.hpBarBg->setVisible(false);
    }
}

} // namespace

Vessaran::Vessaran() {
    setKindValues({ARMATURE_SCALE[VessaranType], 24000, 450, 120, 190.f, MELEE_REACH_FACTOR, 0.7f});
    skillCycle = {UnitStateAttack, UnitStateAttack, UnitStateAttack, BossStateSkill1};
}

bool Vessaran::init() {
    if (!Boss::init()) {
        return false;
    }
    initPowerBar();
    return true;
}

Vessaran* Vessaran::getVessarFromBattleField() {
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return nullptr;
    }
    for (UnitInterface* unit : field->enemyUnits) {
        if (auto* hunter = dynamic_cast<Vessaran*>(unit)) {
            return hunter;
        }
    }
    return nullptr;
}

// --- the power bar

void Vessaran::initPowerBar() {
    powerBarBg = Util::createFrameSprite("unit_life_bg.png");
    if (!powerBarBg) {
        return;
    }
    // The two bars share one place: the health bar hides while the power bar shows.
    powerBarBg->setPosition(hpBarBg ? hpBarBg->getPosition() : engine::Vec2(0.f, getUnitHeight()));
    addChild(powerBarBg);
    powerBar = engine::ui::LoadingBar::create("vessaran_power_image.png", engine::ui::TextureResType::PLIST);
    if (powerBar) {
        powerBar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        powerBar->setPosition(POWER_BAR_FILL_POSITION);
        powerBarBg->addChild(powerBar);
    }
    powerBarBg->setVisible(false);
}

void Vessaran::showPowerBar() {
    if (powerBarBg) {
        powerBarBg->setVisible(true);
    }
    setPowerBarPercent();
}

void Vessaran::hidePowerBar() {
    if (powerBarBg) {
        powerBarBg->setVisible(false);
    }
}

void Vessaran::setPowerBarPercent() {
    if (powerBar) {
        powerBar->setPercent(static_cast<float>(demonPower) * 100.f / static_cast<float>(FULL_DEMON_POWER));
    }
}

// --- hits

void Vessaran::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The demon has this boss's place: what strikes the leaving hunter changes nothing more, and it
    // keeps 1 hp, so that it neither dies nor counts beside the demon.
    if (isTransforming) {
        hp = std::max(1, hp - damage);
        return;
    }
    if (state == BossStateSkill1Loop) {
        damage = static_cast<int>(static_cast<float>(damage) * CHARGING_TIME_DEFENCE);
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
    if (state == BossStateSkill1Loop) {
        hideHealthBar(*this);
    }
    if (state == UnitStateDead) {
        VessaranWeapon::DestroyAllWeaponAfterTurned();
    }
}

// --- the frame and the attack order

void Vessaran::onUpdate(float dt) {
    if (state != UnitStateIdle && state != UnitStateRun) {
        return;
    }
    if (state == UnitStateIdle) {
        handleIdleState();
    } else {
        handleRunState(dt);
    }
    VessaranWeapon::DestroyAllWeaponAfterTurned();
    hidePowerBar();
}

bool Vessaran::handleAttackState() {
    const bool started =
        walkAttackOrder(scaledReach(MELEE_REACH_FACTOR), {{BossStateSkill1, SKILL_REACH}}, true);
    if (started && state == BossStateSkill1) {
        normalAttackCount = 0;
    }
    return started;
}

void Vessaran::skillAttack() {
    if (state != BossStateSkill1) {
        return;
    }
    skill();
    hideHealthBar(*this);
}

// --- the weapons

void Vessaran::skill() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const int32_t weaponHp = static_cast<int32_t>(static_cast<float>(maxHp) * WEAPON_HP_RATE);
    for (const WeaponRow& row : WEAPONS) {
        VessaranWeapon* weapon = VessaranWeapon::create(weaponHp);
        if (!weapon) {
            continue;
        }
        weapon->initHpBar();
        addLoopingLook(weapon, row.glow, GLOW_FRAMES, "vessaran_weapon_light", GLOW_FRAME_TIME);
        field->addChild(weapon, getLocalZOrder() - 1);
        weapon->setPosition(getPosition() - engine::Vec2(armatureScale * row.offsetFactor, 0.f));
        weapon->retain(); // the list holds its weapons until the playfield takes them away
        field->weaponProps.push_back(weapon);
        if (engine::Sprite* chain =
                addLoopingLook(weapon, row.chain, CHAIN_FRAMES, "vessaran_link", CHAIN_FRAME_TIME)) {
            chain->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        }
        weapon->setGlobalZOrder(static_cast<float>(getLocalZOrder() + 1));
    }
    showPowerBar();
}

void Vessaran::addBrokenWeapon() {
    if (brokenWeaponCount == 0) {
        brokenWeaponCount = 1;
        return;
    }
    attackReady = true;
    brokenWeaponCount = 0;
    setState(BossStateSkill1End, ARMATURE_STATE.at(BossStateSkill1End), false);
    hidePowerBar();
}

void Vessaran::chargeDemonPower(int points) {
    demonPower += points;
    setPowerBarPercent();
    if (demonPower < FULL_DEMON_POWER) {
        return;
    }
    demonPower = 0;
    VessaranWeapon::DestroyAllWeaponAfterTurned();
    attackReady = true;
    isTransforming = true;
    brokenWeaponCount = 0;
    setState(BossStateSkill2, ARMATURE_STATE.at(BossStateSkill2), false);
    turn2Demon();
    hidePowerBar();
}

void Vessaran::turn2Demon() {
    BattleField* field = BattleScene::runningField();
    // The demon copies the first demon hunter listed: this one, still in the enemy list.
    Boss* demon = field ? createBoss(VessaranDemonType, false) : nullptr;
    if (!demon) {
        return;
    }
    field->addChild(demon, getLocalZOrder());
    demon->setState(BossStateSkill2, ARMATURE_STATE.at(BossStateSkill2), false);
    demon->setPosition(getPosition());
    field->enlistUnit(demon);
}

void Vessaran::beforeFuryAttack() {
    if (isTransforming) {
        leaveFieldAfter(FURY_LEAVE_DELAY);
    }
}

void Vessaran::afterFuryAttack() {
    if (isTransforming) {
        leaveFieldAfter(FURY_LEAVE_DELAY);
    } else {
        Boss::afterFuryAttack();
    }
}
