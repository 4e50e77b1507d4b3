// The HUD's skill and summon buttons: their pictures, cool-down overlays, presses and countdowns.
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/director/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Achievement.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/stage/StageConfigBaseInfor.h"

#include <cstdlib>
#include <string>

namespace {

// Slots count from 0 here, while the dashboard index in the skill and assisting-hero records
// counts from 1.
constexpr int SLOT_COUNT = 2;
constexpr uint8_t TIMER_OPACITY = 160;
constexpr uint8_t PLATE_OPACITY = 75;
constexpr float COUNTDOWN_OFFSET = -10.f;
const engine::Color3B BLACK(0, 0, 0);
const engine::Vec2 SUMMON_OVERLAY_ANCHOR(0.5f, 0.f);
// The other summon button stays locked this long after a summon.
constexpr float OTHER_SUMMON_LOCK = 1.f;
// A controlled assisting hero's skill: its state and animation, and what its cool-down adds.
constexpr int MENTOR_SKILL1_STATE = 5;
constexpr int MENTOR_SKILL2_STATE = 6;
constexpr float MENTOR_SKILL_EXTRA_COOL_DOWN = 20.f;
constexpr const char* SELVYNE_SKILL_PICTURES[SLOT_COUNT] = {"Selvyne_Skill1.png", "Selvyne_Skill2.png"};
// The summon's point is drawn this far around the hero.
constexpr int SUMMON_SPREAD_X_MIN = -50;
// The range runs from -50 to 0, so the point lies level with the hero or to its left.
constexpr int SUMMON_SPREAD_X_MAX = 0;
constexpr int SUMMON_SPREAD_Y = 5;
constexpr const char* SUMMON_SOUND = "Audio/BattleField/Mentor/mentor_appear";
constexpr Player::GuideStep GUIDE_BATTLE_SPECIAL_ATTACK = 1;
constexpr Player::GuideStep GUIDE_SUMMON_MENTOR = 12;
constexpr int SKILL_GUIDE_PANEL = 4;
constexpr int SUMMON_GUIDE_PANEL = 6;

// Each step is one bit of the player's guide mask: step 1 tests the value 2, step 12 tests 4096.
bool isGuideStepDone(Player::GuideStep step) {
    return (Player::getInstance()->m_nGuideStep2 & (1u << step)) != 0;
}

void hideGuidePanel(int panel) {
    if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
        guide->hidePanel(panel);
    }
}

// The button picture of a skill record; empty for a kind without one.
std::string skillPicture(const Skill* skill) {
    if (!skill || skill->type < 0 || static_cast<size_t>(skill->type) >= Skill::s_vSkillResNames.size()) {
        return std::string();
    }
    return Skill::s_vSkillResNames[static_cast<size_t>(skill->type)];
}

// The summon button picture of an assisting-hero record; empty for a kind without one (the second
// forms have none: their record's button stays hidden).
std::string mentorPicture(const Mentor::BasicInfo* mentor) {
    if (!mentor || mentor->m_eType < 0 ||
        static_cast<size_t>(mentor->m_eType) >= Mentor::s_vMentorAvatar4Battle.size()) {
        return std::string();
    }
    return Mentor::s_vMentorAvatar4Battle[static_cast<size_t>(mentor->m_eType)];
}

// Finds the dark plate that makeCoolDownOverlay stored as the timer's user object. The result is
// null without a timer or when that object is no node, so callers test it.
engine::Node* plateOf(const engine::ProgressTimer* timer) {
    return timer ? dynamic_cast<engine::Node*>(timer->getUserObject()) : nullptr;
}

void setTouch(engine::ui::Widget* widget, bool on) {
    if (widget) {
        widget->setTouchEnabled(on);
    }
}

// The timer lists may still be empty and may hold null for a slot without an overlay. Both cases,
// and a slot out of range, give null, so one test covers them.
engine::ProgressTimer* timerAt(const std::vector<engine::ProgressTimer*>& timers, int slot) {
    return slot >= 0 && slot < static_cast<int>(timers.size()) ? timers[static_cast<size_t>(slot)] : nullptr;
}

} // namespace

// Slot 0 matches index 1 and slot 1 matches index 2; the first match wins, and null means the slot
// is empty. The pointer leads into the player's own list, so it must not be kept across a change
// to that list.
const Skill* DashBoard::skillOnSlot(int slot) {
    for (const Skill& skill : Player::getInstance()->m_vSkills) {
        if (skill.dashBoardIndex == slot + 1) {
            return &skill;
        }
    }
    return nullptr;
}

