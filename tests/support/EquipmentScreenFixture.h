#pragma once

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/heroes/Hero.h"
#include "game/shop/EquipmentLayer.h"
#include "game/units/UnitInterface.h"
#include "support/MenuFixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The equipment screen as the main menu opens it: the menu's sheet (the red spot, the data pack) in
// the frame cache, the hero skeleton cached, and the menu's hero figure made and published.
class EquipmentScreenFixture : public MenuFixture {
protected:
    using E = Equipment;

    void SetUp() override {
        MenuFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "UI/MainMenu/MainMenuScene/MainMenuScene.plist");
        Hero::SPINE_RES = "Hero/SteelSage/Qzk";
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    }

    // The main menu's hero figure, made from the profile as it stands (its worn list and level).
    Hero* makeHero() {
        auto* made = new Hero();
        EXPECT_TRUE(made->init());
        hero = made;
        made->release();
        Hero::s_ptrHero = made;
        return made;
    }

    // A bag of the given pieces, one column per piece, with that many fragments of each.
    static void fillBag(std::initializer_list<std::pair<E, int>> pieces) {
        Player* profile = player();
        profile->m_vInventory.clear();
        profile->m_vFragments.clear();
        for (const auto& [piece, fragments] : pieces) {
            profile->m_vInventory.push_back({piece});
            profile->m_vFragments.insert(profile->m_vFragments.end(), fragments,
                                         E(piece.m_eSerial, piece.m_eType, true, 0, 1, 0, 0));
        }
    }

    // The five pieces of a suit at level 0 and star 1, in part order.
    static std::vector<E> wholeSuit(E::Serial serial) {
        std::vector<E> column;
        for (int32_t part = 0; part < E::TYPE_COUNT; ++part) {
            column.push_back(E(serial, static_cast<E::Type>(part), false, 0, 1, 0, 0));
        }
        return column;
    }

    static size_t childrenNamed(const engine::Node* node, const std::string& name) {
        size_t found = 0;
        for (const engine::Node* child : node->getChildren()) {
            found += child->getName() == name;
        }
        return found;
    }

    // The names of a node's children, in order.
    static std::vector<std::string> childNames(const engine::Node* node) {
        std::vector<std::string> names;
        for (const engine::Node* child : node->getChildren()) {
            names.push_back(child->getName());
        }
        return names;
    }

    EquipmentLayer* openScreen() {
        EquipmentLayer* screen = EquipmentLayer::create();
        if (screen) {
            scene->addChild(screen);
        }
        return screen;
    }

    static size_t plays(const std::string& sound) { return audio()->countEffectPlays(sound + ".ogg"); }

    engine::RefPtr<Hero> hero;
};

} // namespace testsupport
