#include "game/bosses/Xalthuun.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"

#include <cmath>

namespace {

// The shields' looping frames, their floors' picture, and where they stand on the playfield.
constexpr int SHIELD_FRAMES = 6;
constexpr const char* SHIELD_PREFIX = "shieldXalthuun";
constexpr float SHIELD_FRAME_TIME = 0.083f;
constexpr const char* SHIELD_BOTTOM_FRAME = "shieldbottom.png";
constexpr int SHIELD_Z_ORDER = 9999;
constexpr int SHIELD_BOTTOM_Z_ORDER = 9997;
// The shields' steps of 100 px: the left one 3 to 5 steps, the right one 2 to 5, beyond twice the half
// width; both 35 px below the boss, the floors 10 px above that.
constexpr float SHIELD_STEP = 100.f;
constexpr int LEFT_SHIELD_STEPS_MIN = 3;
constexpr int RIGHT_SHIELD_STEPS_MIN = 2;
constexpr int SHIELD_STEPS_MAX = 5;
constexpr float SHIELD_DROP = 35.f;
constexpr float SHIELD_BOTTOM_RISE = 10.f;

// A storm's lightning: from the boss's hand, three looping frames, as long as the distance over 980
// px, tilted by up to 5 degrees, gone after 0.5 s.
constexpr int LIGHTNING_FRAMES = 3;
constexpr const char* LIGHTNING_PREFIX = "shaltuna_shandian_0";
constexpr float LIGHTNING_FRAME_TIME = 0.05f;
const engine::Vec2 LIGHTNING_FROM_BOSS(-40.f, 80.f);
constexpr float LIGHTNING_LENGTH = 980.f;
constexpr int LIGHTNING_TILT_MAX = 5;
constexpr float LIGHTNING_TIME = 0.5f;
constexpr int LIGHTNING_Z_ORDER = 9999;

engine::Sprite* addToField(BattleField& field, engine::Sprite* sprite, int zOrder) {
    if (sprite) {
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        field.addChild(sprite, zOrder);
    }
    return sprite;
}

} // namespace

Xalthuun::Xalthuun() {
    setKindValues({ARMATURE_SCALE[VessaranType], 60000, 1000, 70, 190.f, MELEE_REACH_FACTOR, 0.8f});
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill2};
    hookCycle = {UnitStateAttack, BossStateSkill1, UnitStateAttack, BossStateSkill2};
}

void Xalthuun::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    Boss::beAttacked(attacker, damage, showEffect, effect);
    if (state == UnitStateDead) {
        setVisible4Shield(false);
    }
}

void Xalthuun::onUpdate(float dt) {
    Boss::onUpdate(dt);
    if (!shieldsCreated) {
        createShield();
        shieldsCreated = true;
    }
    if (state != BossStateSkill1) {
        setVisible4Shield(false);
    }
}

bool Xalthuun::handleAttackState() {
    return walkAttackOrder(scaledReach(MELEE_REACH_FACTOR),
                           {{BossStateSkill1, SKILL_REACH}, {BossStateSkill2, SKILL_REACH}}, true);
}

int Xalthuun::getAttackIndex() {
    return hookAttackOf(hookCycle, scaledReach(MELEE_REACH_FACTOR),
                        {{BossStateSkill1, SKILL_REACH}, {BossStateSkill2, SKILL_REACH}});
}

// --- shields

void Xalthuun::createShield() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    for (engine::WeakRef<engine::Sprite>* shield : {&leftShield, &rightShield}) {
        engine::Sprite* sprite = addToField(*field, engine::Sprite::create(), SHIELD_Z_ORDER);
        if (sprite) {
            sprite->setScale(SHIELD_SCALE);
            sprite->runAction(
                Util::CreateAnimationAction(SHIELD_FRAMES, SHIELD_PREFIX, SHIELD_FRAME_TIME, true));
        }
        *shield = sprite;
    }
    for (engine::WeakRef<engine::Sprite>* floor : {&leftShieldBottom, &rightShieldBottom}) {
        engine::Sprite* sprite =
            addToField(*field, Util::createFrameSprite(SHIELD_BOTTOM_FRAME), SHIELD_BOTTOM_Z_ORDER);
        if (sprite) {
            sprite->setScale(SHIELD_BOTTOM_SCALE);
        }
        *floor = sprite;
    }
    if (allShieldsExist()) {
        placeShields();
    }
    setVisible4Shield(false);
}

