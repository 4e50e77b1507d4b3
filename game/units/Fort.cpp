/*
 * Turns each hit into hit points lost and a visible reaction: init builds the looks and reads the
 * hit points, initFortHPBar and setDecoration attach what lives on the playfield, and beAttacked
 * then runs the steps in a fixed order. The hit timer ties the hits to the per-frame update: it
 * grows in update, decides whether a hit shakes the fort, and goes back to zero on a shake or
 * after a pause in the hits. Two flags let each damaged look be applied once by the hits.
 */
#include "game/units/Fort.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"
#include "game/units/UnitInterface.h"

#include <string>

namespace {

// What differs between the two forts.
struct FortKind {
    const char* lookPrefix;
    engine::Vec2 anchor; // the picture extends right of the hero fort's origin, left of the enemy fort's
    const char* hpBarImage;
    const char* icon;
    engine::Vec2 hpBarPosition; // on the playfield
    engine::ui::LoadingBar::Direction hpBarDirection;
    float shakeX; // the first move of a shake
};
// The hero fort's row comes first and the enemy fort's second, because kindOf picks by that index.
const FortKind FORT_KINDS[] = {
    {"HeroFort",
     {0.f, 0.f},
     "Dash_HeroHP.png",
     "HeroFortIcon.png",
     {254.f, 445.f},
     engine::ui::LoadingBar::Direction::LEFT,
     -8.f},
    {"EnemyFort",
     {1.f, 0.f},
     "Dash_BossHP.png",
     "EnemyFortIcon.png",
     {3722.f, 445.f},
     engine::ui::LoadingBar::Direction::RIGHT,
     8.f},
};

const FortKind& kindOf(Fort::FortType type) {
    return FORT_KINDS[type == Fort::EnemyFortType ? 1 : 0];
}

constexpr int HP_BAR_Z_ORDER = 10000;
constexpr float HP_BAR_BACK_SCALE = 0.5f;
constexpr float HP_BAR_ICON_SCALE = 2.f;
const engine::Vec2 HP_BAR_FILL_POSITION(10.f, 19.f);
const engine::Vec2 ENEMY_ICON_POSITION(315.f, 0.f);
constexpr float HP_BAR_SHOWN_TIME = 3.f;
// The hit timer at which any hit shakes the fort, and after which the attacked flag clears.
constexpr float SHAKE_AFTER_QUIET_TIME = 2.f;
constexpr float ATTACKED_FLAG_TIME = 2.5f;
constexpr float SHAKE_STEP_TIME = 0.05f;
constexpr float TINT_BACK_TIME = 0.1f;
const engine::Color3B SHAKE_TINT(255, 0, 0);
const engine::Color3B HIT_TINT(255, 200, 200);
// The ruined look's pillar stands lower and further left.
const engine::Vec2 RUINED_PILLAR_SHIFT(-91.f, -88.f);
// The goal the enemy fort's fall completes.
constexpr StageConfigBaseInfor::StageGoalType DESTROY_FORT_GOAL = StageConfigBaseInfor::GoalDestroyEnemyFort;

std::string chapterText() {
    return std::to_string(Player::getInstance()->m_nCurChapter);
}

// The second move undoes the first (-8, then +8 pixels for the hero fort), so a shake adds no
// lasting displacement.
engine::FiniteTimeAction* shakeAction(float firstX) {
    return engine::Sequence::create(engine::MoveBy::create(SHAKE_STEP_TIME, engine::Vec2(firstX, 0.f)),
                                    engine::MoveBy::create(SHAKE_STEP_TIME, engine::Vec2(-firstX, 0.f)));
}

} // namespace

Fort* Fort::create(FortType type) {
    return engine::initAndAutorelease(new Fort(type));
}

bool Fort::init() {
    if (!AttackTarget::init()) {
        return false;
    }
    const FortKind& kind = kindOf(type);
    const std::string prefix = kind.lookPrefix + chapterText() + "-";
    for (size_t look = 0; look < looks.size(); ++look) {
        // File numbers start at 1 while looks start at 0: in chapter 3 the hero fort's intact look
        // is "HeroFort3-1.png".
        looks[look] = Util::createFrameSprite(prefix + std::to_string(look + 1) + ".png");
        looks[look]->setAnchorPoint(kind.anchor);
        looks[look]->setVisible(look == FortIntact);
        addChild(looks[look]);
    }
    currentLook = looks[FortIntact];
    // A picture-less node of its own runs the reset timer, so restarting the timer with
    // stopAllActions leaves the shakes and tints of the looks running.
    timerNode = engine::Sprite::create();
    addChild(timerNode);
    setContentSize(looks[FortIntact]->getContentSize());
    initFortHP();
    scheduleUpdate();
    return true;
}

