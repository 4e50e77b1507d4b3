// The hero's fury kill: its timed course and the HUD's restoring at its end.
#include "engine/actions/Actions.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"

namespace {

// The pause between the end of the slicing and the end of the fury kill.
constexpr float FURY_STRIKE_TIME = 0.5f;

} // namespace

void Hero::setFuryKill() {
    inFuryKill = true;
    if (state == HeroStateSoulSwallow) {
        releaseSoulSwallow(); // its events are muted now: nothing would end the pull
    }
    const float slicing = DashBoard::FURY_SLICE_TIME + static_cast<float>(talentFuryKillTime);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(slicing), engine::CallFunc::create([this] { furySlicing = false; }),
        engine::DelayTime::create(FURY_STRIKE_TIME), engine::CallFunc::create([this] {
            inFuryKill = false;
            if (DashBoard* hud = BattleScene::runningDashBoard()) {
                hud->resetScreenInFuryKill(true);
                hud->initFuryKillProgress(DashBoard::FURY_FILL_TIME, furyGaugeStart);
                hud->resumeProgressRunning();
            }
        })));
}
