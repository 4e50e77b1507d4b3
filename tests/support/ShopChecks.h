#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/menu/MainMenuScene.h"
#include "game/shop/ShopLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The tab the shop shows: the one whose chosen button and panel are visible and whose unchosen button is
// hidden, while every other tab shows only its unchosen button; -1 when the tabs do not look like that.
inline int32_t shownShopTab(const ShopLayer* shop) {
    const engine::ui::Button* unchosen[] = {
        shop->m_ptrShop_EquipNoChosenButton, shop->m_ptrShop_MentorNoChosenButton,
        shop->m_ptrShop_SuitNoChosenButton, shop->m_ptrShop_PropNoChosenButton,
        shop->m_ptrShop_RechargeNoChosenButton};
    const engine::ui::Button* chosen[] = {shop->m_ptrShop_EquipChosenButton,
                                          shop->m_ptrShop_MentorChosenButton,
                                          shop->m_ptrShop_SuitChosenButton, shop->m_ptrShop_PropChosenButton,
                                          shop->m_ptrShop_RechargeChosenButton};
    const engine::ui::Layout* panels[] = {shop->m_ptrShop_EquipPanel, shop->m_ptrShop_MentorPanel,
                                          shop->m_ptrShop_SuitPanel, shop->m_ptrShop_PropPanel,
                                          shop->m_ptrShop_AndroidRechargePanel};
    int32_t shown = -1;
    for (int32_t tab = 0; tab < ShopLayer::TAB_COUNT; ++tab) {
        const bool isShown = chosen[tab]->isVisible();
        if (panels[tab]->isVisible() != isShown || unchosen[tab]->isVisible() == isShown) {
            return -1;
        }
        if (isShown) {
            if (shown != -1) {
                return -1;
            }
            shown = tab;
        }
    }
    return shown;
}

// The map with its hero and assisting heroes' skeletons cached as the main menu's load caches them, so
// the shop's figures can be made; `openShop` lays a shop over the map.
class ShopFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
        Hero::SPINE_RES = HERO_SKELETON;
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (int32_t kind = Mentor::Orvenko2; kind <= Mentor::Elsmere; ++kind) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[static_cast<size_t>(kind)],
                                          Mentor::ARMATURE_SCALE[static_cast<size_t>(kind)]);
        }
    }
    void TearDown() override {
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // The map, made once and past its entry.
    void openMap() {
        if (!mainMenu) {
            mainMenu = MainMenuScene::create();
            scene->addChild(mainMenu);
            runPastMenuEntry();
        }
    }

    // The Java calls since the last take hold the purchase log of one `name` and, after it, its event.
    void expectPurchaseLogged(const std::string& name) {
        const std::vector<std::string> calls = takeJavaCalls();
        const auto logged = std::find(calls.begin(), calls.end(), "buyLog \"" + name + "\" 1");
        ASSERT_NE(logged, calls.end());
        EXPECT_NE(std::find(logged, calls.end(), "eventLog \"" + name + "\""), calls.end());
    }

    ShopLayer* openShop() {
        openMap();
        ShopLayer* shop = ShopLayer::create();
        if (shop) {
            mainMenu->addChild(shop);
        }
        return shop;
    }

    static constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";
    MainMenuScene* mainMenu = nullptr;
};

} // namespace testsupport
