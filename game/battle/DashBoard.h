#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>
#include <vector>

namespace engine {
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

// The battle's head-up display, added by the battle scene at z 6: the hero's and the boss's bars and
// numbers, the skill, summon and special-attack buttons, the fury gauge, the combo counter, the HP refills
// and the pause button, from its layout. For now it keeps what the units drive: the hero bar and hp
// text, the combo and its last-hit time, the fury gauge and the dialog host; the buttons' behaviour
// arrives with the battle. Main thread only.
class DashBoard : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/Battle/DashBoard/DashBoardLayer_1.ExportJson";
    // The fury gauge fills from any start to full in this many seconds.
    static constexpr float FURY_FILL_TIME = 30.f;

    // Autoreleased; null when the layout cannot be loaded (the reader has logged its path).
    static DashBoard* create();
    // Binds the layout's widgets, sets the combo up hidden, makes the hidden fury gauge and, unless the
    // player steers an assisting hero, writes the hero's hp and maximum into the hp labels.
    bool init() override;

    // --- combo
    // One more hit into the combo (the caller has set `lastHitTime`): from the fifth hit on the counter
    // shows the count with a pulse; from the 30th the fire replaces the tag.
    void showCombo();

    // --- fury gauge (percent 0..100, the gauge's own percentage)
    // Restarts the fill from `fromPercent` to 100 over `seconds`; when full the special-attack button
    // becomes touchable and the gauge hides.
    void initFuryKillProgress(float seconds, float fromPercent);
    // Raises the fury by `points` percent, capped at 100 (full at once); a full gauge stays full. The
    // rest fills at 0.3 s per percent.
    void addFuryKillPoint(int points);
    // The fury now, percent.
    float getFuryPercent() const;

    // --- flash-kill charges
    // Pip n (1 to 7, "Dash_FlashPower" n below the pips' back) is visible exactly when n is at most the
    // hero's charges; all hidden without a hero.
    void setFlashKillPowerBlock();

    // --- boss bar
    // Writes the boss's hp and maximum into its labels and hp / maximum x 100 percent into its bar.
    void setBossHpBar(int32_t hp, int32_t maxHp);
    // The spawner's boss kind's icon into `bossIcon` (left as it is without a boss), the bar full.
    void configeBossIcon();
    // Shows or hides the boss icon and bar (the icon configured first when shown); `bossBarShown`
    // remembers it.
    void setBossIconAndHpVisible(bool show);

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
    engine::ui::ImageView* furySliceBack = nullptr;
    engine::ui::TextAtlas* furySliceCounter = nullptr;
    engine::ui::Widget* furySliceTitle = nullptr;
    engine::ui::ImageView* comboBack = nullptr;
    engine::ui::ImageView* comboTag = nullptr;
    engine::ui::TextAtlas* comboCounter = nullptr;
    engine::ui::TextAtlas* summonCountDown1 = nullptr;
    engine::ui::TextAtlas* summonCountDown2 = nullptr;
    engine::ui::Widget* flashPowerBack = nullptr;

    // --- state
    // Hero::s_ptrHero when the HUD was made; empty on the stages where an assisting hero is steered.
    engine::WeakRef<Hero> hero;
    // Radial gauge of "Dash_SpecialBack.png"; its percentage is the fury. A child of the HUD.
    engine::ProgressTimer* furyGauge = nullptr;
    // Frame animation that replaces the combo tag from the 30th hit; a sibling of the tag.
    engine::Sprite* comboFire = nullptr;
    int32_t comboCount = 0;
    bool bossBarShown = false;
    // Wall-clock seconds (the platform clock): the last combo check (the HUD's creation at first) and
    // the last hit that fed the combo (0 at first).
    int32_t lastComboCheck = 0;
    int32_t lastHitTime = 0;
    // The shared dialog host of the battle (retained); it has a parent only while a dialog is shown.
    engine::RefPtr<DialogBoxLayer> dialogBoxLayer;

protected:
    DashBoard() = default;

private:
    void initCombo();
    void initFuryGauge();
    void onFuryFull();
};
