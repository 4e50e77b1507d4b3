#pragma once

#include "engine/animation/ArmatureAnimation.h"
#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Armature;
class ProgressTimer;
class Sprite;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class TextAtlas;
} // namespace ui
} // namespace engine
class Hero;
class Skill;
class UnitInterface;

// The battle's head-up display, added by the battle scene at z 6 and built from its layout: the hero's
// and the boss's bars and numbers, the two skill and two summon buttons with their cool-down overlays
// (DashBoardCoolDown.cpp), the special-attack button with the fury gauge and the slice panel
// (DashBoardFury.cpp), the flash-kill pips (DashBoardFlashKill.cpp), the combo counter, the two HP
// refills and the pause button (DashBoardCombo.cpp). Its frame hook and its 3 s and 1 s timers run while
// the battle scene is shown. Seconds and percent; main thread only.
class DashBoard : public LayerInterface {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static constexpr const char* LAYOUT_FILE = "UI/Battle/DashBoard/DashBoardLayer_1.ExportJson";
    // The fury gauge fills from any start to full in this many seconds.
    static constexpr float FURY_FILL_TIME = 30.f;
    // A skill timer carries this tag while its cool-down runs, 0 otherwise.
    static constexpr int SKILL_RUNNING_TAG = 1024;
    // Each of the controlled stage's two skill buttons opens with this cool-down.
    static constexpr float CONTROLLED_OPENING_COOL_DOWN = 13.f;
    // The fury kill's slice time before the hero's extra seconds.
    static constexpr float FURY_SLICE_TIME = 9.f;
    // The diamond heal's price.
    static constexpr int32_t DIAMOND_HEAL_PRICE = 10;

    // Autoreleased; null when the layout cannot be loaded (the reader has logged its path).
    static DashBoard* create();
    // Binds the layout's widgets and sets the HUD up (its widgets, the hero's numbers, the buttons'
    // pictures and overlays, the fury nodes, the refill button), then schedules the frame hook, the
    // combo check every 3 s and the assisting heroes' countdown every 1 s.
    bool init() override;
    // The first call starts the opening cool-downs; later calls do nothing.
    void update(float seconds) override;

    // --- the whole HUD
    // Shows or hides the HUD and the joystick; on: touch back on the special-attack button when the
    // fury is ready, on each skill and summon button that is not cooling down, on the shown refill and
    // on the pause button. In the solo-boss mode the summon buttons stay hidden.
    void setAllDashBoardButtonTouchable(bool on);
    // The fury-ready armature's and the fury cartoon's end (movement complete only): the first gives
    // way to the looping ready effect, the second hides and lets the hero's slicing start.
    void animationEvent(engine::Armature* armature, engine::MovementEventType type,
                        const std::string& movementName);

    // --- boss bar
    // Writes the boss's hp and maximum into its labels and hp / maximum x 100 percent into its bar.
    void setBossHpBar(int32_t hp, int32_t maxHp);
    // The spawner's boss kind's icon into `bossIcon` (left as it is without a boss), the bar full.
    void configeBossIcon();
    // Shows or hides the boss icon and bar (the icon configured first when shown); `bossBarShown`
    // remembers it.
    void setBossIconAndHpVisible(bool show);

    // --- skill and summon buttons (DashBoardCoolDown.cpp); slot 0 is button 1, slot 1 button 2
    // The profile's skills and assisting heroes on HUD slots 1 and 2 into the buttons' pictures; an
    // empty slot hides its button. The countdown labels hide.
    void loadButtonImage();
    // The cool-down overlays of the filled slots (no summon overlays in the solo-boss mode; the summon
    // countdowns become clones on their timers), then the fury nodes.
    void initCD();
    void skillButtonCallback(engine::Ref* sender, TouchType type);
    void soldierButtonCallback(engine::Ref* sender, TouchType type);
    // The hero's skill of the pressed button: its state, its cool-down of the kind's + its duration D,
    // the other skill locked for D; RushKill counts daily mission 3; the skill's achievement counts.
    void fireHeroSkill(engine::ui::Button* button);
    // The steered assisting hero's skill 1 or 2: its animation A, a cool-down of A + 20 s, the other
    // locked for A.
    void fireMentorSkill(engine::ui::Button* button);
    // Stops each running timer of `timers` but `index` whose time left is below `seconds` (it stays
    // shown and its button untouchable: the caller restarts it at once).
    void resetPreviousRunningCD(int index, std::vector<engine::ProgressTimer*>& timers,
                                std::vector<float>& totals, float seconds);
    // A cool-down's end: timer and plate hidden, the button touchable; `clearTag` for a skill timer.
    void resetProgressTimer(bool clearTag, engine::ProgressTimer* timer, engine::ui::Button* button);
    // Every second: each shown summon countdown goes down by one, and hides after showing "0"; nothing
    // on a controlled stage or during a fury kill.
    void mentorAliveCounterDown(float seconds);
    // Freezes and resumes every skill and summon cool-down.
    void pauseProgressRunning();
    void resumeProgressRunning();
    // Ends both skill cool-downs at once.
    void resetAllSkillProgressTimers();
    // The controlled stage's skill buttons: kind 4 (Selvyne) shows its two skills with overlays; any
    // other kind hides both buttons.
    void setup4ControlledMentorStage(int32_t kind);
    void hideMentorButtons4SoloMode();
    // Starts a cool-down of `seconds` on a slot's overlay (none without one): the button untouchable,
    // the overlay shown and running down from 100 %; at its end the overlay hides and the button is
    // touchable again. A skill timer carries SKILL_RUNNING_TAG meanwhile.
    void startSkillCoolDown(int slot, float seconds);
    void startSummonCoolDown(int slot, float seconds);
    // Seconds left on a skill slot's cool-down (0 when it is not running or the slot is empty).
    float skillCoolDownLeft(int slot) const;

