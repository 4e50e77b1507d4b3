#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/heroes/Mentor.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class BattleField;
class DashBoard;
class Hero;

// The battle's root layer. For now it holds what the units and the stage predicates use: the playfield,
// the world width, the hero, the flash-kill button's highlight and the red alert border as state, and
// the list of effects drawn on top; the rest of the scene arrives with the battle. Main thread only.
class BattleScene : public engine::Layer {
public:
    // The battle scene of the running battle, null when no battle scene exists. Not owned; set by
    // `init`, cleared when the scene leaves the stage or is destroyed.
    static BattleScene* s_ptrBattleScene;
    // (chapter, stage) of the stages on which the player steers this assisting hero instead of the hero.
    static const std::map<std::pair<int32_t, int32_t>, Mentor::MentorType> CONTROL_MENTOR_STAGE_INFOR;
    // The walkable world's width in every battle, pixels.
    static constexpr int32_t WORLD_WIDTH = 3976;

    // Autoreleased; null when the layer cannot be made.
    static BattleScene* create();
    // The scheduler back at normal speed, the playfield made and added; this scene becomes
    // s_ptrBattleScene.
    bool init() override;
    void onExit() override;
    ~BattleScene() override;

    // The playfield and the HUD of the running battle; null without a battle scene (or its HUD). Not
    // owned, valid for the current call.
    static BattleField* runningField() { return s_ptrBattleScene ? s_ptrBattleScene->battleField : nullptr; }
    static DashBoard* runningDashBoard() { return s_ptrBattleScene ? s_ptrBattleScene->dashBoard : nullptr; }

    // The profile's selected (chapter, stage) is a key of CONTROL_MENTOR_STAGE_INFOR.
    static bool isControlledMentorStage();

    // --- screen state the units drive
    // Shows (true) or hides the flash-kill button's highlight.
    void setForwardButtonEffect(bool on) { m_bForwardButtonEffect = on; }
    bool isForwardButtonEffectOn() const { return m_bForwardButtonEffect; }
    // The pulsing red border of low hit points.
    void showRedAlert() { m_bRedAlertShown = true; }
    void hideRedAlert() { m_bRedAlertShown = false; }
    bool isRedAlertShown() const { return m_bRedAlertShown; }
    // A damped vertical shake of the playfield (BattleSceneShake.cpp): six rounds of a move down and back
    // up by 20, 19 ... 15 px, about 0.5 s in all.
    void shakeWorld();
    // Forgets `node` in the list of effects drawn on top (and every entry whose node is gone).
    void removeTopEffects(engine::Node* node);
    // Enters `node` into the list of effects drawn on top; the node stays its parent's.
    void addTopEffect(engine::Node* node);
    // The top flag: the scene layer is visible or the HUD shows a dialog. While it holds, the units'
    // effects keep global z order 0; otherwise they are raised above everything.
    bool isEffectLayerShown() const;

    // --- goals
    // From the moment a stage goal is met until the next goal has been shown, and for good once the
    // battle is over: a goal met or waiting to switch, the banner switching, or the battle over.
    bool isGoalSwitching() const { return goalMetPending || goalBannerBusy || battleOver; }
    // Completes the current goal when switching is allowed, no switch is running and the battle is not
    // over: raises the playfield's goal index (the only place that does); 1.8 s later the next goal is
    // loaded and, 2.0 s after that, settled; after the last goal the battle is over. A call refused
    // while the battle goes on changes no goal index; it sets the met flag, which waits for the deferred
    // switch (the end of a dialogue, or the next goal's settling). Without a banner for now: the flags
    // keep the banner's times.
    void switchToNextGoal();
    // Loads the playfield's current goal; it settles 2.0 s later, and a goal met before that switches
    // then.
    void showNewGoalAction();

    // The playfield; owned by the scene's node tree.
    BattleField* battleField = nullptr;
    // The HUD; owned by the scene's node tree (z 6); null when its layout cannot be loaded.
    DashBoard* dashBoard = nullptr;
    // Width of the walkable world, pixels.
    int32_t worldWidth = WORLD_WIDTH;
    // The player's hero; stays empty on the stages where an assisting hero is steered.
    engine::WeakRef<Hero> hero;
    // Effect nodes the units drew above everything (not owned; a node gone reads null).
    std::vector<engine::WeakRef<engine::Node>> topEffects;
    // Battle clock in seconds.
    float battleTime = 0;
    // Seconds left to lure the hook boss (hook-boss mode).
    int32_t hookSeconds = 0;
    // The goal switch's guards: a met goal may switch at once; a goal was met and waits to switch;
    // progress changes refresh the goal text; a switch is running; the last goal was met or the battle
    // was lost.
    bool goalSwitchAllowed = true;
    bool goalMetPending = false;
    bool goalTextLive = true;
    bool goalBannerBusy = false;
    bool battleOver = false;

private:
    bool m_bForwardButtonEffect = false;
    bool m_bRedAlertShown = false;
};
