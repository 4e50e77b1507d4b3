// The goal banner: bringing in each stage goal, completing it and going on to the next or to the win,
// and the goal-failed sequence of a loss.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfig.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

using Stage = StageConfigBaseInfor;

constexpr int GOAL_BANNER_Z_ORDER = 6;
constexpr const char* GOAL_BANNER_FRAME = "goal_sprite_background.png";
const engine::Rect GOAL_BANNER_CAP_INSETS(100, 0, 100, 39);
const engine::Size GOAL_BANNER_SIZE(330, 39);
constexpr float GOAL_TEXT_FONT_SIZE = 26.f;
constexpr const char* GOAL_COMPLETE_FRAME = "goal_complete.png";
constexpr const char* GOAL_FAILED_FRAME = "goal_failed.png";

// The banner's two places: large in the middle while a goal comes or goes, settled near the top.
const engine::Vec2 BANNER_CENTRE(550, 500);
const engine::Vec2 BANNER_SETTLED(320, 550);
const engine::Vec2 BANNER_LEAVING(0, 500);
constexpr float BANNER_ENTRY_SCALE = 3.f;
constexpr float BANNER_LARGE_SCALE = 1.5f;
constexpr float BANNER_MOVE_TIME = 0.3f;
constexpr float BANNER_APPEAR_DELAY = 0.5f;
constexpr float BANNER_GROW_TIME = 0.6f;
constexpr float BANNER_SHOW_TIME = 1.2f;
constexpr float BANNER_FAILED_SHOW_TIME = 1.8f;
// The stamps: they fade in at half size once the banner has grown.
constexpr float STAMP_DELAY = 0.3f;
constexpr float STAMP_TIME = 0.3f;
constexpr float STAMP_SCALE = 0.5f;

// The hook hint over the field on a luring goal.
constexpr int HOOK_HINT_Z_ORDER = 999999;
constexpr const char* HOOK_HINT_FRAME = "hookbosshint_back.png";
constexpr const wchar_t* HOOK_HINT_TEXT = L"不能击杀boss！需靠近boss后向后把boss引到我方城堡！";
constexpr float HOOK_HINT_FONT_SIZE = 32.f;
constexpr float HOOK_HINT_LABEL_SCALE = 0.9f;
constexpr unsigned int HOOK_HINT_PULSES = 3;
constexpr float HOOK_HINT_PULSE_TIME = 0.3f;
constexpr float HOOK_HINT_PULSE_SCALE = 1.2f;
constexpr float HOOK_HINT_REST = 2.f;
// On chapter 5 stage 9 the hint's text is green.
constexpr int32_t GREEN_HINT_CHAPTER = 5;
constexpr int32_t GREEN_HINT_STAGE = 9;
const engine::Color4B GREEN_HINT_COLOR(0, 255, 0, 255);

// The game mode's digits.
constexpr const char* GOAL_DIGITS = "Battle/goal_number.png";
constexpr int GOAL_DIGIT_SIZE = 20;
constexpr float GOAL_DIGIT_OFFSET = -4.f;

// Seconds from a goal's coming until it has settled; from the start of a switch until the next goal
// comes; from the start of the goal-failed sequence until the loss.
constexpr float GOAL_SETTLE_TIME = BANNER_APPEAR_DELAY + BANNER_SHOW_TIME + BANNER_MOVE_TIME;
constexpr float NEXT_GOAL_TIME = BANNER_MOVE_TIME + BANNER_SHOW_TIME + BANNER_MOVE_TIME;
constexpr float GOAL_FAIL_TIME = BANNER_MOVE_TIME + BANNER_FAILED_SHOW_TIME + BANNER_MOVE_TIME;

// The goals of the profile's stage in its chapter's record; none for a chapter without one.
size_t stageGoalCount() {
    StageConfigBaseInfor* record =
        StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
    return record ? record->getStageGoals().size() : 0;
}

engine::FiniteTimeAction* after(float seconds, const std::function<void()>& step) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step));
}

std::wstring number(int32_t value) {
    return std::to_wstring(value);
}

// The display name of a kind in a table of names; none for a kind outside it (the wildcard 14 names
// every boss at once).
template <typename Names> std::wstring nameOf(const Names& names, int32_t kind) {
    return kind >= 0 && static_cast<size_t>(kind) < names.size() ? names[static_cast<size_t>(kind)]
                                                                 : std::wstring();
}