// Works as skillOnSlot does, including the step from slot to index and the limited life of the
// pointer.
const Mentor::BasicInfo* DashBoard::mentorOnSlot(int slot) {
    for (const Mentor::BasicInfo& mentor : Player::getInstance()->m_vMentorInfos) {
        if (mentor.m_nDashBoardIndex == slot + 1) {
            return &mentor;
        }
    }
    return nullptr;
}

// The layout may nest a button in other nodes, while the overlays are direct children of the HUD.
// The position therefore goes from the parent's space to the world and back into the HUD's. The
// node itself must not be null.
engine::Vec2 DashBoard::positionOnHud(const engine::Node* node) const {
    const engine::Node* holder = node->getParent();
    return convertToNodeSpace(holder ? holder->convertToWorldSpace(node->getPosition())
                                     : node->getPosition());
}

void DashBoard::loadButtonImage() {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::pair<engine::ui::Button*, std::string> buttons[] = {
            {skillButton(slot), skillPicture(skillOnSlot(slot))},
            {summonButton(slot), mentorPicture(mentorOnSlot(slot))},
        };
        for (const auto& [button, picture] : buttons) {
            if (!button) {
                continue;
            }
            // An empty name means that nothing usable is on the slot, so its button is hidden. A
            // button with a picture keeps the visibility it has.
            if (picture.empty()) {
                button->setVisible(false);
            } else {
                button->loadTextureNormal(picture, engine::ui::TextureResType::PLIST);
            }
        }
    }
    for (engine::ui::TextAtlas* countDown : {summonCountDown1, summonCountDown2}) {
        if (countDown) {
            countDown->setVisible(false);
        }
    }
}

// Builds the overlays over the skill and summon buttons, then the fury nodes. A slot without a
// picture keeps a null timer, and the other methods take that as a slot to skip.
void DashBoard::initCD() {
    skillTimers.assign(SLOT_COUNT, nullptr);
    summonTimers.assign(SLOT_COUNT, nullptr);
    skillCoolDowns.assign(SLOT_COUNT, 0.f);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::string picture = skillPicture(skillOnSlot(slot));
        if (!picture.empty()) {
            skillTimers[static_cast<size_t>(slot)] = makeCoolDownOverlay(skillButton(slot), picture, false);
        }
    }
    // In solo-boss mode the loop does not run at all, so every summon timer stays null and no
    // summon cool-down can start.
    const bool soloBoss = EnemyCreateManager::getInstance()->gameMode == StageConfigBaseInfor::SoloBossMode;
    for (int slot = 0; !soloBoss && slot < SLOT_COUNT; ++slot) {
        const std::string picture = mentorPicture(mentorOnSlot(slot));
        engine::ProgressTimer* timer =
            picture.empty() ? nullptr : makeCoolDownOverlay(summonButton(slot), picture, true);
        summonTimers[static_cast<size_t>(slot)] = timer;
        // Bound by reference, so the assignment of the copy below replaces the pointer the HUD
        // uses from then on.
        engine::ui::TextAtlas*& countDown = summonCountDown(slot);
        if (!timer || !countDown) {
            continue;
        }
        // The layout's label stays where it is, hidden; the HUD goes on with a copy on the timer.
        auto* copy = dynamic_cast<engine::ui::TextAtlas*>(countDown->clone());
        if (copy) {
            copy->setCharacterOffset(COUNTDOWN_OFFSET);
            copy->setVisible(false);
            // As a child of the timer the copy is drawn only while the overlay itself is visible,
            // and it moves with it.
            timer->addChild(copy);
            countDown = copy;
        }
    }
    initFuryNodes();
}

