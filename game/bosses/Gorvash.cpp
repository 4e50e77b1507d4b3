/*
 * Gives a boss an execution that weighs its target's remaining hit points and a war cry that marks
 * opponents, beside normal attacks that show a slash. handleAttackState and getAttackIndex pass
 * the orders for battle and hook mode to the base class, and skill and skill2 do the work of the
 * two special states. The war cry only sets a flag and a picture on each unit; the execution reads
 * nothing but the current target.
 */
#include "game/bosses/Gorvash.h"

#include "engine/actions/Actions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The war cry's mark: a picture over the unit's head with an arrow bobbing at its right end.
constexpr float MARK_SCALE = 1.6f;
constexpr float MARK_HEAD_GAP = 20.f;
constexpr float MARK_ARROW_SCALE = 0.6f;
const engine::Vec2 MARK_ARROW_FROM_RIGHT(-22.f, -6.f);
constexpr float MARK_ARROW_BOB = 8.f;
constexpr float MARK_ARROW_UP_TIME = 0.4f;
constexpr float MARK_ARROW_DOWN_TIME = 0.3f;

// The slash of a normal attack: 80 px beyond the reach, 8 px down, grows in 0.1 s, stays 0.2 s, fades
// in 0.3 s.
constexpr float SLASH_GAP = 80.f;
constexpr float SLASH_DROP = 8.f;
constexpr float SLASH_GROW_TIME = 0.1f;
constexpr float SLASH_STAY_TIME = 0.2f;
constexpr float SLASH_FADE_TIME = 0.3f;

// The top of the unit's figure: its skeleton's height at the unit's scale, or for a unit drawn without
// a skeleton (a totem) its own height.
float figureTop(const UnitInterface* unit) {
    const engine::SkeletonData* data = unit->skeleton ? unit->skeleton->getSkeletonData() : nullptr;
    return data ? data->getHeight() * unit->armatureScale : unit->getContentSize().height;
}

float hpFraction(const AttackTarget& target) {
    return static_cast<float>(target.hp) / static_cast<float>(target.maxHp);
}

} // namespace

// The rows must run from high to low, because the first one whose bound lies below the target's
// share is taken. A share of 0.7 passes 0.95 and 0.8 and stops at 0.6 for a factor of 1; exactly
// 0.8 ends there too, as the test is strict. The bound of -1 catches whatever is left.
const std::vector<Gorvash::ExecutionRow> Gorvash::EXECUTION_FACTORS = {
    {0.95f, 0.1f}, {0.8f, 0.5f}, {0.6f, 1.f}, {0.5f, 1.5f}, {0.4f, 2.5f}, {0.25f, 4.f}, {-1.f, 100.f},
};

Gorvash::Gorvash() {
    setKindValues({ARMATURE_SCALE[GorvashType], 36000, 780, 70, 240.f, HOOK_REACH_FACTOR, 0.5f});
    // The war cry opens the order and the execution closes it, with four normal attacks between
    // them.
    skillCycle = {BossStateSkill2, UnitStateAttack, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill1};
    hookCycle = {UnitStateAttack, UnitStateAttack};
}

bool Gorvash::handleAttackState() {
    const int32_t meleeReach = scaledReach(MELEE_REACH_FACTOR);
    return walkAttackOrder(meleeReach, {{BossStateSkill1, meleeReach}, {BossStateSkill2, SKILL2_REACH}},
                           true);
}

int Gorvash::getAttackIndex() {
    return hookAttackOf(hookCycle, scaledReach(HOOK_REACH_FACTOR), {{BossStateSkill2, SKILL2_REACH}});
}

bool Gorvash::isTargetInKillHP() const {
    const AttackTarget* victim = target.get();
    // Multiplying instead of dividing keeps a maxHp of 0 harmless. With 1000 full hit points a
    // target at 250 is killed, while one at 251 gets the factor 4.
    return victim &&
           static_cast<float>(victim->hp) <= static_cast<float>(victim->maxHp) * SKILL1_KILL_HP_RATIO;
}

float Gorvash::caculateSkillRatioBaseOnTargetHp() const {
    const AttackTarget* victim = target.get();
    if (!victim) {
        return 0.f;
    }
    const float fraction = hpFraction(*victim);
    const auto row =
        std::find_if(EXECUTION_FACTORS.begin(), EXECUTION_FACTORS.end(),
                     [fraction](const ExecutionRow& step) { return fraction > step.aboveFraction; });
    return row != EXECUTION_FACTORS.end() ? row->factor : EXECUTION_FACTORS.back().factor;
}

