#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Button;
class ImageView;
class TextAtlas;
} // namespace engine::ui
class MainMenuScene;

// The header bar across the top of the menu screens: the back button and the screen's title picture
// on the left, the player's coins and diamonds on the right, each in a slot that opens the shop on its
// recharge tab. Each screen with a bar makes its own in its init (`createTitle(this)`) and keeps it in
// m_ptrTitleLayer; layerOffsetAdjustment adds it to the screen's layout, which then owns it. The back
// button closes the bar's owner after writing back and refreshing what the owner may have changed.
// Main thread only.
class TitleLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/TitleLayer/TitleImage_1.ExportJson";
    // The most recently created bar; null once it is gone. Nothing in the game reads it.
    static engine::WeakRef<TitleLayer> s_ptrTitleLayer;

    // A new bar for `owner` (not retained), autoreleased; the caller keeps it in its m_ptrTitleLayer.
    static TitleLayer* createTitle(LayerInterface* owner);
    bool init() override;
    void initWidgets();

    // Shows the profile's coins and diamonds.
    void refreshLabel();
    // The money labels of `screen`'s bar read the profile again; nothing without a screen or a bar.
    static void refreshLabelOf(const LayerInterface* screen);

    // touch handlers; each acts on the ended event (2) only
    void backButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void coinAddCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void diamondAddCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The bar shows no stamina: bound to nothing, does nothing.
    void staminaAddCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The screen the bar belongs to; null before createTitle returns or once the screen is gone.
    LayerInterface* getOwner() const { return m_ptrOwner.get(); }

    // Puts one "RedSpot" marker on the main menu's equipment button when a bag column holds an item
    // with the fragments for its next star (more than 9 at star 1, more than 19 at star 2); a marker
    // already there is kept and none is added beside it.
    static void addEquipmentRedSpot(MainMenuScene* mainMenu);

    // widgets, owned by the bar's layout
    engine::ui::Button* m_ptrReturnButton = nullptr;
    engine::ui::TextAtlas* m_ptrCoinLabel = nullptr;
    engine::ui::TextAtlas* m_ptrDiamondLabel = nullptr;
    engine::ui::ImageView* m_ptrLeftBackGround = nullptr;
    engine::ui::ImageView* m_ptrRightBackGround = nullptr;
    engine::ui::ImageView* m_ptrDiamondSlot = nullptr;
    engine::ui::ImageView* m_ptrCoinSlot = nullptr;
    engine::ui::ImageView* m_ptrTitleName = nullptr;
    // chapter and stage, shown and filled only by the battle preparation
    engine::ui::TextAtlas* m_ptrChapterLabel = nullptr;
    engine::ui::TextAtlas* m_ptrStageLabel = nullptr;
    engine::ui::ImageView* m_ptrBarImage = nullptr;

protected:
    TitleLayer() = default;

private:
    engine::WeakRef<LayerInterface> m_ptrOwner;
};