std::wstring textOf(const Stage::StageGoal& goal) {
    return goal.text ? std::wstring(goal.text) : std::wstring();
}

// The banner's grow and move to `place`, together.
engine::FiniteTimeAction* bannerMove(float scale, const engine::Vec2& place) {
    return engine::Spawn::create(engine::ScaleTo::create(BANNER_MOVE_TIME, scale),
                                 engine::MoveTo::create(BANNER_MOVE_TIME, place));
}

engine::FiniteTimeAction* bannerLeave() {
    return engine::Spawn::create(engine::FadeOut::create(BANNER_MOVE_TIME),
                                 engine::MoveBy::create(BANNER_MOVE_TIME, BANNER_LEAVING));
}

// A stamp fading in on the banner; `done` once it has.
void stampIn(engine::Node* stamp, const std::function<void()>& done) {
    if (!stamp) {
        return;
    }
    stamp->setVisible(true);
    stamp->setOpacity(0);
    stamp->setScale(1.f);
    stamp->runAction(
        engine::Sequence::create(engine::DelayTime::create(STAMP_DELAY),
                                 engine::Spawn::create(engine::FadeIn::create(STAMP_TIME),
                                                       engine::ScaleTo::create(STAMP_TIME, STAMP_SCALE)),
                                 engine::CallFunc::create([done] {
                                     if (done) {
                                         done();
                                     }
                                 })));
}

engine::ui::TextAtlas* goalDigits(int32_t value) {
    engine::ui::TextAtlas* digits = engine::ui::TextAtlas::create(Util::TtoS(std::max(value, 0)), GOAL_DIGITS,
                                                                  GOAL_DIGIT_SIZE, GOAL_DIGIT_SIZE, "0");
    if (digits) {
        digits->setCharacterOffset(GOAL_DIGIT_OFFSET);
    }
    return digits;
}

} // namespace

void BattleScene::createGoalSprite() {
    engine::Scale9Sprite* banner =
        engine::Scale9Sprite::createWithSpriteFrameName(GOAL_BANNER_FRAME, GOAL_BANNER_CAP_INSETS);
    if (banner) {
        goalBanner = banner;
        addChild(banner, GOAL_BANNER_Z_ORDER);
        goalTextLabel = engine::Label::createWithSystemFont("", "", GOAL_TEXT_FONT_SIZE);
        banner->addChild(goalTextLabel);
        const engine::Size& size = banner->getContentSize();
        const engine::Vec2 stampPlace(size.width, size.height * 0.5f);
        goalCompleteStamp = Util::createFrameSprite(GOAL_COMPLETE_FRAME);
        goalFailedStamp = Util::createFrameSprite(GOAL_FAILED_FRAME);
        for (engine::Node* stamp : {goalCompleteStamp, goalFailedStamp}) {
            if (stamp) {
                banner->addChild(stamp);
                stamp->setPosition(stampPlace);
            }
        }
        if (goalFailedStamp) {
            goalFailedStamp->setVisible(false);
        }
    }

    // The game mode's icon: built with its digits, not shown.
    const int32_t mode = EnemyCreateManager::getInstance()->gameMode;
    if (mode >= 0 && static_cast<size_t>(mode) < GOAL_SPRITE_NAMES.size()) {
        goalModeIcon = Util::createFrameSprite(GOAL_SPRITE_NAMES[static_cast<size_t>(mode)]);
    }
    if (goalModeIcon && mode == StageConfigBaseInfor::DefendMode) {
        const Stage* record = StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
        const int32_t* seconds =
            record ? Stage::perStage(record->vDefendTime, Player::getInstance()->m_nCurStage) : nullptr;
        for (int32_t value :
             {seconds ? *seconds : 0, static_cast<int32_t>(EnemyCreateManager::getInstance()->waveClock)}) {
            if (engine::ui::TextAtlas* digits = goalDigits(value)) {
                goalModeIcon->addChild(digits);
            }
        }
    } else if (goalModeIcon && mode == StageConfigBaseInfor::HookBossMode) {
        if (engine::ui::TextAtlas* digits = goalDigits(hookSeconds - static_cast<int32_t>(battleTime))) {
            goalModeIcon->addChild(digits);
        }
    }
    showNewGoalAction();
}