// Makes two black copies of the button's picture: a radial timer that sweeps away and a fainter
// plate that stays whole under or over it for the entire cool-down. Both start hidden. A null
// button or a missing picture frame gives null, and nothing is added.
engine::ProgressTimer* DashBoard::makeCoolDownOverlay(engine::ui::Button* button, const std::string& picture,
                                                      bool summon) {
    engine::Sprite* face = button ? engine::Sprite::createWithSpriteFrameName(picture) : nullptr;
    engine::Sprite* plate = button ? engine::Sprite::createWithSpriteFrameName(picture) : nullptr;
    if (!face || !plate) {
        return nullptr;
    }
    face->setColor(BLACK);
    engine::ProgressTimer* timer = engine::ProgressTimer::create(face);
    timer->setType(engine::ProgressTimer::Type::RADIAL);
    plate->setColor(BLACK);
    plate->setOpacity(PLATE_OPACITY);
    // The position is read once, so the overlay does not follow a button that moves later.
    const engine::Vec2 at = positionOnHud(button);
    for (engine::Node* node : {static_cast<engine::Node*>(timer), static_cast<engine::Node*>(plate)}) {
        node->setPosition(at);
        node->setVisible(false);
        if (summon) {
            node->setAnchorPoint(SUMMON_OVERLAY_ANCHOR);
        }
        addChild(node);
    }
    // This link is the only way back from the timer to its plate; plateOf and the fury kill's
    // screen reset rely on it.
    timer->setUserObject(plate);
    return timer;
}

// --- starting and ending a cool-down

void DashBoard::startCoolDown(engine::ProgressTimer* timer, engine::ui::Button* button, float seconds,
                              bool skill) {
    // The sweep and the unlocking form one sequence on the timer. Stopping the timer's actions
    // therefore also drops the unlocking, and whoever does that must restart the cool-down or call
    // resetProgressTimer. The timer must not be null; the button may be.
    engine::Action* run = engine::Sequence::create(
        engine::ProgressFromTo::create(seconds, 100.f, 0.f),
        engine::CallFunc::create([this, skill, timer, button] { resetProgressTimer(skill, timer, button); }));
    // The button stays locked until the sequence ends. An earlier run is not stopped here, and two
    // runs on one timer would both write its percentage, so the skill presses test for a running
    // timer first.
    setTouch(button, false);
    timer->setVisible(true);
    if (engine::Node* plate = plateOf(timer)) {
        plate->setVisible(true);
    }
    timer->setOpacity(TIMER_OPACITY);
    timer->setReverseDirection(true);
    // Full from the start: the run steps from the next frame on, and a summon timer at 0 reads idle.
    timer->setPercentage(100.f);
    timer->runAction(run);
    // Only skill timers carry the running tag. Summon timers are judged by their percentage
    // instead.
    if (skill) {
        timer->setTag(SKILL_RUNNING_TAG);
    }
}

void DashBoard::startSkillCoolDown(int slot, float seconds) {
    if (engine::ProgressTimer* timer = timerAt(skillTimers, slot)) {
        startCoolDown(timer, skillButton(slot), seconds, true);
        // The timer knows just a percentage; this total is what turns it back into seconds in
        // skillCoolDownLeft and resetPreviousRunningCD.
        skillCoolDowns[static_cast<size_t>(slot)] = seconds;
    }
}

void DashBoard::startSummonCoolDown(int slot, float seconds) {
    if (engine::ProgressTimer* timer = timerAt(summonTimers, slot)) {
        startCoolDown(timer, summonButton(slot), seconds, false);
    }
}

// Reached from the end of a run and from resetAllSkillProgressTimers. It hides the overlay and
// unlocks the button, but leaves the percentage alone, which is why skill timers are judged by
// their tag.
void DashBoard::resetProgressTimer(bool clearTag, engine::ProgressTimer* timer, engine::ui::Button* button) {
    if (!timer) {
        return;
    }
    timer->setVisible(false);
    if (engine::Node* plate = plateOf(timer)) {
        plate->setVisible(false);
    }
    setTouch(button, true);
    if (clearTag) {
        timer->setTag(0);
    }
}

// The tag still tells the truth when the overlay is hidden during a fury kill, which visibility
// would not.
bool DashBoard::isSkillTimerRunning(const engine::ProgressTimer* timer) {
    return timer && timer->getTag() == SKILL_RUNNING_TAG;
}

float DashBoard::skillCoolDownLeft(int slot) const {
    const engine::ProgressTimer* timer = timerAt(skillTimers, slot);
    if (!isSkillTimerRunning(timer)) {
        return 0.f;
    }
    // At 25 percent of a 12-second cool-down this gives 0.25 * 12 = 3 seconds.
    return timer->getPercentage() / 100.f * skillCoolDowns[static_cast<size_t>(slot)];
}

