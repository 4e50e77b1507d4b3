/*
 * Runs a ranged boss whose first skill takes over its frame. skill sets pullPhase and raises the
 * walls; from then on onUpdate calls pullStep in place of the base frame, until the timer, death,
 * the fury kill or leaving the field calls endPull. The walls are weak references to playfield
 * children, and each pulled unit carries its own burn countdown in fireWallTime. The egg skill is
 * independent of all this and only hands a new egg to the playfield.
 */
#include "game/bosses/Pyrelle.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/PyrelleEgg.h"
#include "game/services/Util.h"

#include <algorithm>
#include <vector>

namespace {

// Its shot: the picture, the flight's extra distance and time, the scale, the start by its beak, the kind.
constexpr const char* SHOT_PICTURE = "pyrellia_faqiu.png";
constexpr int32_t SHOT_EXTRA_DISTANCE = 150;
constexpr float SHOT_FLIGHT_TIME = 0.5f;
constexpr float SHOT_SCALE = 1.4f;
constexpr int32_t SHOT_OFFSET_X = -75;
constexpr int32_t SHOT_OFFSET_Y = 250;
constexpr int32_t SHOT_TYPE = 14;

// The walls: ten looping frames at twice the size, their feet 110 px below the bird, 800 and 90 px ahead.
constexpr const char* WALL_PREFIX = "pyrellia_huozhu_";
constexpr int WALL_FRAMES = 10;
constexpr float WALL_FRAME_TIME = 0.083f;
constexpr float WALL_SCALE = 2.f;
constexpr int WALL_Z_ORDER = 9997;
const engine::Vec2 FAR_WALL_FROM_BIRD(-800.f, -110.f);
const engine::Vec2 NEAR_WALL_FROM_BIRD(-90.f, -110.f);

// The egg: 200 px to the left and 20 up, its glow 60 px below it.
const engine::Vec2 EGG_FROM_BIRD(-200.f, 20.f);
constexpr int EGG_Z_ORDER = 9997;
constexpr const char* EGG_GLOW_PREFIX = "egg_effect";
constexpr int EGG_GLOW_FRAMES = 14;
constexpr float EGG_GLOW_FRAME_TIME = 0.083f;
constexpr float EGG_GLOW_SCALE = 2.f;
const engine::Vec2 EGG_GLOW_POSITION(0.f, -60.f);

// The field's left margin, which pulled units and the far wall never pass.
constexpr float FIELD_LEFT = 150.f;

engine::Sprite* makeWall(BattleField& field, const engine::Vec2& position) {
    engine::Sprite* wall = engine::Sprite::create();
    if (!wall) {
        return nullptr;
    }
    // With the anchor at the bottom centre, `position` is the wall's foot and the scale makes it
    // grow upward.
    wall->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    wall->setScale(WALL_SCALE);
    wall->runAction(Util::CreateAnimationAction(WALL_FRAMES, WALL_PREFIX, WALL_FRAME_TIME, true));
    field.addChild(wall, WALL_Z_ORDER);
    wall->setPosition(position);
    return wall;
}

void setCameraFollow(bool follow) {
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->cameraFollowOverride = follow;
    }
}

} // namespace

Pyrelle::Pyrelle() {
    setKindValues({ARMATURE_SCALE[PyrelleType], 70000, 1800, 50, 230.f, 0.f, 1.f});
    attackRange = REACH;
    projectileInfo = {SHOT_PICTURE,    SHOT_EXTRA_DISTANCE, SHOT_FLIGHT_TIME, SHOT_SCALE, SHOT_OFFSET_X,
                      SHOT_OFFSET_Y,   SHOT_TYPE,           {}};
    skillCycle = {BossStateSkill1, UnitStateAttack, UnitStateAttack, BossStateSkill2, BossStateSkill1,
                  UnitStateAttack, UnitStateAttack, UnitStateAttack, BossStateSkill2};
}

void Pyrelle::onExit() {
    // Only a bird in mid-pull touches the camera flag here, so one that leaves without pulling
    // does not change it.
    if (pullPhase) {
        endPull();
    }
    removeFireWall();
    Boss::onExit();
}

void Pyrelle::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    Boss::beAttacked(attacker, damage, showEffect, effect);
    if (state == UnitStateDead) {
        // A dead bird is swept and never steps again: its pull ends here.
        endPull();
        removeFireWall();
    }
}

void Pyrelle::onUpdate(float dt) {
    // The base frame is skipped for the whole pull, so the bird starts no attack or walk from
    // there meanwhile.
    if (pullPhase) {
        pullStep(dt);
        return;
    }
    Boss::onUpdate(dt);
    // This also clears the walls after a pull that ran its time: pullStep leaves them standing and
    // the next base frame takes them away.
    removeFireWall();
}

bool Pyrelle::handleAttackState() {
    return walkCooledSkillOrder(REACH, REACH);
}

