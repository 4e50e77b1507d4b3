// The soldier's making: the factory, the initialisation from the kind's tables and the stage record,
// and the elite transformation.
#include "game/units/Soldier.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"


namespace {

// The tutorial's practice soldiers.
constexpr int GUIDE_DEFAULT_X = 1988;
constexpr int GUIDE_DEFAULT_SPACING = 15;
constexpr int GUIDE_SPACING = 50;
constexpr int GUIDE_HEIGHT_STEP = 15;

// The random spread of the attack range: ranged kinds by 10 px a step, melee kinds by 5 px.
constexpr int RANGED_RANGE_STEP = 10;
constexpr int MELEE_RANGE_STEP = 5;

// Chapter 2's soldiers are weaker than its base pairs say.
constexpr int32_t WEAK_CHAPTER = 2;
constexpr float WEAK_CHAPTER_HP_SCALE = 0.8f;
constexpr float WEAK_CHAPTER_ATTACK_SCALE = 0.6f;

constexpr float HINT_SCALE = 1.1f;
constexpr float HINT_PULSE_TIME = 0.1f;
constexpr float HINT_DROP = 10.f;

// The cast cuts the fraction off instead of rounding: 99 at 0.8 is 79.2 and gives 79.
int32_t scaled(int32_t value, float factor) {
    return static_cast<int32_t>(static_cast<float>(value) * factor);
}

// The soldier base pair of the profile's selected stage; a chapter or stage beyond the records reads
// the nearest one, and a chapter without rows reads (0, 0).
std::pair<float, float> stageBasePair() {
    const Player* player = Player::getInstance();
    const std::pair<float, float>* pair = StageConfig::getInstance()->nearestStage(
        &StageConfigBaseInfor::vSoldierBaseProperty, player->m_nCurChapter, player->m_nCurStage);
    // With (0, 0) the soldier's hit points and attack come out as 0.
    return pair ? *pair : std::pair<float, float>(0.f, 0.f);
}

} // namespace

Soldier::Soldier(SoldierType type) : soldierType(type) {
    m_bMessenger = type == Messenger;
    isEnemy = true;
    isOneKill = true;
    hitStaggerTime = 0.f;
    eventHelper.reset(new SoldierEventHelper(this));
}

Soldier* Soldier::CreateSoldier(SoldierType kind) {
    // The kind indexes the per-kind tables here and in init, so -1 or 14 would read outside them.
    if (kind < 0 || kind >= SOLDIER_TYPE_COUNT) {
        return nullptr;
    }
    auto* soldier = new Soldier(kind);
    // These fields must be filled before init runs, which already uses armatureScale for the melee
    // range.
    soldier->skeletonRes = SPINE_RES[kind];
    soldier->armatureScale = ARMATURE_SCALE[kind];
    soldier->timeScale = ARMATURE_TIME_SCALE[kind];
    soldier->halfWidth = soldier->armatureScale * static_cast<float>(SOLDIER_HALF_SHADE[kind]);
    // A soldier whose skeleton is missing would stand on the field as an empty node: none is made.
    return engine::initAndAutorelease(soldier);
}

void Soldier::CreateSoldier4GuideLayer(int x, int count) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene || !scene->battleField) {
        return;
    }
    // An x of 0 switches both the start and the spacing: three soldiers stand at 1988, 2003 and
    // 2018, while x 500 puts them at 500, 550 and 600.
    const int spacing = x == 0 ? GUIDE_DEFAULT_SPACING : GUIDE_SPACING;
    const int first = x == 0 ? GUIDE_DEFAULT_X : x;
    for (int i = 0; i < count; ++i) {
        Soldier* soldier = CreateSoldier(Grunt);
        if (!soldier) {
            continue;
        }
        const int height = Util::random(-2, 2) * GUIDE_HEIGHT_STEP;
        // The place comes from the loop index, so a soldier that could not be made leaves a gap
        // and the others keep their spots.
        scene->battleField->addUnit2BattleField(soldier, static_cast<float>(first + i * spacing),
                                                static_cast<float>(height));
    }
}