std::wstring BattleScene::curGoalText() const {
    if (!battleField) {
        return std::wstring();
    }
    const Stage::StageGoal& goal = battleField->curGoal;
    switch (goal.goalType) {
    case Stage::GoalKillEnemies:
        return textOf(goal) + number(std::min(goal.progress, goal.targetCount)) + L"/" +
               number(goal.targetCount);
    case Stage::GoalKillBoss:
        return L"击杀BOSS" + nameOf(Boss::BOSS_NAME, goal.targetType);
    case Stage::GoalSoloBoss:
        return L"单挑BOSS" + nameOf(Boss::BOSS_NAME, goal.targetType);
    case Stage::GoalDestroyEnemyFort:
        return goal.text && std::wcslen(goal.text) > 2 ? textOf(goal) : L"摧毁敌方堡垒";
    case Stage::GoalDefendTime:
        return textOf(goal) + L"，剩余" + number(std::max(goal.targetCount - goal.progress, 0)) + L"秒";
    case Stage::GoalLureHookBoss:
        return L"引诱" + nameOf(Boss::BOSS_NAME, goal.targetType) + L"至我方 剩余" + number(hookSeconds) +
               L"秒";
    case Stage::GoalProtectAlly:
        return L"保护" + nameOf(Mentor::MENTOR_NAME, goal.targetType) + L"，" + number(goal.progress) + L"/" +
               number(goal.targetCount) + L"秒";
    case Stage::GoalChaseMessenger:
        return L"追杀信使：余烬之仆";
    case Stage::GoalEscortPrisonCar:
        return L"护送囚车至我方城堡";
    default:
        return std::wstring();
    }
}

void BattleScene::updateCurGoalText() {
    if (!goalBanner || !goalTextLabel) {
        return;
    }
    goalTextLabel->setString(Util::ws2Utf8(curGoalText()));
    goalBanner->setContentSize(GOAL_BANNER_SIZE);
    goalTextLabel->setPosition(GOAL_BANNER_SIZE.width * 0.5f, GOAL_BANNER_SIZE.height * 0.5f);
}

void BattleScene::setGoalBackGroundVisible(bool visible) {
    if (goalBanner) {
        goalBanner->setVisible(visible);
    }
}

void BattleScene::showNewGoalAction() {
    // Reports for the goal just completed keep arriving while it switches and set the met flag again;
    // left set, it would stand for the new goal: the next deferred switch would skip that goal unmet,
    // and the forts would take single hit points for good.
    goalMetPending = false;
    if (battleField) {
        battleField->updateCurStageGoal();
    }
    if (goalCompleteStamp) {
        goalCompleteStamp->setVisible(false);
    }
    updateCurGoalText();
    const auto settle = [this] {
        goalBannerBusy = false;
        if (battleField && battleField->curGoal.goalType == Stage::GoalLureHookBoss) {
            showHookHint();
        }
        if (goalMetPending) {
            switchToNextGoal();
        }
    };
    if (!goalBanner) {
        runAction(after(GOAL_SETTLE_TIME, settle));
        return;
    }
    engine::Node* banner = goalBanner;
    banner->setPosition(BANNER_CENTRE);
    banner->setScale(BANNER_ENTRY_SCALE);
    banner->setVisible(false);
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(BANNER_APPEAR_DELAY), engine::CallFunc::create([banner] {
            banner->setOpacity(255);
            banner->setVisible(true);
            banner->runAction(
                engine::EaseBackIn::create(engine::ScaleTo::create(BANNER_GROW_TIME, BANNER_LARGE_SCALE)));
        }),
        engine::DelayTime::create(BANNER_SHOW_TIME), bannerMove(1.f, BANNER_SETTLED),
        engine::CallFunc::create(settle)));
}

