// The settings dialog: the two switch pairs reach the profile and the audio engine at once, and the
// storage only through the back button.
#include "game/ui/SettingLayer.h"

#include "engine/json/JSONNode.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "game/services/Util.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::CheckBox;

// MenuFixture supplies the scene, player(), audio() and the saves counter. The cases compare saves
// with exact totals, so a save made by anything other than the back button would fail them.
class SettingLayerTest : public testsupport::MenuFixture {
protected:
    // Gives a dialog that is already in the scene. init() runs before the object goes to the
    // autorelease pool, and addChild then keeps it alive, so callers hold a borrowed pointer. The
    // check is an EXPECT because gtest's ASSERT macros need a function that returns void.
    SettingLayer* openDialog() {
        auto* dialog = new SettingLayer();
        EXPECT_TRUE(dialog->init());
        dialog->autorelease();
        scene->addChild(dialog);
        return dialog;
    }

    // The switch under `key` in the stored profile text.
    static bool storedSwitch(const char* key) {
        // Reads the text back from the store, not from the Player in memory, so the answer shows
        // what was really written.
        const std::string text = engine::KeyValueStore::getInstance()->getStringForKey("_0");
        const engine::JSONNode document = engine::JSONNode::parse(text);
        const engine::JSONNode* value = document.find(Util::TAG(key));
        // An absent key reads as false, just like a stored false, so a caller expecting false
        // should also check that a save took place.
        return value && value->asBool();
    }
};

TEST_F(SettingLayerTest, OpensShowingTheProfileSwitchesWithItsPanelCentred) {
    // The two switches get opposite values before the dialog opens, so a box wired to the wrong
    // switch would show the wrong state.
    player()->m_bMusicEffect = false;
    player()->m_bSoundEffect = true;
    SettingLayer* dialog = openDialog();
    ASSERT_NE(dialog->m_ptrSetting_MusicON_CheckBox, nullptr);
    EXPECT_FALSE(dialog->m_ptrSetting_MusicON_CheckBox->isSelected());
    EXPECT_TRUE(dialog->m_ptrSetting_MusicOFF_CheckBox->isSelected());
    EXPECT_TRUE(dialog->m_ptrSetting_SoundON_CheckBox->isSelected());
    EXPECT_FALSE(dialog->m_ptrSetting_SoundOFF_CheckBox->isSelected());
    EXPECT_EQ(dialog->getShade()->getName(), "SettingPanel");
    // A 960 wide panel in a 1136 wide view leaves 176 over, so 88 goes on the left.
    EXPECT_EQ(dialog->m_ptrSettingBGPanel->getPositionX(), (1136.f - 960.f) / 2);
}