// Starts the battle with the buttons on cool-down, for each slot that has an overlay.
void DashBoard::startOpeningCoolDowns() {
    const bool controlled = BattleScene::isControlledMentorStage();
    const Hero* battleHero = hero.get();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const Mentor::BasicInfo* mentor = mentorOnSlot(slot);
        // An overlay was made only for a kind that has a picture, so this test also keeps out the
        // negative kinds that must not index the table below.
        if (timerAt(summonTimers, slot) && mentor) {
            const float cut = battleHero ? battleHero->talentMentorOpeningCoolDown : 0.f;
            startSummonCoolDown(slot, Mentor::s_vCoolDown[static_cast<size_t>(mentor->m_eType)] - cut);
        }
        if (timerAt(skillTimers, slot)) {
            const Skill* skill = skillOnSlot(slot);
            // On a controlled stage the buttons do not belong to the player's skill records, so a
            // fixed time is used. Elsewhere the skill's own cool-down counts, and an empty slot or
            // unknown kind gets 0 seconds, which ends at the first step.
            float seconds = CONTROLLED_OPENING_COOL_DOWN;
            if (!controlled) {
                seconds =
                    skill && skill->type >= 0 && static_cast<size_t>(skill->type) < Skill::s_vCoolDown.size()
                        ? Skill::s_vCoolDown[static_cast<size_t>(skill->type)]
                        : 0.f;
            }
            startSkillCoolDown(slot, seconds);
        }
    }
}

// --- skill presses

void DashBoard::skillButtonCallback(engine::Ref* sender, TouchType type) {
    if (!isBattlePressAccepted(type)) {
        return;
    }
    // Runs at every accepted press for as long as the step's bit is clear: it resumes the director
    // but does not finish the step itself.
    if (!isGuideStepDone(GUIDE_BATTLE_SPECIAL_ATTACK)) {
        hideGuidePanel(SKILL_GUIDE_PANEL);
        engine::Director::getInstance()->resume();
    }
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (BattleScene::isControlledMentorStage()) {
        fireMentorSkill(button);
    } else {
        fireHeroSkill(button);
    }
}

// Makes way for a lock of the given seconds on the other slots. A running timer with less time
// left is stopped and its tag cleared, so the caller finds it idle and starts the longer lock.
// With 10 percent of 20 seconds left, a 3-second skill replaces the remaining 2 seconds; with 5
// seconds left the timer runs on.
void DashBoard::resetPreviousRunningCD(int index, std::vector<engine::ProgressTimer*>& timers,
                                       std::vector<float>& totals, float seconds) {
    for (size_t i = 0; i < timers.size(); ++i) {
        engine::ProgressTimer* timer = timers[i];
        if (static_cast<int>(i) == index || !isSkillTimerRunning(timer) || i >= totals.size()) {
            continue;
        }
        const float left = timer->getPercentage() / 100.f * totals[i];
        if (seconds > left) {
            // The unlocking at the end of the old run goes with it, so the button stays locked
            // until the caller has started the new one.
            timer->stopAllActions();
            timer->setTag(0);
        }
    }
}

// Plays the hero's skill, puts its slot on cool-down and locks the other slot while the skill
// lasts. A sender other than the second button counts as slot 0.
void DashBoard::fireHeroSkill(engine::ui::Button* button) {
    const int slot = button && button == skillButton2 ? 1 : 0;
    const Skill* onSlot = skillOnSlot(slot);
    if (!onSlot || onSlot->type < 0 || static_cast<size_t>(onSlot->type) >= Skill::s_vCoolDown.size()) {
        return;
    }
    // A copy, taken before the loop below clears the event count, so the achievement at the end
    // gets the record as it was at the press.
    const Skill used = *onSlot;
    const size_t kind = static_cast<size_t>(used.type);
    // The hero's events count this use afresh in the record of the kind it plays.
    for (Skill& record : Player::getInstance()->m_vSkills) {
        if (record.type == used.type) {
            record.eventCount = 0;
        }
    }
    if (Hero* battleHero = hero.get(); battleHero && kind < Skill::s_vHeroState.size()) {
        const int state = Skill::s_vHeroState[kind];
        battleHero->setState(state, Hero::ARMATURE_STATE.at(static_cast<size_t>(state)), true);
    }
    const float duration = used.getDuration();
    resetPreviousRunningCD(slot, skillTimers, skillCoolDowns, duration);
    if (timerAt(skillTimers, slot) && !isSkillTimerRunning(timerAt(skillTimers, slot))) {
        // The cool-down proper begins when the skill ends: a 2-second skill with an 8-second
        // cool-down locks its own slot for 10 seconds and the other for 2.
        startSkillCoolDown(slot, Skill::s_vCoolDown[kind] + duration);
    }
    const int other = 1 - slot;
    if (timerAt(skillTimers, other) && !isSkillTimerRunning(timerAt(skillTimers, other))) {
        startSkillCoolDown(other, duration);
    }
    Player* player = Player::getInstance();
    // The size test guards the index, since a profile may hold fewer missions than this kind
    // needs.
    if (used.type == Skill::RushKill && player->m_vMissions.size() > Mission::UseRushKill) {
        player->m_vMissions[Mission::UseRushKill].dailyMissionCountUp(Mission::UseRushKill);
        player->save2Flash();
    }
    if (Achievement* achievement = Achievement::ofProfile(used.type)) {
        achievement->skillAchievement(used);
    }
}