void Fort::initFortHP() {
    const Player* player = Player::getInstance();
    const int32_t* fortHp = StageConfig::getInstance()->nearestStage(
        type == EnemyFortType ? &StageConfigBaseInfor::vEnemyFortHp : &StageConfigBaseInfor::vHeroFortHp,
        player->m_nCurChapter, player->m_nCurStage);
    // Without a stage record the fort has 0 hit points, and beAttacked then ignores every hit.
    maxHp = hp = fortHp ? *fortHp : 0;
}

void Fort::initFortHPBar(BattleField* field) {
    const FortKind& kind = kindOf(type);
    engine::Sprite* back = Util::createFrameSprite("Dash_HPBack.png");
    back->setScale(HP_BAR_BACK_SCALE);
    engine::Sprite* icon = Util::createFrameSprite(kind.icon);
    icon->setScale(HP_BAR_ICON_SCALE);
    hpBar = engine::ui::LoadingBar::create(kind.hpBarImage, engine::ui::TextureResType::PLIST);
    if (hpBar) {
        hpBar->setPercent(100.f);
        hpBar->setDirection(kind.hpBarDirection);
        hpBar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        hpBar->setPosition(HP_BAR_FILL_POSITION);
        back->addChild(hpBar);
    }
    back->addChild(icon);
    if (type == EnemyFortType) {
        icon->setPosition(ENEMY_ICON_POSITION);
    }
    back->setVisible(false);
    back->setPosition(kind.hpBarPosition);
    if (field) {
        field->addChild(back, HP_BAR_Z_ORDER);
    }
    hpBarBack = back;
}

void Fort::setFortHpBar() {
    // The bar is the playfield's child, so it can go before the fort does. hpBar is a bare pointer
    // to a child of it and may be used only after this check.
    engine::Sprite* back = hpBarBack.get();
    if (!back) {
        return;
    }
    back->setVisible(true);
    if (hpBar) {
        // The double factor avoids both integer division and overflow of the product: 250 of 1000
        // gives 25 percent. Zero full hit points give an empty bar instead of a division by zero.
        hpBar->setPercent(maxHp > 0 ? static_cast<float>(hp * 100.0 / maxHp) : 0.f);
    }
    // The countdown of an earlier hit must go, or its Hide would cut this hit's display short.
    back->stopAllActions();
    engine::FiniteTimeAction* first =
        hp > 0 ? static_cast<engine::FiniteTimeAction*>(engine::Show::create()) : engine::Hide::create();
    back->runAction(engine::Sequence::create(first, engine::DelayTime::create(HP_BAR_SHOWN_TIME),
                                             engine::Hide::create()));
}

void Fort::setDecoration(engine::Sprite* pillarSprite, engine::Sprite* upperFireBox,
                         engine::Sprite* lowerFireBox) {
    pillar = pillarSprite;
    fireBox1 = upperFireBox;
    fireBox2 = lowerFireBox;
}

void Fort::setFortState(FortStateType look) {
    if (look != FortDamaged && look != FortRuined) {
        return;
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        looks[i]->setVisible(i == static_cast<size_t>(look));
    }
    currentLook = looks[static_cast<size_t>(look)];
    if (type == HeroFortType) {
        setDecorationLook(look);
    }
}

void Fort::setDecorationLook(FortStateType look) {
    const std::string c = chapterText();
    if (engine::Sprite* pillarSprite = pillar.get()) {
        // The pillar's file number is the look plus 1 and the fire boxes' the look plus 2: ruined
        // in chapter 1 means "HeroFortPillar1-3.png" and "HeroFireBox1-4.png".
        pillarSprite->setSpriteFrame("HeroFortPillar" + c + "-" + std::to_string(look + 1) + ".png");
        if (look == FortRuined) {
            // The shift is relative to the present position, so applying the ruined look twice
            // would move the pillar twice; sixthLookApplied keeps applyLooks from doing that.
            pillarSprite->setPosition(pillarSprite->getPosition() + RUINED_PILLAR_SHIFT);
        }
    }
    const std::string fireBox = "HeroFireBox" + c + "-" + std::to_string(look + 2) + ".png";
    for (engine::Sprite* box : {fireBox1.get(), fireBox2.get()}) {
        if (box) {
            box->setSpriteFrame(fireBox);
        }
    }
}

// --- a hit

