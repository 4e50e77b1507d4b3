#pragma once

#include "engine/resources/SpriteFrameCache.h"
#include "game/heroes/Hero.h"
#include "game/services/RandomScript.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/MenuFixture.h"

#include <algorithm>
#include <vector>

namespace testsupport {

// A strengthening panel made as the equipment screen makes its own: constructed, initialised and
// added to `screen` hidden; null (nothing added) when its init fails.
inline Enpower* addEnpowerPanel(engine::Node* screen) {
    auto* panel = new Enpower();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    panel->setVisible(false);
    screen->addChild(panel);
    return panel;
}

// An equipment screen with its own strengthening panel (hidden) in the running scene, a first-start
// profile and a hero figure the worn pieces' effects go to.
class EnpowerFixture : public MenuFixture {
protected:
    using E = Equipment;
    static constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

    void SetUp() override {
        MenuFixture::SetUp();
        // the screens open over the main menu, whose sheet holds the red spot and the data pack
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "UI/MainMenu/MainMenuScene/MainMenuScene.plist");
        Hero::s_ptrHero = &hero;
        screen = EquipmentLayer::create();
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        panel = screen->m_ptrEnpower.get();
        ASSERT_NE(panel, nullptr);
        runFrames(1);
    }
    void TearDown() override {
        Util::scriptRandom({});
        Hero::s_ptrHero = nullptr;
        MenuFixture::TearDown();
    }

    static E* bagRecord(E::Serial serial, E::Type type) {
        for (std::vector<E>& column : player()->m_vInventory) {
            for (E& item : column) {
                if (item.m_eSerial == serial && item.m_eType == type) {
                    return &item;
                }
            }
        }
        return nullptr;
    }
    static void setCoal(int count) {
        auto& supplies = player()->m_vSupplies;
        supplies.erase(std::remove_if(supplies.begin(), supplies.end(),
                                      [](const Supply& supply) { return supply.m_eType == Supply::Coal; }),
                       supplies.end());
        supplies.insert(supplies.end(), size_t(count), Supply(Supply::Coal));
    }
    static int coalHeld() { return Supply::countOf(player()->m_vSupplies, Supply::Coal); }
    // Exactly `count` fragments of that piece in the profile.
    static void setFragments(E::Serial serial, E::Type type, int count) {
        auto& fragments = player()->m_vFragments;
        fragments.erase(std::remove_if(fragments.begin(), fragments.end(),
                                       [&](const E& fragment) {
                                           return fragment.m_eSerial == serial && fragment.m_eType == type;
                                       }),
                        fragments.end());
        fragments.insert(fragments.end(), size_t(count), E(serial, type, true, 0, 1, 0, 0));
    }

    // The panel shown on its level-up tab with `piece` chosen, as the detail window's strengthen button
    // opens it.
    void openLevelUp(E* piece) {
        panel->setVisible(true);
        panel->upLevelNoChosenCallback(nullptr, ENDED);
        panel->upLevelCellClicked(piece);
    }
    // The panel shown on its star-up tab with `piece` chosen, as a cell with a red spot opens it.
    void openUpStar(E* piece) {
        panel->setVisible(true);
        panel->upStarNoChosenCallback(nullptr, ENDED);
        panel->upStarCellClicked(piece);
    }
    DialogBoxLayer* host() const { return panel->m_ptrDialog.get(); }

    Hero hero;
    EquipmentLayer* screen = nullptr;
    Enpower* panel = nullptr;
};

} // namespace testsupport
