/*
 * Runs the settings dialog: it shows the profile's music and sound switches as pairs of check
 * boxes and applies each tap at once. A box event goes through its listener to switchAfter, which
 * turns it into on or off, and then to setMusic or setSound, which update the profile, both boxes
 * and the volume together. Those changes stay in memory until the back button writes the profile
 * out and removes the dialog.
 */
#include "game/ui/SettingLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

namespace {

using CheckBoxEvent = engine::ui::CheckBox::EventType;

// A tap on either box of a pair flips the switch: selecting the on box or unselecting the off box
// turns it on: 1 on, 0 off; -1 for another event type, which leaves the switch as it is.
int switchAfter(bool onBox, CheckBoxEvent type) {
    // Callers test for a result of 0 or more, so an event of another type changes neither the
    // profile nor the volume.
    if (type != CheckBoxEvent::SELECTED && type != CheckBoxEvent::UNSELECTED) {
        return -1;
    }
    // The off box reads the other way round. Unselecting it gives false == false, so 1 (on);
    // selecting it gives true == false, so 0 (off). For the on box, selecting gives 1 and
    // unselecting gives 0.
    return (type == CheckBoxEvent::SELECTED) == onBox ? 1 : 0;
}

// Keeps the two boxes of a pair opposite: exactly one is selected when both exist. A box that the
// layout lacks is skipped.
void showPair(engine::ui::CheckBox* onBox, engine::ui::CheckBox* offBox, bool on) {
    if (onBox) {
        onBox->setSelected(on);
    }
    if (offBox) {
        offBox->setSelected(!on);
    }
}

} // namespace

bool SettingLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    return initWidgets();
}

bool SettingLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // The table holds the addresses of the member pointers, which initLayout fills by widget name,
    // so the pointers may be used only after it succeeds. The check boxes get the empty touch
    // callback because their changes arrive through the selection listeners added further down.
    const WidgetBindingTable rows = {
        {&m_ptrShade, "SettingPanel", m_emptyTouchCallback},
        {&m_ptrSettingBGPanel, "SettingBGPanel", m_emptyTouchCallback},
        {&m_ptrSetting_BGImage, "Setting_BGImage", m_emptyTouchCallback},
        {&m_ptrSetting_BackButton, "Setting_BackButton", touchHandler(&SettingLayer::backButtonCallback)},
        {&m_ptrSetting_MusicON_CheckBox, "Setting_MusicON_CheckBox", m_emptyTouchCallback},
        {&m_ptrSetting_MusicOFF_CheckBox, "Setting_MusicOFF_CheckBox", m_emptyTouchCallback},
        {&m_ptrSetting_SoundON_CheckBox, "Setting_SoundON_CheckBox", m_emptyTouchCallback},
        {&m_ptrSetting_SoundOFF_CheckBox, "Setting_SoundOFF_CheckBox", m_emptyTouchCallback},
    };
    if (!initLayout(layout, rows)) {
        return false; // the reader has logged the path; no dialog is made
    }
    layerOffsetAdjustment(m_ptrSettingBGPanel, "", "Title_Slot.png");

    const Player* player = Player::getInstance();
    // The boxes take the profile's values before the listeners are attached, so opening the dialog
    // cannot run setMusic or setSound.
    showPair(m_ptrSetting_MusicON_CheckBox, m_ptrSetting_MusicOFF_CheckBox, player->m_bMusicEffect);
    showPair(m_ptrSetting_SoundON_CheckBox, m_ptrSetting_SoundOFF_CheckBox, player->m_bSoundEffect);

    using Listener = void (SettingLayer::*)(engine::Ref*, CheckBoxEvent);
    const std::pair<engine::ui::CheckBox*, Listener> listeners[] = {
        {m_ptrSetting_MusicON_CheckBox, &SettingLayer::MusicON_CheckBoxSelectedEvent},
        {m_ptrSetting_MusicOFF_CheckBox, &SettingLayer::MusicOFF_CheckBoxSelectedEvent},
        {m_ptrSetting_SoundON_CheckBox, &SettingLayer::SoundON_CheckBoxSelectedEvent},
        {m_ptrSetting_SoundOFF_CheckBox, &SettingLayer::SoundOFF_CheckBoxSelectedEvent},
    };
    for (const auto& entry : listeners) {
        const Listener listener = entry.second; // a plain variable: lambdas may not capture bindings
        if (entry.first) {
            // The lambda keeps a bare `this`, so the boxes must not send events after the dialog
            // is gone.
            entry.first->addEventListener([this, listener](engine::Ref* sender, CheckBoxEvent type) {
                (this->*listener)(sender, type);
            });
        }
    }
    return true;
}

void SettingLayer::setMusic(bool on) {
    Player::getInstance()->m_bMusicEffect = on;
    // A tap changes only the box that was touched, so its partner has to be set here. With music
    // on, tapping the on box unselects it; this call then selects the off box.
    showPair(m_ptrSetting_MusicON_CheckBox, m_ptrSetting_MusicOFF_CheckBox, on);
    // Only the volume changes: the track keeps running so that turning music on resumes it in place.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(on ? 1.f : 0.f);
}

void SettingLayer::setSound(bool on) {
    Player::getInstance()->m_bSoundEffect = on;
    showPair(m_ptrSetting_SoundON_CheckBox, m_ptrSetting_SoundOFF_CheckBox, on);
    // Unlike the music volume, this one covers the effects, and the profile switch is set
    // alongside it so that both agree.
    engine::AudioEngine::getInstance()->setEffectsVolume(on ? 1.f : 0.f);
}

void SettingLayer::MusicON_CheckBoxSelectedEvent(engine::Ref*, CheckBoxEvent type) {
    if (int on = switchAfter(true, type); on >= 0) {
        setMusic(on == 1);
    }
}

void SettingLayer::MusicOFF_CheckBoxSelectedEvent(engine::Ref*, CheckBoxEvent type) {
    // Passing false marks the off box, which inverts the meaning of the event; the result is still
    // the state of the music, not of the box.
    if (int on = switchAfter(false, type); on >= 0) {
        setMusic(on == 1);
    }
}

void SettingLayer::SoundON_CheckBoxSelectedEvent(engine::Ref*, CheckBoxEvent type) {
    if (int on = switchAfter(true, type); on >= 0) {
        setSound(on == 1);
    }
}

void SettingLayer::SoundOFF_CheckBoxSelectedEvent(engine::Ref*, CheckBoxEvent type) {
    if (int on = switchAfter(false, type); on >= 0) {
        setSound(on == 1);
    }
}

void SettingLayer::backButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Saving happens once, on leaving, and covers all taps made while the dialog was open. Removal
    // comes last because it may drop the final reference to this object, after which no member may
    // be touched.
    Player::getInstance()->save2Flash();
    Util::playSound("Audio/MainMenu/back_button_click");
    removeFromParent();
}
