/*
 * Drives a ranged boss that holds a damaging beam on the hero and can call up an infernal.
 * onUpdate picks a handler by state and, outside the hold, clears the beam and the glowing hand.
 * skill decides whether a link starts and showLink draws it; from then on handleMorzeckSkill1Hold
 * stretches the beam each frame, deals damage on a timer and calls breakLink once the hero is gone
 * or too far away. The beam and the hand are only pictures on the field: the damage depends on the
 * distance, not on them.
 */
#include "game/bosses/Morzekh.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

#include <algorithm>
#include <cmath>

namespace {

// Its ball: the picture, the flight's extra distance and time, the start beside its hand, the kind.
constexpr const char* BALL_PICTURE = "morzekh_ball.png";
constexpr int32_t BALL_EXTRA_DISTANCE = 180;
constexpr float BALL_FLIGHT_TIME = 0.32f;
constexpr int32_t BALL_OFFSET_X = 20;
constexpr int32_t BALL_OFFSET_Y = 115;
constexpr int32_t BALL_TYPE = 5;

// The beam: four looping frames, anchored at its right end on the warlock's hand.
constexpr int LINK_FRAMES = 4;
constexpr const char* LINK_PREFIX = "morzeck_link";
constexpr float LINK_FRAME_TIME = 0.15f;
const engine::Vec2 LINK_FROM_WARLOCK(-75.f, 90.f);
// The glowing hand, fading to 102 and back in 0.8 s each way.
constexpr const char* HAND_FRAME = "morzeck_hand_effect.png";
const engine::Vec2 HAND_FROM_WARLOCK(-105.f, 100.f);
constexpr float HAND_FADE_TIME = 0.8f;
constexpr uint8_t HAND_FADED_OPACITY = 102;
constexpr int LINK_Z_ORDER = 9999;

// The beam in the hold, by the distance d to the hero: as long as d / 338, as opaque as
// d x -0.455 + 410 (at most 255), as thick as (d x -0.071 + 80) / 56 (at most 1).
constexpr float LINK_PICTURE_LENGTH = 338.f;
constexpr double LINK_OPACITY_SLOPE = -0.455;
constexpr double LINK_OPACITY_BASE = 410.0;
constexpr float LINK_THICKNESS_SLOPE = -0.071f;
constexpr float LINK_THICKNESS_BASE = 80.f;
constexpr float LINK_FULL_THICKNESS = 56.f;

// The infernal: 500 px to the left, 40 px up and up to 16 px either way, rising with "fuhuo".
constexpr float INFERNAL_OFFSET_X = -500.f;
constexpr float INFERNAL_OFFSET_Y = 40.f;
constexpr int INFERNAL_HEIGHT_STEP = 8;
constexpr int INFERNAL_HEIGHT_STEPS = 2;

} // namespace

// The rows must rise by distance, because the last one reached decides. At 450 px the rows from 0
// to 400 all hold and the factor is 1; under 100 px it is 3, so the link hurts more the closer the
// hero stands.
const std::vector<Morzekh::LinkDamageRow> Morzekh::LINK_DAMAGE_FACTORS = {
    {0.f, 3.f}, {100.f, 2.5f}, {200.f, 1.5f}, {400.f, 1.f}, {600.f, 0.8f}, {700.f, 0.5f},
};

Morzekh::Morzekh() {
    setKindValues({ARMATURE_SCALE[MorzekhType], 48000, 880, 70, 180.f, 0.f, 0.5f});
    attackRange = REACH;
    projectileInfo = {BALL_PICTURE,  BALL_EXTRA_DISTANCE, BALL_FLIGHT_TIME, 1.f,
                      BALL_OFFSET_X, BALL_OFFSET_Y,       BALL_TYPE,        {}};
    // The link comes third and last and the summon fifth; after the closing link the order starts
    // over with two normal attacks.
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1, UnitStateAttack, BossStateSkill2,
                  UnitStateAttack, UnitStateAttack, UnitStateAttack, BossStateSkill1};
}

void Morzekh::onExit() {
    removeLinkAndHandEffect();
    Boss::onExit();
}