bool Xalthuun::allShieldsExist() const {
    return leftShield && rightShield && leftShieldBottom && rightShieldBottom;
}

void Xalthuun::placeShields() {
    const float reach = 2.f * halfWidth;
    const float leftX =
        getPositionX() - reach -
        SHIELD_STEP * static_cast<float>(Util::random(LEFT_SHIELD_STEPS_MIN, SHIELD_STEPS_MAX));
    const float rightX =
        getPositionX() + reach +
        SHIELD_STEP * static_cast<float>(Util::random(RIGHT_SHIELD_STEPS_MIN, SHIELD_STEPS_MAX));
    const float groundY = getPositionY() - SHIELD_DROP;
    leftShield->setPosition(engine::Vec2(leftX, groundY));
    rightShield->setPosition(engine::Vec2(rightX, groundY));
    leftShieldBottom->setPosition(engine::Vec2(leftX, groundY + SHIELD_BOTTOM_RISE));
    rightShieldBottom->setPosition(engine::Vec2(rightX, groundY + SHIELD_BOTTOM_RISE));
}

void Xalthuun::setVisible4Shield(bool show) {
    if (!allShieldsExist()) {
        return;
    }
    if (show) {
        placeShields();
    }
    for (engine::Sprite* sprite :
         {leftShield.get(), rightShield.get(), leftShieldBottom.get(), rightShieldBottom.get()}) {
        sprite->setVisible(show);
    }
}

bool Xalthuun::isEnemyInShield(const UnitInterface* unit) const {
    if (!unit) {
        return false;
    }
    for (const engine::Sprite* shield : {leftShield.get(), rightShield.get()}) {
        if (shield && std::fabs(unit->getPositionX() - shield->getPositionX()) < SHIELD_HALF_WIDTH) {
            return true;
        }
    }
    return false;
}

// --- skills

void Xalthuun::skill() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // By side, as the area hit chooses: a captured boss storms the enemies, not its new allies. A hit may
    // kill, convert or spawn: the walk follows a snapshot and additions queue until it ends.
    const std::vector<UnitInterface*> struck = isEnemy ? field->allyUnits : field->enemyUnits;
    BattleField::ListWalk walk(field);
    for (size_t count = 0; count < struck.size(); ++count) {
        UnitInterface* unit = struck[count];
        strikeWithLightning(*field, unit, count);
        unit->beAttacked(this, isEnemyInShield(unit) ? STORM_SHIELDED_DAMAGE : STORM_DAMAGE, true, 0);
    }
}

void Xalthuun::strikeWithLightning(BattleField& field, UnitInterface* unit, size_t count) {
    engine::Sprite* lightning = engine::Sprite::create();
    if (!lightning) {
        return;
    }
    lightning->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    field.addChild(lightning, LIGHTNING_Z_ORDER);
    lightning->setPosition(getPosition() + LIGHTNING_FROM_BOSS);
    lightning->runAction(
        Util::CreateAnimationAction(LIGHTNING_FRAMES, LIGHTNING_PREFIX, LIGHTNING_FRAME_TIME, true));
    const float gap = getPositionX() - unit->getPositionX();
    lightning->setScaleX(std::fabs(gap) / LIGHTNING_LENGTH);
    const float drawn = static_cast<float>(Util::random(0, LIGHTNING_TILT_MAX));
    const float tilt = count % 2 == 1 ? -drawn : drawn;
    lightning->setRotation(tilt);
    // A unit to the right: the bolt turns to face it, keeping its tilt (the plane rotation sets both
    // skews, so the turn comes after it).
    if (gap < 0) {
        lightning->setRotationSkewY(180.f + tilt);
    }
    lightning->runAction(
        engine::Sequence::create(engine::DelayTime::create(LIGHTNING_TIME), engine::RemoveSelf::create()));
}

void Xalthuun::skill2() {
    commonSkillAttack(BLAST_DAMAGE, SKILL_REACH, false, 0.f);
}
