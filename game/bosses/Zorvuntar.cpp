#include "game/bosses/Zorvuntar.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/services/Util.h"

namespace {

// Its shot: the picture, the flight's extra distance and time, its scale, the start beside its staff,
// the kind.
constexpr const char* SHOT_PICTURE = "wuyao_faqiu.png";
constexpr int32_t SHOT_EXTRA_DISTANCE = 180;
constexpr float SHOT_FLIGHT_TIME = 0.55f;
constexpr float SHOT_SCALE = 1.1f;
constexpr int32_t SHOT_OFFSET_X = -80;
constexpr int32_t SHOT_OFFSET_Y = 100;
constexpr int32_t SHOT_TYPE = 4;

// The shield: grows from nothing in 0.3 s, then pulses (smaller and fainter, back, a pause).
constexpr const char* SHIELD_FRAME = "wuyao_dun.png";
constexpr float SHIELD_Y = 127.f;
constexpr float SHIELD_STEP_TIME = 0.3f;
constexpr float SHIELD_PULSE_SCALE = 0.92f;
constexpr uint8_t SHIELD_PULSE_OPACITY = 200;

// The power bar's fill inside its frame.
const engine::Vec2 POWER_BAR_FILL_POSITION(1, 5);

} // namespace

Zorvuntar::Zorvuntar() {
    setKindValues({ARMATURE_SCALE[ZorvuntarType], 70000, 950, 50, 140.f, 0.f, 1.f});
    attackRange = SHOT_REACH;
    projectileInfo = {SHOT_PICTURE,  SHOT_EXTRA_DISTANCE, SHOT_FLIGHT_TIME, SHOT_SCALE,
                      SHOT_OFFSET_X, SHOT_OFFSET_Y,       SHOT_TYPE,        {}};
    skillCycle = {UnitStateAttack, UnitStateAttack, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill2};
}

bool Zorvuntar::init() {
    if (!Boss::init()) {
        return false;
    }
    initPowerBar();
    return true;
}

// --- the power bar

void Zorvuntar::initPowerBar() {
    powerBarBg = Util::createFrameSprite("unit_life_bg.png");
    if (!powerBarBg) {
        return;
    }
    const engine::Vec2 healthBar = hpBarBg ? hpBarBg->getPosition() : engine::Vec2(0.f, getUnitHeight());
    powerBarBg->setPosition(healthBar - engine::Vec2(0.f, powerBarBg->getContentSize().height));
    addChild(powerBarBg);
    powerBar = engine::ui::LoadingBar::create("vessaran_power_image.png", engine::ui::TextureResType::PLIST);
    if (powerBar) {
        powerBar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        powerBar->setPosition(POWER_BAR_FILL_POSITION);
        powerBarBg->addChild(powerBar);
    }
    setPowerBarPercent();
    powerBarBg->setVisible(false);
}

void Zorvuntar::showPowerBar() {
    if (powerBarBg) {
        powerBarBg->setVisible(true);
    }
    setPowerBarPercent();
}

void Zorvuntar::hidePowerBar() {
    if (powerBarBg) {
        powerBarBg->setVisible(false);
    }
}

void Zorvuntar::setPowerBarPercent() {
    if (powerBar) {
        powerBar->setPercent(static_cast<float>(powerPoints) * 100.f / static_cast<float>(FULL_POWER));
    }
}

// --- hits

void Zorvuntar::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                           BeAttackedEffectType effect) {
    if (shielded) {
        return;
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
    if (hp <= 0 || state == UnitStateDead) {
        hidePowerBar();
    }
}

void Zorvuntar::beAttackByFuryKill(int32_t slices) {
    powerPoints -= POWER_PER_FURY_SLICE * slices;
    if (powerPoints > 0) {
        return; // a standing shield stays up, weaker
    }
    powerPoints = 0;
    shielded = false;
    removeIceShield();
    showPowerBar();
}

// --- the frame and the attack order

void Zorvuntar::onUpdate(float dt) {
    if (powerPoints >= FULL_POWER && !shielded && state != UnitStateDead && findAttackTarget(-1, false)) {
        raiseShield();
        return;
    }
    if (powerPoints < FULL_POWER && !shielded) {
        recharge(dt);
    }
    Boss::onUpdate(dt);
}

void Zorvuntar::raiseShield() {
    // The flag comes with the state; the picture comes with the skill's event.
    setState(BossStateSkill1, ARMATURE_STATE.at(BossStateSkill1), false);
    shielded = true;
    hidePowerBar();
}

void Zorvuntar::recharge(float dt) {
    rechargeTimer += dt;
    if (rechargeTimer >= MP_RECOVER_RATE) {
        ++powerPoints;
        rechargeTimer = 0.f;
    }
    setPowerBarPercent();
}

bool Zorvuntar::handleAttackState() {
    return walkAttackOrder(SHOT_REACH, {{BossStateSkill2, FROST_BLAST_REACH}}, true);
}

void Zorvuntar::attack(float) {
    remoteAttack();
}

// --- skills

void Zorvuntar::skill() {
    // A fury kill may have broken the shield before its picture came: then there is nothing to show.
    if (!shielded) {
        return;
    }
    removeIceShield(); // a second event never leaves the first picture behind
    engine::Sprite* shield = Util::createFrameSprite(SHIELD_FRAME);
    if (!shield) {
        return;
    }
    shield->setScale(0.f);
    shield->setPosition(0.f, SHIELD_Y);
    addChild(shield);
    iceShield = shield;
    engine::Sprite* pulsing = shield; // the actions end with the shield
    shield->runAction(engine::Sequence::create(
        engine::ScaleTo::create(SHIELD_STEP_TIME, 1.f), engine::CallFunc::create([pulsing] {
            pulsing->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleTo::create(SHIELD_STEP_TIME, SHIELD_PULSE_SCALE),
                                      engine::FadeTo::create(SHIELD_STEP_TIME, SHIELD_PULSE_OPACITY)),
                engine::Spawn::create(engine::ScaleTo::create(SHIELD_STEP_TIME, 1.f),
                                      engine::FadeTo::create(SHIELD_STEP_TIME, 255)),
                engine::DelayTime::create(SHIELD_STEP_TIME))));
        })));
}

void Zorvuntar::removeIceShield() {
    if (engine::Sprite* shield = iceShield.get()) {
        shield->stopAllActions();
        shield->removeFromParent();
    }
    iceShield.reset();
}

void Zorvuntar::skill2() {
    commonSkillAttack(SHARE_DAMAGE, FROST_BLAST_REACH, false, 0.f);
}
