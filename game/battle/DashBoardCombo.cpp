// The HUD's combo counter, its two HP refills and its pause button.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/units/UnitInterface.h"

#include <algorithm>

namespace {

// The combo shows from this hit on, and the fire replaces its tag from the second count on.
constexpr int COMBO_SHOWN_FROM = 5;
constexpr int COMBO_FIRE_FROM = 30;
// A check keeps a combo only above this count, and with its last hit this many seconds after the last
// check.
constexpr int COMBO_KEPT_ABOVE = 5;
constexpr int COMBO_KEPT_MIN_GAP = 1;
constexpr int COMBO_KEPT_MAX_GAP = 3;
constexpr float COMBO_COUNTER_OFFSET = -6.f;
constexpr int COMBO_FIRE_FRAME_COUNT = 10;
constexpr float COMBO_FIRE_FRAME_TIME = 0.04f;
constexpr float REFILL_LABEL_SHIFT = 3.5f;
constexpr float REFILL_LABEL_OFFSET = -7.f;
constexpr const char* DRINK_SOUND = "Audio/BattleField/Battle/drink_hp_bottom";
constexpr const char* BOTTLE_EVENT = "Use_Hp_Bottom";
constexpr const char* DIAMOND_EVENT = "Buy_Hp_Bottom";
constexpr float PAUSE_DELAY = 0.01f;

// Accepts a null node, so callers can pass layout nodes that may be absent without testing each
// one.
void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// A pulse: up to `peak` and back to 1 in two 0.02 s steps.
engine::Action* pulse(float peak) {
    return engine::Sequence::create(engine::ScaleTo::create(0.02f, peak),
                                    engine::ScaleTo::create(0.02f, 1.f));
}

} // namespace

// --- combo

void DashBoard::initCombo() {
    // Nothing of the combo is on screen before showCombo has counted enough hits. The string set
    // below is only a filler, because showCombo writes the real count in the same call that makes
    // the counter visible.
    showNode(comboBack, false);
    showNode(comboTag, false);
    showNode(comboCounter, false);
    if (comboCounter) {
        comboCounter->setCharacterOffset(COMBO_COUNTER_OFFSET);
        comboCounter->setString("20");
    }
    // The fire joins the tag's own parent at the tag's z-order, raised by half the tag's height,
    // because it takes the tag's place in long combos. If the tag has no parent, the fire is not
    // attached here.
    if (comboTag && comboTag->getParent() && comboFire) {
        comboTag->getParent()->addChild(comboFire, comboTag->getLocalZOrder());
        comboFire->setPosition(comboTag->getPositionX(),
                               comboTag->getPositionY() + comboTag->getContentSize().height / 2);
        comboFire->runAction(
            Util::CreateAnimationAction(COMBO_FIRE_FRAME_COUNT, "ComboFire", COMBO_FIRE_FRAME_TIME, true));
    }
    showNode(comboFire, false);
}

// Each call adds one hit. Calls 1 to 4 only count, call 5 brings up the back, tag and counter with
// "5", and from call 30 the fire stands in for the tag. comboCheck is what sets the count back to
// 0.
void DashBoard::showCombo() {
    ++comboCount;
    if (comboCount < COMBO_SHOWN_FROM) {
        return;
    }
    showNode(comboBack, true);
    showNode(comboTag, true);
    showNode(comboCounter, true);
    if (comboCounter) {
        comboCounter->setString(Util::TtoS(comboCount));
        comboCounter->runAction(pulse(1.5f));
    }
    if (comboTag) {
        comboTag->runAction(pulse(1.1f));
    }
    // This has to follow the block above, which shows the tag at every counted hit; in the other
    // order the tag would stay up beside the fire.
    if (comboCount >= COMBO_FIRE_FROM) {
        showNode(comboTag, false);
        showNode(comboFire, true);
    }
}

// Decides whether the combo lives on. With the last check at 100, the last hit at 102 and 12 hits,
// the gap is 2 and the combo is kept. With no hit since that check the gap is 0 or less and it is
// dropped. A count of exactly 5 is shown by showCombo but not kept here.
void DashBoard::comboCheck(float) {
    // The gap is measured against the previous check, so it must be taken before lastComboCheck
    // moves on to the current time below.
    const int32_t gap = lastHitTime - lastComboCheck;
    const bool keep = gap >= COMBO_KEPT_MIN_GAP && gap <= COMBO_KEPT_MAX_GAP && comboCount > COMBO_KEPT_ABOVE;
    lastComboCheck = static_cast<int32_t>(engine::Clock::now());
    // During a fury kill the check time still advances, but the count and the pieces are left as
    // they are, so the combo is not lost while the screen is cleared.
    if (BattleScene::isFuryKillRunning()) {
        return;
    }
    // All four pieces follow the verdict first; the branches below then hide either the fire or
    // the tag, so a kept combo never shows both.
    for (engine::Node* node :
         {static_cast<engine::Node*>(comboBack), static_cast<engine::Node*>(comboTag),
          static_cast<engine::Node*>(comboCounter), static_cast<engine::Node*>(comboFire)}) {
        showNode(node, keep);
    }
    if (!keep) {
        comboCount = 0;
    } else if (comboCount < COMBO_FIRE_FROM) {
        showNode(comboFire, false);
    } else {
        showNode(comboTag, false);
    }
}