bool Soldier::init() {
    if (!UnitInterface::init()) {
        return false;
    }
    speed = SPEED[soldierType];
    attackInterval = ATTACK_CD[soldierType];
    // A ranged kind's reach is the table value plus the spread. A melee kind's reach shrinks or
    // grows with its skeleton, but the spread is added unscaled: 100 at scale 0.8 with a draw of 1
    // gives 85.
    if (isRemoteAttackUnit()) {
        attackRange = ATTACK_RANGE[soldierType] + Util::random(-2, 2) * RANGED_RANGE_STEP;
    } else {
        attackRange = static_cast<int32_t>(static_cast<float>(ATTACK_RANGE[soldierType]) * armatureScale +
                                           static_cast<float>(Util::random(-2, 2) * MELEE_RANGE_STEP));
    }
    initBasePropertyByStage();

    engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName("flash_kill_hint.png");
    // A missing sprite frame leaves the soldier without a hint, and init still succeeds.
    if (hint) {
        hint->setScale(HINT_SCALE);
        hint->setPosition(0, getUnitHeight() - HINT_DROP);
        addChild(hint);
        // The sprite already stands at 1.1, so the first 0.1 s shows no change; after that it
        // swings between 1 and 1.1, 0.2 s a round.
        hint->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(HINT_PULSE_TIME, HINT_SCALE),
                                     engine::ScaleTo::create(HINT_PULSE_TIME, 1.f))));
        hintImage = hint;
        hint->setVisible(false);
    }
    return true;
}

// Fractions are dropped after each multiplication. A ratio of 3 with a base of 40.5 gives 121 hit
// points, and the chapter 2 factor then turns 121 into 96.
void Soldier::initBasePropertyByStage() {
    const std::pair<float, float> base = stageBasePair();
    const std::pair<int32_t, int32_t> ratio = SOLDIER_PROPERTY_RATIO[soldierType];
    maxHp = static_cast<int32_t>(static_cast<float>(ratio.first) * base.first);
    attackPower = static_cast<int32_t>(static_cast<float>(ratio.second) * base.second);
    if (Player::getInstance()->m_nCurChapter == WEAK_CHAPTER) {
        maxHp = scaled(maxHp, WEAK_CHAPTER_HP_SCALE);
        attackPower = scaled(attackPower, WEAK_CHAPTER_ATTACK_SCALE);
    }
    // Comes after the chapter factor so that the soldier starts full. Calling this again heals the
    // soldier and wipes out an elite's multiplied numbers.
    hp = maxHp;
}

// Multiplies the values the soldier has at the moment, so it must run after init and just once: a
// second call would give nine times the hit points.
void Soldier::setEliteSoldier() {
    isElite = true;
    hpBarAlwaysShown = true;
    hitStaggerTime = 6.f;
    if (hpBarBg) {
        hpBarBg->setVisible(true);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("elite_soldier_icon.png")) {
            icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            // Anchored at its left middle and moved left by half its width, the icon is centred on
            // x 0 of the bar: one 40 wide reaches from -20 to 20.
            icon->setPosition(-0.5f * icon->getContentSize().width, 3.f);
            hpBarBg->addChild(icon);
        }
    }
    maxHp = scaled(maxHp, ELITE_PROPERTY_SCALE);
    // Scaled apart from maxHp, so a wounded soldier keeps its share: 50 of 100 becomes 150 of 300.
    hp = scaled(hp, ELITE_PROPERTY_SCALE);
    // An attack of 40 becomes 80 for a ranged kind and 120 for a melee kind.
    attackPower =
        scaled(attackPower, isRemoteAttackUnit() ? ELITE_REMOTE_ATTACK_SCALE : ELITE_PROPERTY_SCALE);
    const float nodeScale = soldierType == Wrathward ? ELITE_WRATHWARD_ARMATURE_SCALE : ELITE_ARMATURE_SCALE;
    if (skeleton) {
        skeleton->setScale(nodeScale);
    }
    // The scale above goes to the skeleton node and not to the unit, so the unit's own sizes are
    // enlarged by hand to match: a half width of 50 becomes 65, or 55 for kind 8.
    halfWidth *= nodeScale;
    const engine::Size size = getContentSize();
    setContentSize(engine::Size(size.width * nodeScale, size.height * nodeScale));
}
