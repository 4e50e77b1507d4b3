// The boss's making, its HUD bar, warning sign and immune label, its hits, death and change of side.
#include "game/bosses/Boss.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/BossEventHelper.h"
#include "game/bosses/BovrakChieftain.h"
#include "game/services/Util.h"
#include "game/units/Totem.h"

namespace {

using Stage = StageConfigBaseInfor;

// After a stagger a boss cannot be staggered again for this long.
constexpr float BOSS_HIT_STAGGER_TIME = 10.f;
// The immune label: font size, rise and its time.
constexpr float IMMUNE_LABEL_FONT_SIZE = 30.f;
constexpr float IMMUNE_LABEL_RISE = 40.f;
constexpr float IMMUNE_LABEL_TIME = 0.5f;
// The sign blinks: out in 0.1 s, in in 0.2 s.
constexpr float ALERT_FADE_OUT_TIME = 0.1f;
constexpr float ALERT_FADE_IN_TIME = 0.2f;
// The goals under which a boss may die.
constexpr Stage::StageGoalType BOSS_GOALS[] = {Stage::GoalLureHookBoss, Stage::GoalKillBoss,
                                               Stage::GoalSoloBoss};

} // namespace

// The listener made here keeps a raw pointer to this boss; the boss owns it through the unique
// pointer.
Boss::Boss() {
    isEnemy = true;
    isBoss = true;
    hitStaggerTime = BOSS_HIT_STAGGER_TIME;
    eventHelper = std::make_unique<BossEventHelper>(this);
}

// A null `made` passes straight through, so the factory can hand over a failed creation unchecked.
// Type, hook flag and skeleton path are written before `initAndAutorelease`, because init needs
// the path to find the skeleton.
Boss* Boss::initBoss(Boss* made, BossType type, bool isHook, const std::string& skeletonPath) {
    if (!made) {
        return nullptr;
    }
    made->bossType = type;
    made->isHookBoss = isHook;
    made->skeletonRes = skeletonPath;
    return engine::initAndAutorelease(made);
}

void Boss::setKindValues(const KindValues& values) {
    maxHp = hp = values.hitPoints;
    attackPower = values.attack;
    speed = values.speed;
    attackInterval = values.attackInterval;
    armatureScale = values.scale;
    halfWidth = values.scale * values.halfWidthFactor;
    // `scaledReach` reads `armatureScale`, so the scale has to be stored first. With scale 0.5 and
    // factor 301 the product 150.5 is cut to a reach of 150.
    attackRange = scaledReach(values.reachFactor);
}

void Boss::onExit() {
    // The sign stands on the playfield, not on the boss: it leaves with the boss.
    hideSkillAlert();
    UnitInterface::onExit();
}

// --- HUD, sign, label

void Boss::setUIDashBoardHPBar() {
    if (DashBoard* dashBoard = BattleScene::runningDashBoard()) {
        dashBoard->setBossHpBar(hp, maxHp);
    }
}

void Boss::showSkillAlert() {
    BattleField* field = BattleScene::runningField();
    if (isConverted || !field) {
        return;
    }
    // The old sign has to go first: `skillAlert` holds one sign, and one it no longer refers to
    // would blink on the playfield with nothing left to remove it.
    hideSkillAlert();
    engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("boss_warning.png");
    if (!sign) {
        return;
    }
    // Anchored at the middle of its left edge, the sign stretches forward from the boss instead of
    // growing to both sides; the 180 degree skew mirrors it about that same edge.
    sign->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    if (facing == -1) {
        sign->setRotationSkewY(180.f);
    }
    // A reach of 450 gives a scale of 0.5, so the sign covers half its full length.
    sign->setScaleX(static_cast<float>(attackRange) / SKILL_ALERT_REACH);
    field->addChild(sign, getLocalZOrder() + 1);
    // The sign starts at the front edge: a boss at x 800 with half width 60 facing left (-1) puts
    // it at 740. The position is taken once, so the sign does not follow a boss that moves.
    sign->setPosition(getPosition() + engine::Vec2(static_cast<float>(facing) * halfWidth, 0.f));
    sign->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(ALERT_FADE_OUT_TIME), engine::FadeIn::create(ALERT_FADE_IN_TIME))));
    skillAlert = sign;
}

void Boss::hideSkillAlert() {
    // The reference is weak, so it yields null when the playfield has already dropped the sign;
    // then there is only the reference to clear.
    if (engine::Sprite* sign = skillAlert.get()) {
        sign->removeFromParent();
    }
    skillAlert.reset();
}

engine::Sprite* Boss::getSkillAlert() const {
    return skillAlert.get();
}

void Boss::showImmuneLabel() {
    // The tag is the lock: while a label is still rising, further calls do nothing, and
    // `RemoveSelf` at the end frees the tag for the next one.
    if (getChildByTag(IMMUNE_LABEL_TAG)) {
        return;
    }
    engine::Label* label =
        engine::Label::createWithSystemFont(Util::ws2Utf8(L"免疫"), "", IMMUNE_LABEL_FONT_SIZE);
    if (!label) {
        return;
    }
    // The skeleton's own height, without the per-kind cuts of the health bar's place.
    const engine::SkeletonData* data = skeleton ? skeleton->getSkeletonData() : nullptr;
    label->setPosition(0.f, data ? data->getHeight() * armatureScale * getScale() : getUnitHeight());
    addChild(label, 0, IMMUNE_LABEL_TAG);
    label->runAction(engine::Sequence::create(
        engine::MoveBy::create(IMMUNE_LABEL_TIME, engine::Vec2(0.f, IMMUNE_LABEL_RISE)),
        engine::RemoveSelf::create()));
}