void Gorvash::skill() {
    AttackTarget* victim = target.get();
    if (!victim) {
        return;
    }
    // With an attackPower of 780, a target at full hit points takes 78, one at half takes 1950
    // (factor 2.5), and one at a quarter takes the fixed kill damage.
    const int damage =
        isTargetInKillHP()
            ? SKILL1_KILL_DAMAGE
            : static_cast<int>(static_cast<float>(attackPower) * caculateSkillRatioBaseOnTargetHp());
    victim->beAttacked(this, damage, true, 0);
}

void Gorvash::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // By side, as the area hit chooses: a captured warrior cries at the enemies.
    std::vector<UnitInterface*>& opponents = isEnemy ? field->allyUnits : field->enemyUnits;
    // Reach is measured from the front edge, not the centre, and with attackRange as it stands
    // when the cry lands.
    const float origin = getPositionX() + static_cast<float>(facing) * halfWidth;
    // Works on the field's own list: units in reach move to its front, and both groups keep their
    // inner order. Marking then runs over a copy of that front part.
    const auto inRange =
        std::stable_partition(opponents.begin(), opponents.end(), [&](const UnitInterface* unit) {
            return isInSkillRange(unit, origin, attackRange);
        });
    const std::vector<UnitInterface*> marked(opponents.begin(), inRange);
    for (UnitInterface* unit : marked) {
        markUnit(unit);
    }
}

void Gorvash::markUnit(UnitInterface* unit) const {
    // Set before the pictures are made, so the mark counts even when one of them cannot be
    // created.
    unit->gorvashDebuff = true;
    // A unit marked again shows the new picture only.
    if (engine::Node* old = unit->gorvashDebuffEffect.get()) {
        old->removeFromParent();
    }
    unit->gorvashDebuffEffect.reset();
    engine::Sprite* mark = Util::createFrameSprite("gorvash_debuff_image.png");
    if (!mark) {
        return;
    }
    mark->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    mark->setScale(MARK_SCALE);
    // The mark's bottom edge sits 20 px under the top of the figure: a skeleton 200 high at scale
    // 0.5 gives 100 - 20 = 80.
    mark->setPositionY(figureTop(unit) - MARK_HEAD_GAP);
    unit->addChild(mark);
    unit->gorvashDebuffEffect = mark;
    engine::Sprite* arrow = Util::createFrameSprite("gorvash_debuff_arrow.png");
    if (!arrow) {
        return;
    }
    arrow->setAnchorPoint(engine::Vec2(0.f, 0.f));
    arrow->setScale(MARK_ARROW_SCALE);
    arrow->setPosition(engine::Vec2(mark->getContentSize().width, 0.f) + MARK_ARROW_FROM_RIGHT);
    mark->addChild(arrow);
    // Up and down cover the same 8 px, so the arrow does not drift however long the mark stays.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(MARK_ARROW_UP_TIME, engine::Vec2(0.f, MARK_ARROW_BOB)),
        engine::MoveBy::create(MARK_ARROW_DOWN_TIME, engine::Vec2(0.f, -MARK_ARROW_BOB)))));
}

void Gorvash::attack(float multiplier) {
    Boss::attack(multiplier);
    showSlash();
}

void Gorvash::showSlash() {
    BattleField* field = BattleScene::runningField();
    engine::Sprite* slash = field ? Util::createFrameSprite("GorVash_AttackEffect.png") : nullptr;
    if (!slash) {
        return;
    }
    slash->setScale(0.f);
    field->addChild(slash, getLocalZOrder() - 1);
    // With an attackRange of 170 and a half width of 50, the slash stands 170 + 50 + 80 = 300 px
    // to the left.
    slash->setPosition(getPosition() -
                       engine::Vec2(static_cast<float>(attackRange) + halfWidth + SLASH_GAP, SLASH_DROP));
    slash->runAction(engine::Sequence::create(
        engine::ScaleTo::create(SLASH_GROW_TIME, 1.f), engine::DelayTime::create(SLASH_STAY_TIME),
        engine::FadeOut::create(SLASH_FADE_TIME), engine::RemoveSelf::create()));
}
