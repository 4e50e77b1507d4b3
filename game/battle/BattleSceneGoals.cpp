// Switching from one stage goal to the next. The banner that shows it comes with the battle's screens;
// the guard flags already keep its times.
#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"

namespace {

// Seconds from the start of a switch until the goal text is live again, and until the next goal comes.
constexpr float GOAL_TEXT_BACK_TIME = 0.6f;
constexpr float NEXT_GOAL_TIME = 1.8f;
// Seconds from a goal's coming until it has settled.
constexpr float GOAL_SETTLE_TIME = 2.0f;

// The goals of the profile's stage in its chapter's record; none for a chapter without one.
size_t stageGoalCount() {
    StageConfigBaseInfor* record =
        StageConfig::getInstance()->chapterRecord(Player::getInstance()->m_nCurChapter);
    return record ? record->getStageGoals().size() : 0;
}

engine::FiniteTimeAction* after(float seconds, const std::function<void()>& step) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step));
}

} // namespace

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
    goalBannerBusy = true;
    if (last) {
        battleOver = true;
    }
    runAction(after(GOAL_TEXT_BACK_TIME, [this] { goalTextLive = true; }));
    runAction(after(NEXT_GOAL_TIME, [this, last] {
        if (!last) {
            showNewGoalAction();
        }
        goalSwitchAllowed = true;
    }));
}

void BattleScene::showNewGoalAction() {
    // Reports for the goal just completed keep arriving while it switches and set the met flag again;
    // left set, it would stand for the new goal: the next deferred switch would skip that goal unmet,
    // and the forts would take single hit points for good.
    goalMetPending = false;
    if (battleField) {
        battleField->updateCurStageGoal();
    }
    runAction(after(GOAL_SETTLE_TIME, [this] {
        goalBannerBusy = false;
        if (goalMetPending) {
            switchToNextGoal();
        }
    }));
}
