#pragma once

#include "engine/ui/ImageView.h"
#include "game/ui/LayerInterface.h"

// The picture bubble the world map shows while a finger rests on a reward box: which stage gives the
// reward, what kind of reward it is, and who or what is won. The main menu constructs it, calls init
// (autoreleasing it on success, deleting it otherwise), adds it to the box widget and loads the three
// pictures from the sprite-frame cache. No shade, no header bar, no buttons.
class MainMenuBoxTip : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MainMenuBoxTip/MainMenuBoxTip_1.ExportJson";

    MainMenuBoxTip() = default;
    // False when the layout could not be loaded.
    bool init() override;
    bool initWidgets();

    engine::ui::ImageView* m_ptrMainMenuBox_Stage = nullptr;
    engine::ui::ImageView* m_ptrMainMenuBox_Tip = nullptr;
    engine::ui::ImageView* m_ptrMainMenuBox_Character = nullptr;
};