    // --- fury gauge and fury kill (DashBoardFury.cpp); percent 0..100, the gauge's own percentage
    // Restarts the fill from `fromPercent` to 100 over `seconds`: the button shows, untouchable, the
    // ready nodes hide. When full the ready armature plays, the ready back shows and the button becomes
    // touchable.
    void initFuryKillProgress(float seconds, float fromPercent);
    // Raises the fury by `points` percent, capped at 100 (full at once); a full gauge stays full. The
    // rest fills at 0.3 s per percent.
    void addFuryKillPoint(int points);
    // The fury now, percent.
    float getFuryPercent() const;
    // Remembers whether the special-attack button is touchable.
    void saveFuryKillPreState();
    // Tutorial step 1's finish and finger on its first press; with the fury ready, the fury kill
    // starts (cartoon, HUD hidden, slice panel, cool-downs frozen). Every accepted press counts
    // achievement 34.
    void specialAttackButtonCallback(engine::Ref* sender, TouchType type);
    // The slice panel hidden, and its timer (not on a controlled stage).
    void initFuryKillSlice();
    // The slice panel for 9 s + the hero's extra seconds.
    void showFuryKillSlice();
    // The fury cartoon, hidden, on the battle scene at z 65534.
    void initFuryKillCartoon();
    // Hides (false) or restores (true) the HUD around a fury kill; the slice counts go back to 0.
    void resetScreenInFuryKill(bool show);

    // --- flash-kill charges
    // Pip n (1 to 7, "Dash_FlashPower" n below the pips' back) is visible exactly when n is at most the
    // hero's charges; all hidden without a hero.
    void setFlashKillPowerBlock();

    // --- combo, refills and pause (DashBoardCombo.cpp)
    // One more hit into the combo (the caller has set `lastHitTime`): from the fifth hit on the counter
    // shows the count with a pulse; from the 30th the fire replaces the tag.
    void showCombo();
    // Every 3 s: the combo stays only with more than five hits and the last hit 1 to 3 s after the last
    // check; else it is cleared. The display is left alone during a fury kill.
    void comboCheck(float seconds);
    // Exactly one refill shows: the bottle with the profile's count of heal bottles, or the diamond heal
    // at 10. `first` also moves both labels 3.5 left and tightens their digits.
    void configHPButtonAndHPDiamondButton(bool first);
    void hpBottleButtonCallback(engine::Ref* sender, TouchType type);
    void hpDiamondButtonCallback(engine::Ref* sender, TouchType type);
    // Shows the pause dialog (when there is one and it is not shown yet) and pauses the game.
    void pauseButtonCallback(engine::Ref* sender, TouchType type);
    // The top effects back to global z 0, then the director paused 0.01 s later.
    void delayPause();

    // --- top effects
    // Drops the gone entries of the battle scene's top-effect list and puts the others back to global
    // z order 0.
    void setTopEffectsGlobalZOrder0();

    // --- widgets, bound by name (null when the layout lacks one); owned by the layout
    engine::ui::Button* summonButton1 = nullptr;
    engine::ui::Button* summonButton2 = nullptr;
    engine::ui::Button* skillButton1 = nullptr;
    engine::ui::Button* skillButton2 = nullptr;
    engine::ui::Button* specialAttackButton = nullptr;
    engine::ui::Button* hpBottleButton = nullptr;
    engine::ui::Button* hpDiamondButton = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::ui::LoadingBar* heroHpBar = nullptr; // percent 0..100
    engine::ui::LoadingBar* bossHpBar = nullptr;
    engine::ui::ImageView* bossIcon = nullptr;
    engine::ui::Widget* bossHpBack = nullptr;
    engine::ui::ImageView* heroIcon = nullptr;
    engine::ui::Widget* heroHpBack = nullptr;
    engine::ui::TextAtlas* heroHpLabel = nullptr;
    engine::ui::TextAtlas* heroMaxHpLabel = nullptr;
    engine::ui::TextAtlas* bossHpLabel = nullptr;
    engine::ui::TextAtlas* bossMaxHpLabel = nullptr;
    engine::ui::TextAtlas* hpBottleCountLabel = nullptr;
    engine::ui::TextAtlas* hpDiamondLabel = nullptr;

