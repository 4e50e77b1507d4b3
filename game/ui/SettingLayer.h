#pragma once

#include "game/services/Networker.h"
#include "game/ui/LayerInterface.h"

#include "engine/ui/CheckBox.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
} // namespace engine::ui

// The main menu's settings dialog: an on/off pair of check boxes for the music and one for the sound
// effects, applied at once to the profile's switches and the audio engine's volumes (1 or 0), and a
// back button that saves the profile and closes the dialog. Made with `new` and `init` and added to
// the main menu layer; its shade is "SettingPanel". Main thread only.
class SettingLayer : public LayerInterface, public Networker {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/SettingLayer/SettingLayer_1.ExportJson";

    SettingLayer() = default;
    // False when the layout could not be loaded.
    bool init() override;
    bool initWidgets();

    // selection listeners of the four boxes (0 selected, 1 unselected); they do not save
    void MusicON_CheckBoxSelectedEvent(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void MusicOFF_CheckBoxSelectedEvent(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void SoundON_CheckBoxSelectedEvent(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void SoundOFF_CheckBoxSelectedEvent(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    // Saves the profile, plays the back click (silent when sound is off) and removes the dialog.
    void backButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrSettingBGPanel = nullptr;
    engine::ui::ImageView* m_ptrSetting_BGImage = nullptr;
    engine::ui::Button* m_ptrSetting_BackButton = nullptr;
    engine::ui::CheckBox* m_ptrSetting_MusicON_CheckBox = nullptr;
    engine::ui::CheckBox* m_ptrSetting_MusicOFF_CheckBox = nullptr;
    engine::ui::CheckBox* m_ptrSetting_SoundON_CheckBox = nullptr;
    engine::ui::CheckBox* m_ptrSetting_SoundOFF_CheckBox = nullptr;

private:
    void setMusic(bool on);
    void setSound(bool on);
};