// Does for the steered unit what fireHeroSkill does for the hero, with the length of the unit's
// animation as the skill's duration.
void DashBoard::fireMentorSkill(engine::ui::Button* button) {
    const int slot = button && button == skillButton2 ? 1 : 0;
    const int state = slot == 1 ? MENTOR_SKILL2_STATE : MENTOR_SKILL1_STATE;
    const std::string& name = Mentor::ARMATURE_STATE.at(static_cast<size_t>(state));
    BattleField* field = BattleScene::runningField();
    UnitInterface* steered = field ? field->controlledUnit.get() : nullptr;
    // Stays 0 when there is no unit, no skeleton or no animation of that name. The pressed slot
    // then gets just the fixed 20 seconds, and an idle other slot is free again at once.
    float length = 0.f;
    if (steered && steered->skeleton) {
        if (const engine::SkeletonAnimationData* animation = steered->skeleton->findAnimation(name)) {
            length = animation->duration;
        }
    }
    if (steered) {
        steered->setState(state, name, true);
    }
    resetPreviousRunningCD(slot, skillTimers, skillCoolDowns, length);
    if (timerAt(skillTimers, slot) && !isSkillTimerRunning(timerAt(skillTimers, slot))) {
        startSkillCoolDown(slot, length + MENTOR_SKILL_EXTRA_COOL_DOWN);
    }
    const int other = 1 - slot;
    if (timerAt(skillTimers, other) && !isSkillTimerRunning(timerAt(skillTimers, other))) {
        startSkillCoolDown(other, length);
    }
}

// Only Selvyne has skill buttons on a controlled stage; for any other kind both are hidden and the
// timers are left untouched. For Selvyne the skill overlays are built from fixed pictures, not
// from the player's skills.
void DashBoard::setup4ControlledMentorStage(int32_t kind) {
    if (kind != Mentor::Selvyne) {
        for (engine::ui::Button* button : {skillButton1, skillButton2}) {
            if (button) {
                button->setVisible(false);
            }
        }
        return;
    }
    skillTimers.assign(SLOT_COUNT, nullptr);
    skillCoolDowns.assign(SLOT_COUNT, 0.f);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        engine::ui::Button* button = skillButton(slot);
        if (!button) {
            continue;
        }
        button->loadTextureNormal(SELVYNE_SKILL_PICTURES[slot], engine::ui::TextureResType::PLIST);
        skillTimers[static_cast<size_t>(slot)] =
            makeCoolDownOverlay(button, SELVYNE_SKILL_PICTURES[slot], false);
    }
}

// --- summons

