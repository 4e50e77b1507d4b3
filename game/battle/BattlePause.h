#pragma once

#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Button;
class Layout;
} // namespace engine::ui

// The pause dialog of a battle: made once by the battle scene (z 7, hidden), shown by the HUD's pause
// button before the director pauses. Continue hides it; again plays the same stage from its loading
// screen (never through the story comic); main menu stops the battle's sounds and units and returns to
// the world map. Each way out resumes the director. Main thread only.
class BattlePause : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/Battle/BattlePause/PauseLayer_1.ExportJson";

    BattlePause() = default;
    // False when the layer or its layout cannot be made.
    bool init() override;
    bool initWidgets();

    // Touch handlers; each acts on touch-ended only, after the double-tap guard.
    void continueCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void againCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void mainMenuCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrPanel = nullptr;
    engine::ui::Button* m_ptrContinueButton = nullptr;
    engine::ui::Button* m_ptrAgainButton = nullptr;
    engine::ui::Button* m_ptrMainMenuButton = nullptr;
};