    // --- state
    // Hero::s_ptrHero when the HUD was made; empty on the stages where an assisting hero is steered.
    engine::WeakRef<Hero> hero;
    // The cool-down overlays of slots 0 and 1 (null where the slot is empty), children of the HUD; each
    // timer holds its plate as its user object. `skillCoolDowns` holds the length of the cool-down last
    // started on each skill timer, seconds.
    std::vector<engine::ProgressTimer*> skillTimers;
    std::vector<float> skillCoolDowns;
    std::vector<engine::ProgressTimer*> summonTimers;
    // Radial gauge of "Dash_SpecialBack.png"; its percentage is the fury. A child of the HUD.
    engine::ProgressTimer* furyGauge = nullptr;
    // The looping ready effect above the special-attack button (made with the HUD, held).
    engine::RefPtr<engine::Sprite> furyReadyEffect;
    // The full-screen fury cartoon ("nuzhan"), a child of the battle scene.
    engine::Armature* furyCartoon = nullptr;
    // The ready animation ("BattleArmature_3") and the full gauge's picture at the button.
    engine::Armature* furyReadyArmature = nullptr;
    engine::Sprite* furyReadyBack = nullptr;
    bool openingCoolDownsStarted = false;
    // The slice time bar (filling upward) and the slice panel's widgets.
    engine::ProgressTimer* furySliceTimer = nullptr;
    engine::ui::ImageView* furySliceBack = nullptr;
    engine::ui::TextAtlas* furySliceCounter = nullptr;
    engine::ui::Widget* furySliceTitle = nullptr;
    bool bossBarShown = false;
    int32_t comboCount = 0;
    engine::ui::ImageView* comboBack = nullptr;
    engine::ui::ImageView* comboTag = nullptr;
    engine::ui::TextAtlas* comboCounter = nullptr;
    // Wall-clock seconds (the platform clock): the last combo check (the HUD's creation at first) and
    // the last hit that fed the combo (0 at first).
    int32_t lastComboCheck = 0;
    int32_t lastHitTime = 0;
    // Frame animation that replaces the combo tag from the 30th hit; a sibling of the tag.
    engine::Sprite* comboFire = nullptr;
    // The kind of the assisting hero summoned last (Mentor::MentorType); read only after a summon.
    int32_t summonedKind = 0;
    // The summon countdowns; from initCD on, clones on the summon timers.
    engine::ui::TextAtlas* summonCountDown1 = nullptr;
    engine::ui::TextAtlas* summonCountDown2 = nullptr;
    // "Dash_FlashPower" 1 to 7.
    std::vector<engine::ui::ImageView*> flashPowerPips;
    engine::ui::Widget* flashPowerBack = nullptr;
    bool specialTouchableBeforeFury = false;
    // The shared dialog host of the battle (retained); it has a parent only while a dialog is shown.
    engine::RefPtr<DialogBoxLayer> dialogBoxLayer;

protected:
    DashBoard() = default;

private:
    bool initWidgets();
    void initCombo();
    // The skill (slot 0 or 1) of the profile on HUD slot slot + 1, the assisting hero likewise; null
    // when the slot is empty.
    static const Skill* skillOnSlot(int slot);
    static const Mentor::BasicInfo* mentorOnSlot(int slot);
    engine::ui::Button* skillButton(int slot) const { return slot == 0 ? skillButton1 : skillButton2; }
    engine::ui::Button* summonButton(int slot) const { return slot == 0 ? summonButton1 : summonButton2; }
    engine::ui::TextAtlas*& summonCountDown(int slot) {
        return slot == 0 ? summonCountDown1 : summonCountDown2;
    }
    // Where `node` stands, in the HUD's own space.
    engine::Vec2 positionOnHud(const engine::Node* node) const;
    // The overlay of `picture` over `button`: a black radial timer and a dimmer plate, hidden.
    engine::ProgressTimer* makeCoolDownOverlay(engine::ui::Button* button, const std::string& picture,
                                               bool summon);
    void startCoolDown(engine::ProgressTimer* timer, engine::ui::Button* button, float seconds, bool skill);
    static bool isSkillTimerRunning(const engine::ProgressTimer* timer);
    void startOpeningCoolDowns();
    void initFuryNodes();
    void onFuryFull();
    void startFuryKill();
    void showGuideFinger();
    // The unit the refills heal: the steered unit, else the hero; null when neither lives.
    UnitInterface* refillTarget() const;
    void healFully(UnitInterface& unit);
    // A button press is taken: touch ended and the battle neither won, lost, at its result nor over.
    static bool isBattlePressAccepted(TouchType type);
};