// --- refills

void DashBoard::configHPButtonAndHPDiamondButton(bool first) {
    // The shift is relative to the label's present position, so only the first call may pass true:
    // a second one would move the labels another 3.5 to the left.
    if (first) {
        for (engine::ui::TextAtlas* label : {hpBottleCountLabel, hpDiamondLabel}) {
            if (label) {
                label->setPositionX(label->getPositionX() - REFILL_LABEL_SHIFT);
                label->setCharacterOffset(REFILL_LABEL_OFFSET);
            }
        }
    }
    // The two buttons exclude each other: with at least one bottle its button shows the number
    // left, with none the diamond button shows the price instead.
    const int32_t bottles = Supply::countOf(Player::getInstance()->m_vSupplies, Supply::HealBottle);
    showNode(hpBottleButton, bottles > 0);
    showNode(hpDiamondButton, bottles <= 0);
    if (bottles > 0) {
        if (hpBottleCountLabel) {
            hpBottleCountLabel->setString(Util::TtoS(bottles));
        }
    } else if (hpDiamondLabel) {
        hpDiamondLabel->setString(Util::TtoS(DIAMOND_HEAL_PRICE));
    }
}

// A unit the player steers takes precedence over the hero. The result can be null when there is
// neither, so callers test it.
UnitInterface* DashBoard::refillTarget() const {
    if (const BattleField* field = BattleScene::runningField()) {
        if (UnitInterface* steered = field->controlledUnit.get()) {
            return steered;
        }
    }
    return hero.get();
}

// Both refills end here after they have taken their price. The hp is written first, so the bar
// updates and the animation run with the full value.
void DashBoard::healFully(UnitInterface& unit) {
    Util::playSound(DRINK_SOUND);
    unit.hp = unit.maxHp;
    unit.setDashBoardHpBar();
    unit.setHpBarStatus();
    unit.healAnimation();
}

void DashBoard::hpBottleButtonCallback(engine::Ref*, TouchType type) {
    if (!isBattlePressAccepted(type)) {
        return;
    }
    UnitInterface* unit = refillTarget();
    Player* player = Player::getInstance();
    std::vector<Supply>& supplies = player->m_vSupplies;
    const auto bottle = std::find_if(supplies.begin(), supplies.end(), [](const Supply& supply) {
        return supply.m_eType == Supply::HealBottle;
    });
    // All conditions are tested before anything is spent, so a press at full health costs no
    // bottle.
    if (!unit || unit->hp >= unit->maxHp || bottle == supplies.end()) {
        return;
    }
    // Removes one record only and invalidates the iterator, which is not used again. The button is
    // refreshed afterwards so that it counts what is left, and the save comes after both changes.
    supplies.erase(bottle);
    healFully(*unit);
    configHPButtonAndHPDiamondButton(false);
    player->save2Flash();
    JniUtil::eventLog(BOTTLE_EVENT);
}

void DashBoard::hpDiamondButtonCallback(engine::Ref*, TouchType type) {
    if (!isBattlePressAccepted(type)) {
        return;
    }
    UnitInterface* unit = refillTarget();
    Player* player = Player::getInstance();
    // A balance equal to the price is enough, and the test keeps the subtraction below from going
    // under zero.
    if (!unit || player->m_nDiamond < DIAMOND_HEAL_PRICE || unit->hp >= unit->maxHp) {
        return;
    }
    player->m_nDiamond -= DIAMOND_HEAL_PRICE;
    healFully(*unit);
    configHPButtonAndHPDiamondButton(false);
    player->save2Flash();
    JniUtil::eventLog(DIAMOND_EVENT);
}

// --- pause

void DashBoard::pauseButtonCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    // With the pause panel already up, a further press ends here and does not schedule a second
    // pause.
    if (!scene || (scene->battlePause && scene->battlePause->isVisible())) {
        return;
    }
    if (BattleField* field = scene->battleField) {
        showNode(field->fortWarning, false);
        showNode(field->fortWarningHint, false);
    }
    showNode(scene->battlePause, true);
    delayPause();
}

// The director is paused by an action a moment later, not inside the touch callback, so the
// changes made by the press can still reach the screen before time stops.
void DashBoard::delayPause() {
    setTopEffectsGlobalZOrder0();
    runAction(engine::Sequence::create(engine::DelayTime::create(PAUSE_DELAY), engine::CallFunc::create([] {
                                           engine::Director::getInstance()->pause();
                                       })));
}