void Fort::beAttacked(UnitInterface* attacker, int damage, bool, BeAttackedEffectType) {
    // A fallen fort takes no more hits, which also keeps the goal report below to the single hit
    // that brings it to 0.
    if (hp == 0) {
        return;
    }
    const int dealt = applyHit(damage);
    // Clamped before the bar and the fall are worked out, since both the report below and the
    // guard above test for exactly 0.
    if (hp < 0) {
        hp = 0;
    }
    setFortHpBar();
    applyLooks();
    BattleField* field = BattleScene::runningField();
    if (hp == 0 && type == EnemyFortType && field) {
        field->checkStageGoal(DESTROY_FORT_GOAL, 0, 1);
    }
    restartResetTimer();
    shakeOrTint(dealt);
    UnitInterface::feedCombo(attacker);
    if (type == EnemyFortType && field) {
        field->showFortPieces();
    }
}

// Takes the hit from hp and returns the damage that counts for the shake. A hit of 300 under the
// one-hit-point rule returns 1, even when the enemy fort's last hit point is kept.
int Fort::applyHit(int damage) {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    const BattleField* field = BattleScene::runningField();
    const bool otherGoal = type == EnemyFortType && field && field->curGoal.goalType != DESTROY_FORT_GOAL;
    const bool oneDamage = (scene && scene->isGoalSwitching()) || otherGoal;
    if (!oneDamage) {
        hp -= damage;
        // A hit without damage does not raise the flag, but leaves one already raised.
        isAttacked = isAttacked || damage > 0;
        return damage;
    }
    // Under the one-hit-point rule the enemy fort keeps its last hit point: its fall counts only
    // while goal 3 is current, so a fall now would leave that goal unreachable.
    if (type == HeroFortType || hp > 1) {
        hp -= 1;
    }
    isAttacked = true;
    return 1;
}

void Fort::applyLooks() {
    // Integer thresholds, at most one look per hit: with 1000 full hit points the damaged look
    // comes at 500 or less, the ruined one on a later hit at 166 or less.
    if (hp <= maxHp / 2 && !halfLookApplied) {
        setFortState(FortDamaged);
        halfLookApplied = true;
    } else if (hp <= maxHp / 6 && !sixthLookApplied) {
        setFortState(FortRuined);
        sixthLookApplied = true;
    }
}

void Fort::restartResetTimer() {
    // Each hit starts the wait afresh, so under steady hits the hit timer is not reset here and
    // can reach the 2 s that cause a shake.
    timerNode->stopAllActions();
    timerNode->runAction(engine::Sequence::create(engine::DelayTime::create(FORT_ATTACK_RESET_TIME),
                                                  engine::CallFunc::create([this] { hitTimer = 0.f; })));
}

void Fort::shakeOrTint(int damage) {
    // With 1000 full hit points a hit of 50 shakes at once; smaller hits shake only when the hit
    // timer has reached 2 s.
    const bool shake = hitTimer >= SHAKE_AFTER_QUIET_TIME ||
                       static_cast<float>(damage) >= static_cast<float>(maxHp) * FORT_BACK_HP_RATIO;
    if (shake) {
        const float firstX = kindOf(type).shakeX;
        currentLook->runAction(shakeAction(firstX));
        if (type == HeroFortType) {
            // The pillar and fire boxes are not children of the look, so they do not move with it
            // and need the same shake themselves. Each is skipped once it is gone.
            for (engine::Sprite* part : {pillar.get(), fireBox1.get(), fireBox2.get()}) {
                if (part) {
                    part->runAction(shakeAction(firstX));
                }
            }
        }
        hitTimer = 0.f;
    }
    // The colour jumps to the tint at once and then fades back to white, whether or not the fort
    // shakes.
    currentLook->setColor(shake ? SHAKE_TINT : HIT_TINT);
    currentLook->runAction(engine::TintTo::create(TINT_BACK_TIME, engine::Color3B::WHITE));
}

void Fort::update(float dt) {
    hitTimer += dt;
    if (hitTimer > ATTACKED_FLAG_TIME) {
        isAttacked = false;
    }
}

bool Fort::isEnemyFortInScreen() const {
    const engine::Node* parent = getParent();
    const float x = parent ? parent->convertToWorldSpace(getPosition()).x : getPositionX();
    // Only the right edge of the screen is tested, in world coordinates because the playfield
    // scrolls; a fort that lies off the left edge also gives true.
    return x - getContentSize().width / 2 <= engine::Director::getInstance()->getVisibleSize().width;
}
