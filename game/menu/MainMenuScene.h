#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"
#include "game/units/Projectile.h"

#include <cstdint>
#include <vector>

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Layout;
} // namespace engine::ui

// The main menu over the world map, the hub between battles. For now: its header bar, the equipment
// and mission buttons that carry red-spot markers, the handbook marker, the stage buttons of the six
// chapters, the stage choice, and the refresh operations other screens call after they changed the
// profile. Main thread only.
class MainMenuScene : public LayerInterface {
public:
    static constexpr int32_t CHAPTER_COUNT = 6;
    static constexpr int32_t STAGE_COUNT = 10;
    // name, picture and z-order of the red-spot marker on the equipment and mission buttons
    static constexpr const char* RED_SPOT_NAME = "RedSpot";
    static constexpr const char* RED_SPOT_FRAME = "CompleteSpot.png";
    static constexpr int RED_SPOT_Z_ORDER = 1000;

    // Puts one red-spot marker on `button` at `position` (the button's own coordinates); a button that
    // already carries one, or a null button, is left as it is.
    static void addRedSpot(engine::Node* button, const engine::Vec2& position);

    // The live main menu; empty when there is none. Set by `init`, cleared first thing on leaving.
    static engine::WeakRef<MainMenuScene> s_ptrMainMenuScene;

    // A scene holding a new main menu layer.
    static engine::Scene* createScene();
    // Autoreleased; null when `init` fails.
    static MainMenuScene* create();
    bool init() override;
    void onExitTransitionDidStart() override;

    // Shows the handbook marker while any of the profile's BookNewMarks is set, hides it otherwise.
    // Nothing when the menu has no marker.
    void refreshBookRedSpot();

    // With event 2 and a stage button as sender: plays the dialog sound, makes that button's chapter
    // and stage the profile's chosen ones and adds the battle preparation of that stage over the map.
    void stageButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The open strengthening panel's fragment and coal labels; nothing when it is not open.
    void refreshEnpowerLayer();
    // The open equipment screen: hides its detail window, refreshes its suit panel and header labels.
    void refreshEquipmentLayer();
    // The open hero screen: its header labels and hero statistics.
    void refreshNewCharacterLayer();
    // Puts the "RedSpot" marker on the mission button when an achievement or daily mission has reached
    // its target and waits to be claimed; a marker already there is kept, never doubled.
    void isMissionAchievementComplete();

    // --- the previews' shots
    // Enters a shot fired for display (retained while listed).
    void addProjectile(Projectile* projectile);
    // Takes every used shot off its parent and out of `projectiles`; the screens with fighting previews
    // call it every frame.
    void removeUsedProjectile();
    // Shots fired by the previews (UnitInterface::remoteAttackInMainMenu), retained.
    std::vector<engine::RefPtr<Projectile>> projectiles;

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrPanel_MainMenu = nullptr;
    engine::ui::Button* m_ptrMainMenu_EquipmentButton = nullptr;
    engine::ui::Button* m_ptrMainMenu_MissionButton = nullptr;
    // the map's stage buttons, by chapter - 1, then stage - 1
    std::vector<std::vector<engine::ui::Button*>> m_vStageButtons;
    // The handbook marker: the red-spot sprite on the handbook button, owned by the button.
    engine::WeakRef<engine::Node> m_ptrBookRedSpot;

protected:
    MainMenuScene() = default;

private:
    void placeTitleLayer();
};