// A killing blow clears the beam at once instead of leaving it to a later onUpdate.
void Morzekh::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    Boss::beAttacked(attacker, damage, showEffect, effect);
    if (hp <= 0) {
        removeLinkAndHandEffect();
    }
}

void Morzekh::onUpdate(float dt) {
    if (state == UnitStateRun) {
        handleRunState(dt);
    } else if (state == BossStateSkill1Loop) {
        handleMorzeckSkill1Hold(dt);
    } else if (state == UnitStateIdle) {
        handleIdleState();
    }
    // state is read again here because the handlers above may have changed it, as breakLink does.
    // Any way out of the hold therefore takes the beam off in the same or the next frame.
    if (state != BossStateSkill1Loop) {
        removeLinkAndHandEffect();
    }
}

bool Morzekh::handleAttackState() {
    attackRange = REACH;
    // A fort cannot be linked or summoned against: a ready skill aimed at one is a normal attack, and
    // the skill waits.
    if (!skillCycle.empty() && attackReady) {
        // The position is brought back into range before it is used as an index. The entry is only
        // looked at, not used up, which is what keeps the skill waiting.
        if (cyclePosition < 0 || static_cast<size_t>(cyclePosition) >= skillCycle.size()) {
            cyclePosition = 0;
        }
        const int32_t entry = skillCycle[static_cast<size_t>(cyclePosition)];
        const bool skillEntry = entry == BossStateSkill1 || entry == BossStateSkill2;
        if (skillEntry && findAttackTarget(-1, false) && dynamic_cast<const Fort*>(target.get())) {
            return UnitInterface::handleAttackState();
        }
    }
    return walkAttackOrder(REACH, {{BossStateSkill1, REACH}, {BossStateSkill2, REACH}}, true);
}

void Morzekh::attack(float) {
    remoteAttack();
}

// --- the link

UnitInterface* Morzekh::linkedHero() const {
    // The battle's own hero, not the controlled unit, so steering another unit does not move the
    // link to it.
    const BattleField* field = BattleScene::runningField();
    return field ? field->hero.get() : nullptr;
}

float Morzekh::linkDistance(const UnitInterface& warlock, const UnitInterface& hero) {
    // From his centre to the hero's right edge, and signed: with him at 900 and a hero at 400 with
    // a half width of 50 it is 450. It turns negative once that edge is to his right, which is why
    // the range tests take the absolute value.
    return warlock.getPositionX() - (hero.getPositionX() + hero.halfWidth);
}

bool Morzekh::isHeroInLinkRange() const {
    const UnitInterface* hero = linkedHero();
    return hero && std::fabs(linkDistance(*this, *hero)) <= LINK_RANGE;
}

void Morzekh::skill() {
    // A second link event must not leave the first beam behind.
    removeLinkAndHandEffect();
    const UnitInterface* hero = linkedHero();
    if (!hero) {
        return; // nobody to link: the order goes on
    }
    if (!isHeroInLinkRange()) {
        // From position 3, for instance, the order goes back to 2, the first link. The floor of 0
        // keeps the index valid.
        cyclePosition = std::max(0, cyclePosition - 1); // the link comes again
        return;
    }
    showLink();
}

void Morzekh::showLink() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    if (engine::Sprite* beam = engine::Sprite::create()) {
        // Anchored at the right end, so that scaling in x stretches the beam to the left, away
        // from his hand.
        beam->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        beam->runAction(Util::CreateAnimationAction(LINK_FRAMES, LINK_PREFIX, LINK_FRAME_TIME, true));
        field->addChild(beam, LINK_Z_ORDER);
        beam->setPosition(getPosition() + LINK_FROM_WARLOCK);
        linkEffect = beam;
    }
    if (engine::Sprite* hand = Util::createFrameSprite(HAND_FRAME)) {
        hand->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(HAND_FADE_TIME, HAND_FADED_OPACITY),
                                     engine::FadeTo::create(HAND_FADE_TIME, 255))));
        field->addChild(hand, LINK_Z_ORDER);
        hand->setPosition(getPosition() + HAND_FROM_WARLOCK);
        handEffect = hand;
    }
}