void Pyrelle::attack(float) {
    remoteAttack();
}

// --- the pull

void Pyrelle::skill() {
    // The timer needs no reset here, because endPull puts it back to zero.
    pullPhase = true;
    setCameraFollow(true);
    createFireWall();
}

void Pyrelle::pullStep(float dt) {
    pullTimer += dt;
    if (pullTimer > TORNADO_LAST_TIME) {
        // The phase must be cleared before the end state is entered, or the next frame would step
        // the pull again instead of the base.
        endPull();
        setState(BossStateSkill1End, ARMATURE_STATE.at(BossStateSkill1End), false);
        return;
    }
    BattleField* field = BattleScene::runningField();
    // The timer has already advanced, so the pull still runs out without a field.
    if (!field) {
        return;
    }
    // A burn may kill or summon: the walk follows a snapshot and additions queue until it ends.
    const std::vector<UnitInterface*> pulled = field->allyUnits;
    BattleField::ListWalk walk(field);
    for (UnitInterface* unit : pulled) {
        if (unit->isTotem) {
            continue;
        }
        // A frame of 0.05 s moves a unit 9 px: from 400 to 391, but from 155 only to 150.
        unit->setPositionX(std::max(FIELD_LEFT, unit->getPositionX() - PULL_SPEED * dt));
        // The countdown runs outside the walls' reach too, so a unit whose time is up is tested in
        // each frame and burns as soon as it comes near.
        unit->fireWallTime -= dt;
        if (unit->fireWallTime <= 0.f) {
            checkFireWallDamage(unit);
        }
    }
}

void Pyrelle::endPull() {
    pullPhase = false;
    pullTimer = 0.f;
    setCameraFollow(false);
}

void Pyrelle::beforeFuryAttack() {
    endPull();
    removeFireWall();
}

// --- the walls

void Pyrelle::createFireWall() {
    // Old walls go first, since overwriting the weak references would leave them on the playfield
    // with nothing to remove them.
    removeFireWall();
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    engine::Vec2 farPosition = getPosition() + FAR_WALL_FROM_BIRD;
    // 800 px ahead can lie beyond the margin: a bird at x 900 would put the far wall at 100. The
    // near wall is placed without this correction.
    getAppropriatePosition(farPosition);
    farWall = makeWall(*field, farPosition);
    nearWall = makeWall(*field, getPosition() + NEAR_WALL_FROM_BIRD);
}

void Pyrelle::removeFireWall() {
    for (engine::WeakRef<engine::Sprite>* wall : {&farWall, &nearWall}) {
        // A wall the playfield has already dropped yields null here; the reference is cleared
        // either way.
        if (engine::Sprite* sprite = wall->get()) {
            sprite->removeFromParent();
        }
        wall->reset();
    }
}

void Pyrelle::checkFireWallDamage(UnitInterface* unit) {
    const engine::Sprite* far = farWall.get();
    const engine::Sprite* near = nearWall.get();
    if (!unit || !far || !near) {
        return;
    }
    // The zone is the half width plus 50. A unit at x 500 with half width 40 burns when a wall's x
    // lies from 410 to 590, both ends included; height plays no part.
    const float zone = unit->halfWidth - FIRE_WALL_ZONE_CUT + FIRE_WALL_ZONE;
    const float x = unit->getPositionX();
    const auto inZone = [x, zone](const engine::Sprite* wall) {
        return x - zone <= wall->getPositionX() && wall->getPositionX() <= x + zone;
    };
    if (inZone(far) || inZone(near)) {
        unit->beAttacked(this, FIRE_WALL_DAMAGE, true, 0);
        // Set only on a burn, and one countdown serves both walls, so standing near both costs 300
        // per half second, not 600.
        unit->fireWallTime = FIRE_WALL_DAMAGE_TWEEN_TIME;
    }
}

// --- the egg

void Pyrelle::skill2() {
    layEgg();
}

PyrelleEgg* Pyrelle::layEgg() {
    BattleField* field = BattleScene::runningField();
    PyrelleEgg* egg = field ? PyrelleEgg::create() : nullptr;
    if (!egg) {
        return nullptr;
    }
    field->addChild(egg, EGG_Z_ORDER);
    egg->setPosition(getPosition() + EGG_FROM_BIRD);
    field->enlistProp(field->eggProps, egg);
    // The glow is optional: without it the egg is already listed and is still returned. As the
    // egg's child it moves and disappears with it.
    if (engine::Sprite* glow = engine::Sprite::create()) {
        glow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        glow->setPosition(EGG_GLOW_POSITION);
        glow->setScale(EGG_GLOW_SCALE);
        glow->runAction(
            Util::CreateAnimationAction(EGG_GLOW_FRAMES, EGG_GLOW_PREFIX, EGG_GLOW_FRAME_TIME, true));
        egg->addChild(glow);
    }
    return egg;
}