// --- hits and death

void Boss::attack(float) {
    if (isLuminarBlindEffect()) {
        return;
    }
    UnitInterface::attack(1.f);
}

void Boss::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The base hit comes first, because the state and hit points read below are its results; the
    // bar is written last so that it shows what the hit left.
    UnitInterface::beAttacked(attacker, damage, showEffect, effect);
    if (state == UnitStateDead) {
        hideSkillAlert();
    }
    setUIDashBoardHPBar();
}

// The jump's target is the unit's own position, so it goes up and comes down on the spot.
void Boss::knockUp(UnitInterface& unit, float height, float seconds) {
    if (unit.state == UnitStateDead || unit.hp <= 0 || unit.isUsingSkill()) {
        return;
    }
    unit.setState(UnitStateIdle, "", true);
    UnitInterface* jumper = &unit; // the action ends with the unit
    unit.runAction(engine::Spawn::create(
        engine::JumpTo::create(seconds, unit.getPosition(), height, 1),
        engine::CallFunc::create([jumper] { jumper->setState(UnitStateIdle, "", false); })));
}

// Without a scene or playfield, or while the goal is switching, the answer is no, and
// `deadAfterAttacked` then keeps the boss at 1 hp.
bool Boss::mayDieNow() const {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    const BattleField* field = BattleScene::runningField();
    if (!scene || !field || scene->isGoalSwitching()) {
        return false;
    }
    return std::find(std::begin(BOSS_GOALS), std::end(BOSS_GOALS), field->curGoal.goalType) !=
           std::end(BOSS_GOALS);
}

void Boss::deadAfterAttacked() {
    // A boss that may not die yet fights on with 1 hp: at 0 the sweep would take it off with no death
    // and no report, and its goal could never be met.
    if (!mayDieNow()) {
        hp = 1;
        return;
    }
    // This has to come before the hook branch below, or a captured boss would be captured again at
    // each death. It reports nothing, since the capture already went through `reportDeathGoals`.
    if (isHookBoss && isConverted) {
        hp = 0;
        setState(UnitStateDead, "", false);
        return;
    }
    // A true result ends the handling here: the boss is neither killed nor captured by this
    // method, and no goal is reported.
    if (reviveBovrakChieftain(this)) {
        return;
    }
    if (isHookBoss) {
        changeBoss2HeroHelper();
    } else {
        hp = 0;
        setState(UnitStateDead, "", false);
    }
    // Reached by both branches, so capturing a hook boss counts towards the kill and solo goals
    // just as a death does.
    reportDeathGoals();
}

void Boss::reportDeathGoals() const {
    if (BattleField* field = BattleScene::runningField()) {
        // Type 12, the second form of 2, is reported as kind 2, so a goal set for the first form
        // is met by beating the second.
        const int kind = GOAL_KIND[bossType];
        field->checkStageGoal(Stage::GoalKillBoss, kind, 1);
        field->checkStageGoal(Stage::GoalSoloBoss, kind, 1);
    }
}

void Boss::changeBoss2HeroHelper() {
    setVisible(false);
    // The side, hit points and facing are set before `changeUnitSide` moves the boss, so it enters
    // the ally list already as an ally.
    isEnemy = false;
    hp = maxHp;
    facing = 1;
    // From here on `showSkillAlert` does nothing for this boss, and its next permitted death is
    // final.
    isConverted = true;
    if (BattleField* field = BattleScene::runningField()) {
        field->changeUnitSide(this);
    }
    setState(UnitStateIdle, "", true);
    if (skeleton) {
        skeleton->setRotationSkewY(180.f);
    }
    if (auto* chieftain = dynamic_cast<BovrakChieftain*>(this)) {
        chieftain->revived = false;
    } else if (bossType == OrvenkoType) {
        Totem::DestoryAllTotems(true);
    }
    if (DashBoard* dashBoard = BattleScene::runningDashBoard()) {
        dashBoard->setBossIconAndHpVisible(false);
    }
}

void Boss::leaveField() {
    const BattleField* field = BattleScene::runningField();
    // A listed boss is only flagged, so the sweep can take it off the list and the playfield
    // together. In the other branch `removeFromParent` can free the boss, so nothing may touch it
    // afterwards.
    if (field && field->isOnField(this)) {
        removeNow = true;
    } else {
        removeFromParent();
    }
}

void Boss::leaveFieldAfter(float seconds) {
    // The first call decides the time: after a call with 3 seconds, one with 1 second does not
    // shorten the wait.
    if (getActionByTag(LEAVE_FIELD_TAG)) {
        return;
    }
    engine::Action* leave = engine::Sequence::create(engine::DelayTime::create(seconds),
                                                     engine::CallFunc::create([this] { leaveField(); }));
    leave->setTag(LEAVE_FIELD_TAG);
    runAction(leave);
}

void Boss::afterFuryAttack() {
    // The position already points past the attack last started, so stepping from 3 to 2 plays that
    // entry again. 1 stays 1, and 0 becomes 1.
    cyclePosition = std::max(1, cyclePosition - 1);
}