void DashBoard::soldierButtonCallback(engine::Ref* sender, TouchType type) {
    if (!isBattlePressAccepted(type)) {
        return;
    }
    // The guide waits for this press, so its panel goes, its step is finished and the director
    // resumes before the summon is handled.
    if (BattleScene::isBovrakChieftainCdReady()) {
        hideGuidePanel(SUMMON_GUIDE_PANEL);
        GuideLayer::finishStep(GUIDE_SUMMON_MENTOR);
        engine::Director::getInstance()->resume();
    }
    const int slot = sender && sender == summonButton2 ? 1 : 0;
    const Mentor::BasicInfo* onSlot = mentorOnSlot(slot);
    // The kind indexes the alive-time and cool-down tables below, so anything outside their range
    // ends the press here.
    if (!onSlot || onSlot->m_eType < 0 || onSlot->m_eType >= Mentor::MENTOR_TYPE_COUNT) {
        return;
    }
    const Mentor::MentorType kind = onSlot->m_eType;
    if (engine::ui::TextAtlas* countDown = summonCountDown(slot)) {
        countDown->setVisible(true);
        countDown->setString(Util::TtoS(static_cast<int>(Mentor::s_vAliveTime[static_cast<size_t>(kind)])));
    }
    // The press creates no unit itself: it records the kind here and starts the summon armature
    // further down.
    summonedKind = kind;
    const Hero* battleHero = hero.get();
    // The flag is worth one second and the talent adds its own value, so a flag with a talent of 2
    // shortens the cool-down by 3 seconds.
    const float cut =
        battleHero ? (battleHero->summonCoolDownCut ? 1.f : 0.f) + battleHero->talentMentorCoolDown : 0.f;
    startSummonCoolDown(slot, Mentor::s_vCoolDown[static_cast<size_t>(kind)] - cut);
    const engine::ProgressTimer* other = timerAt(summonTimers, 1 - slot);
    // At 0 the other timer is idle and gets the short lock. One still running is left alone,
    // because a second run would fight with the first over the percentage.
    if (other && other->getPercentage() <= 0.f) {
        startSummonCoolDown(1 - slot, OTHER_SUMMON_LOCK);
    }
    BattleField* field = BattleScene::runningField();
    if (battleHero && field && field->summonArmature) {
        engine::Vec2 point =
            battleHero->getPosition() +
            engine::Vec2(static_cast<float>(Util::random(SUMMON_SPREAD_X_MIN, SUMMON_SPREAD_X_MAX)),
                         static_cast<float>(Util::random(-SUMMON_SPREAD_Y, SUMMON_SPREAD_Y)));
        battleHero->getAppropriatePosition(point);
        field->summonArmature->setPosition(point);
        field->summonArmature->setVisible(true);
        field->summonArmature->getAnimation()->playWithIndex(0);
    }
    Util::playSound(SUMMON_SOUND);
    if (Achievement* achievement = Achievement::ofProfile(Achievement::FIRST_SUMMON_SLOT + kind)) {
        achievement->summonMentorAchievement(kind);
    }
}

// Takes one off each visible countdown per call. The label's text is the only store of the number,
// so it must stay a plain integer.
void DashBoard::mentorAliveCounterDown(float) {
    // Returning early freezes the numbers during a fury kill, along with the overlays that
    // startFuryKill pauses.
    if (BattleScene::isControlledMentorStage() || BattleScene::isFuryKillRunning()) {
        return;
    }
    for (engine::ui::TextAtlas* countDown : {summonCountDown1, summonCountDown2}) {
        if (!countDown || !countDown->isVisible()) {
            continue;
        }
        const int left = std::atoi(countDown->getString().c_str());
        // The 0 stays up for one call before the label goes: a countdown at 2 shows 1, then 0, and
        // is hidden by the third call.
        if (left != 0) {
            countDown->setString(Util::TtoS(left - 1));
        } else {
            countDown->setVisible(false);
        }
    }
}

// --- freezing and clearing

void DashBoard::pauseProgressRunning() {
    for (const std::vector<engine::ProgressTimer*>* timers : {&skillTimers, &summonTimers}) {
        for (engine::ProgressTimer* timer : *timers) {
            if (timer && timer->isRunning()) {
                timer->pause();
            }
        }
    }
}

void DashBoard::resumeProgressRunning() {
    for (const std::vector<engine::ProgressTimer*>* timers : {&skillTimers, &summonTimers}) {
        for (engine::ProgressTimer* timer : *timers) {
            if (timer) {
                timer->resume();
            }
        }
    }
}

// Ends all skill cool-downs at once. Stopping the actions drops the unlocking step, so
// resetProgressTimer is called by hand. Summon timers are not touched.
void DashBoard::resetAllSkillProgressTimers() {
    for (int slot = 0; slot < static_cast<int>(skillTimers.size()); ++slot) {
        if (engine::ProgressTimer* timer = skillTimers[static_cast<size_t>(slot)]) {
            timer->stopAllActions();
            resetProgressTimer(true, timer, skillButton(slot));
        }
    }
}

// Hiding lasts through a fury kill as well: resetScreenInFuryKill brings back only summon buttons
// that have a timer, and initCD makes none in solo-boss mode.
void DashBoard::hideMentorButtons4SoloMode() {
    for (engine::ui::Button* button : {summonButton1, summonButton2}) {
        if (button) {
            button->setVisible(false);
        }
    }
}