// A tap on either box of a pair flips that switch, both boxes of the pair and its volume.
TEST_F(SettingLayerTest, EachBoxTappedFlipsItsSwitchItsPairAndItsVolume) {
    // Pointers to members let a row name boxes, a setting and a volume getter before its dialog
    // exists; the loop applies them to the dialog it has just opened.
    struct Case {
        const char* label;
        CheckBox* SettingLayer::*box;
        bool Player::*setting;
        bool before;
        CheckBox* SettingLayer::*onBox;
        CheckBox* SettingLayer::*offBox;
        float (engine::AudioEngine::*volume)() const;
    };
    // Eight rows: two switches, two boxes for each, two starting values. The tapped box is listed
    // apart from the pair because a tap toggles the switch whichever box it lands on.
    const Case cases[] = {
        {"music on, tapped while on", &SettingLayer::m_ptrSetting_MusicON_CheckBox, &Player::m_bMusicEffect,
         true, &SettingLayer::m_ptrSetting_MusicON_CheckBox, &SettingLayer::m_ptrSetting_MusicOFF_CheckBox,
         &engine::AudioEngine::getBackgroundMusicVolume},
        {"music on, tapped while off", &SettingLayer::m_ptrSetting_MusicON_CheckBox, &Player::m_bMusicEffect,
         false, &SettingLayer::m_ptrSetting_MusicON_CheckBox, &SettingLayer::m_ptrSetting_MusicOFF_CheckBox,
         &engine::AudioEngine::getBackgroundMusicVolume},
        {"music off, tapped while on", &SettingLayer::m_ptrSetting_MusicOFF_CheckBox, &Player::m_bMusicEffect,
         true, &SettingLayer::m_ptrSetting_MusicON_CheckBox, &SettingLayer::m_ptrSetting_MusicOFF_CheckBox,
         &engine::AudioEngine::getBackgroundMusicVolume},
        {"music off, tapped while off", &SettingLayer::m_ptrSetting_MusicOFF_CheckBox,
         &Player::m_bMusicEffect, false, &SettingLayer::m_ptrSetting_MusicON_CheckBox,
         &SettingLayer::m_ptrSetting_MusicOFF_CheckBox, &engine::AudioEngine::getBackgroundMusicVolume},
        {"sound on, tapped while on", &SettingLayer::m_ptrSetting_SoundON_CheckBox, &Player::m_bSoundEffect,
         true, &SettingLayer::m_ptrSetting_SoundON_CheckBox, &SettingLayer::m_ptrSetting_SoundOFF_CheckBox,
         &engine::AudioEngine::getEffectsVolume},
        {"sound on, tapped while off", &SettingLayer::m_ptrSetting_SoundON_CheckBox, &Player::m_bSoundEffect,
         false, &SettingLayer::m_ptrSetting_SoundON_CheckBox, &SettingLayer::m_ptrSetting_SoundOFF_CheckBox,
         &engine::AudioEngine::getEffectsVolume},
        {"sound off, tapped while on", &SettingLayer::m_ptrSetting_SoundOFF_CheckBox, &Player::m_bSoundEffect,
         true, &SettingLayer::m_ptrSetting_SoundON_CheckBox, &SettingLayer::m_ptrSetting_SoundOFF_CheckBox,
         &engine::AudioEngine::getEffectsVolume},
        {"sound off, tapped while off", &SettingLayer::m_ptrSetting_SoundOFF_CheckBox,
         &Player::m_bSoundEffect, false, &SettingLayer::m_ptrSetting_SoundON_CheckBox,
         &SettingLayer::m_ptrSetting_SoundOFF_CheckBox, &engine::AudioEngine::getEffectsVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before openDialog(), since the boxes take their first state from the profile.
        player()->*c.setting = c.before;
        SettingLayer* dialog = openDialog();
        tapWidget(dialog->*c.box);
        // The expected value depends on the start alone. For "music off, tapped while off" the
        // start is false, so the switch becomes true, the on box is selected, the off box is not,
        // and the volume is 1.
        const bool after = !c.before;
        EXPECT_EQ(player()->*c.setting, after);
        EXPECT_EQ((dialog->*c.onBox)->isSelected(), after);
        EXPECT_EQ((dialog->*c.offBox)->isSelected(), !after);
        EXPECT_EQ((audio()->*c.volume)(), after ? 1.f : 0.f);
        // Gives the next row a scene without this dialog in it.
        dialog->removeFromParent();
    }
    EXPECT_EQ(saves, 0) << "the switches alone do not save";
}

TEST_F(SettingLayerTest, MusicOffOnlyMutesTheRunningTrack) {
    // A track has to be running first, or the playing and paused checks below could not tell
    // muting from stopping or pausing.
    audio()->playBackgroundMusic("Audio/MainMenu/title.ogg", true);
    SettingLayer* dialog = openDialog();
    tapWidget(dialog->m_ptrSetting_MusicON_CheckBox);
    EXPECT_FALSE(player()->m_bMusicEffect);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isBackgroundMusicPaused());
}

TEST_F(SettingLayerTest, BackSavesTheSwitchesSilentlyOnceSoundIsOffAndCloses) {
    SettingLayer* dialog = openDialog();
    // The back button takes the dialog out of its parent, which may drop the last reference; this
    // one keeps the object readable for the getParent() check.
    engine::RefPtr<SettingLayer> keep(dialog);
    // Taps toggle, so this relies on both switches starting on. Sound has to be off before the
    // back button is tapped, because the click is decided by the new setting.
    tapWidget(dialog->m_ptrSetting_SoundOFF_CheckBox);
    tapWidget(dialog->m_ptrSetting_MusicOFF_CheckBox);
    ASSERT_EQ(saves, 0);

    tapWidget(dialog->m_ptrSetting_BackButton);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(storedSwitch(Player::KEY_SoundEffect));
    EXPECT_FALSE(storedSwitch(Player::KEY_MusicEffect));
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/back_button_click.ogg"), 0u);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// No switch is touched here, yet one save is still expected: the back button saves whether or not
// something changed.
TEST_F(SettingLayerTest, BackWithSoundOnClicks) {
    SettingLayer* dialog = openDialog();
    tapWidget(dialog->m_ptrSetting_BackButton);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(storedSwitch(Player::KEY_SoundEffect));
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/back_button_click.ogg"), 1u);
}

TEST_F(SettingLayerTest, AMissingLayoutFailsInitAndIsLogged) {
    // Points the file lookup at the test data folder, where the layout is not found; this has to
    // happen before init() tries to load it.
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    auto* dialog = new SettingLayer();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dialog->init());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(SettingLayer::LAYOUT_FILE), std::string::npos) << logged;
    // A failed init() leaves the dialog empty, with no button pointer set and no child added.
    EXPECT_EQ(dialog->m_ptrSetting_BackButton, nullptr);
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
    // The dialog was given neither to the pool nor to a parent, so the test still owns it and
    // deletes it directly.
    delete dialog;
}

} // namespace