void BattleScene::showHookHint() {
    engine::Sprite* hint = Util::createFrameSprite(HOOK_HINT_FRAME);
    if (!hint) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addChild(hint, HOOK_HINT_Z_ORDER);
    hint->setPosition(visible.width * 0.5f, visible.height * 0.75f);
    engine::Label* text =
        engine::Label::createWithSystemFont(Util::ws2Utf8(HOOK_HINT_TEXT), "", HOOK_HINT_FONT_SIZE);
    text->setScale(HOOK_HINT_LABEL_SCALE);
    const Player* player = Player::getInstance();
    if (player->m_nCurChapter == GREEN_HINT_CHAPTER && player->m_nCurStage == GREEN_HINT_STAGE) {
        text->setTextColor(GREEN_HINT_COLOR);
    }
    hint->addChild(text);
    text->setPosition(hint->getContentSize().width * 0.5f, hint->getContentSize().height * 0.5f);
    hint->runAction(engine::Sequence::create(
        engine::Repeat::create(
            engine::Sequence::create(engine::ScaleTo::create(HOOK_HINT_PULSE_TIME, HOOK_HINT_PULSE_SCALE),
                                     engine::ScaleTo::create(HOOK_HINT_PULSE_TIME, 1.f),
                                     engine::DelayTime::create(HOOK_HINT_REST)),
            HOOK_HINT_PULSES),
        engine::RemoveSelf::create(true)));
}

void BattleScene::switchToNextGoal() {
    // A battle already won or lost completes no more goals: a late report would win it again, or win a
    // lost one.
    if (battleOver) {
        return;
    }
    // Refused while a switch runs, while the next goal's banner settles or while a dialogue is due: the
    // goal is met and waits for the deferred switch (the banner's settling, or the dialogue's end).
    if (!goalSwitchAllowed || goalBannerBusy) {
        goalMetPending = true;
        return;
    }
    goalSwitchAllowed = false;
    // The one place the goal index rises: a refused switch leaves it, so no caller can skip a goal.
    if (battleField) {
        battleField->goalIndex += 1;
    }
    goalMetPending = false;
    goalTextLive = false;
    const bool last = !battleField || static_cast<size_t>(battleField->goalIndex) >= stageGoalCount();
    if (last) {
        setForwardButtonEffect(false);
    }
    const auto next = [this, last] {
        if (!last) {
            showNewGoalAction();
        } else if (battleField) {
            battleField->setGameWin();
        }
        goalSwitchAllowed = true;
    };
    if (goalBanner) {
        goalBanner->runAction(engine::Sequence::create(bannerMove(BANNER_LARGE_SCALE, BANNER_CENTRE),
                                                       engine::DelayTime::create(BANNER_SHOW_TIME),
                                                       bannerLeave(), engine::CallFunc::create(next)));
    } else {
        runAction(after(NEXT_GOAL_TIME, next));
    }
    goalBannerBusy = true;
    if (last) {
        battleOver = true;
    }
    if (goalCompleteStamp) {
        stampIn(goalCompleteStamp, [this] { goalTextLive = true; });
    } else {
        runAction(after(STAMP_DELAY + STAMP_TIME, [this] { goalTextLive = true; }));
    }
}

void BattleScene::showGoalFail() {
    if (battleOver || !battleField) {
        return;
    }
    BattleField& field = *battleField;
    if (field.heroFort && field.heroFort->hp == 0) {
        field.followCamera = false;
        scrollBattleField2PositionByTime(engine::Vec2::ZERO, 0.5f, true);
    }
    field.setUnitsIdleAfterBattleFinishAndHideProjectiles();
    const auto lose = [this] {
        if (battleField) {
            battleField->setGameState(BattleField::GAME_STATE_LOSE);
        }
    };
    if (goalBanner) {
        // A switch or an entry still running would carry the failing banner off or bring the next goal.
        goalBanner->stopAllActions();
        goalBanner->setOpacity(255);
        goalBanner->setVisible(true);
        goalBanner->runAction(engine::Sequence::create(bannerMove(BANNER_LARGE_SCALE, BANNER_CENTRE),
                                                       engine::DelayTime::create(BANNER_FAILED_SHOW_TIME),
                                                       bannerLeave(), engine::CallFunc::create(lose)));
    } else {
        runAction(after(GOAL_FAIL_TIME, lose));
    }
    battleOver = true;
    if (goalCompleteStamp) {
        goalCompleteStamp->stopAllActions();
        goalCompleteStamp->setVisible(false);
    }
    stampIn(goalFailedStamp, nullptr);
}