void Morzekh::handleMorzeckSkill1Hold(float dt) {
    const UnitInterface* hero = linkedHero();
    const float distance = hero ? linkDistance(*this, *hero) : 0.f;
    // Checked before anything is drawn or dealt, with the same limit as isHeroInLinkRange. It also
    // ends a hold that skill left without a link.
    if (!hero || std::fabs(distance) > LINK_RANGE) {
        breakLink();
        return;
    }
    if (engine::Sprite* beam = linkEffect.get()) {
        // At 338 px the beam has its natural length, full thickness and an opacity of 255. At 600
        // px it is about 1.78 times as long, its opacity is 410 - 273 = 137 and its thickness 37.4
        // / 56, about 0.67.
        beam->setScaleX(distance / LINK_PICTURE_LENGTH);
        const double opacity = static_cast<double>(distance) * LINK_OPACITY_SLOPE + LINK_OPACITY_BASE;
        const float thickness = distance * LINK_THICKNESS_SLOPE + LINK_THICKNESS_BASE;
        beam->setScaleY(thickness >= LINK_FULL_THICKNESS ? 1.f : thickness / LINK_FULL_THICKNESS);
        beam->setOpacity(opacity >= 255.0 ? 255 : static_cast<uint8_t>(opacity));
    }
    linkTimer += dt;
    if (linkTimer >= LINK_CAUSE_DAMAGE_TIME) {
        handleMorzeckLinkDamage(distance);
        // Set to zero rather than reduced by the interval, so a long frame deals one hit and the
        // surplus is dropped.
        linkTimer = 0.f;
    }
}

void Morzekh::breakLink() {
    setState(BossStateSkill1End, ARMATURE_STATE[BossStateSkill1End], false);
    // A cool-down still running has to be stopped first, or its callback could make him ready
    // before the full attackInterval has passed.
    stopCoolDown();
    runCoolDown(engine::Sequence::create(engine::DelayTime::create(attackInterval),
                                         engine::CallFunc::create([this] { attackReady = true; })));
    linkTimer = 0.f;
    removeLinkAndHandEffect();
}

void Morzekh::handleMorzeckLinkDamage(float distance) {
    UnitInterface* hero = linkedHero();
    if (!hero) {
        return;
    }
    const float away = std::fabs(distance);
    float factor = LINK_DAMAGE_FACTORS.front().factor;
    for (const LinkDamageRow& row : LINK_DAMAGE_FACTORS) {
        if (away >= row.fromDistance) {
            factor = row.factor;
        }
    }
    // With an attackPower of 880, a hero 150 px away takes 880 x 2.5 = 2200.
    hero->beAttacked(this, static_cast<int>(static_cast<float>(attackPower) * factor), true, 1);
}

// Can be called at any time and any number of times, as onUpdate does in each frame outside the
// hold: the references are reset, so a second call finds nothing to remove.
void Morzekh::removeLinkAndHandEffect() {
    if (engine::Sprite* beam = linkEffect.get()) {
        beam->removeFromParent();
    }
    linkEffect.reset();
    if (engine::Sprite* hand = handEffect.get()) {
        hand->stopAllActions();
        hand->removeFromParent();
    }
    handEffect.reset();
}

// --- the summon

void Morzekh::summonInfernal() {
    BattleField* field = BattleScene::runningField();
    Soldier* infernal = field ? Soldier::CreateSoldier(Soldier::Infernal) : nullptr;
    if (!infernal) {
        return;
    }
    // The random step runs from -2 to 2, so the infernal stands 24, 32, 40, 48 or 56 px above his
    // own y.
    const float y = getPositionY() + INFERNAL_OFFSET_Y +
                    static_cast<float>(INFERNAL_HEIGHT_STEP *
                                       Util::random(-INFERNAL_HEIGHT_STEPS, INFERNAL_HEIGHT_STEPS));
    field->addUint2BattleFieldWithPosition(infernal, engine::Vec2(getPositionX() + INFERNAL_OFFSET_X, y));
    // The drawing order is taken from the same y, so it has to follow if the placement changes.
    infernal->setLocalZOrder(BattleField::unitZOrder(y));
    field->enlistUnit(infernal);
    infernal->setState(Soldier::SOLDIER_STATE_RISE, Soldier::ARMATURE_STATE[Soldier::SOLDIER_STATE_RISE],
                       false);
}
