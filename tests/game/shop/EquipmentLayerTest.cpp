// The equipment screen: its layout and bindings, its two tabs and its place on wide screens.

#include "game/shop/EquipmentLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

class EquipmentLayerTest : public testsupport::MenuFixture {
protected:
    void useScreenWidth(float width) {
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, width, 640)));
    }

    EquipmentLayer* openScreen() {
        EquipmentLayer* screen = EquipmentLayer::create();
        if (screen) {
            scene->addChild(screen);
        }
        return screen;
    }
};

TEST_F(EquipmentLayerTest, TheLayoutHoldsEveryBoundNameAsTheKindItsMemberTakes) {
    engine::RefPtr<engine::ui::Widget> file(
        engine::ui::LayoutReader::widgetFromJsonFile(EquipmentLayer::LAYOUT_FILE));
    ASSERT_NE(file.get(), nullptr);
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    for (const LayerInterface::WidgetBinding& row : screen->bindingRows()) {
        SCOPED_TRACE(row.getName());
        engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(file.get(), row.getName());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(row.store(found), found) << "the member takes another kind of widget";
    }
    screen->removeFromParent();
}

TEST_F(EquipmentLayerTest, CellsAreAddressedByPanelThenPartAndPanelsShowSerialsSevenDownToFour) {
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_vSuitCells[0][4]->getName(), "Equipment_CommonSuitCellBG5_1");
    EXPECT_EQ(screen->m_vSuitCells[3][0]->getName(), "Equipment_CommonSuitCellBG1_4");
    EXPECT_EQ(screen->m_vSuperSuitCells[4]->getName(), "Equipment_SuperSuitCellBG5");
    EXPECT_EQ(EquipmentLayer::panelSerial(0), Equipment::RazorSaint);
    EXPECT_EQ(EquipmentLayer::panelSerial(3), Equipment::MonkeyKing);
}

TEST_F(EquipmentLayerTest, TheTabsSwitchTheRightHalfAndWhichFigureTakesTaps) {
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    struct Look {
        bool scrollView, superSuitPanel, bagPeople, equipmentChosen, consumableChosen, heroTaps,
            superFigureTaps;
    };
    const auto expectLook = [screen](const Look& look) {
        EXPECT_EQ(screen->m_ptrBag_EquipmentScrollView->isVisible(), look.scrollView);
        EXPECT_EQ(screen->m_ptrEquipment_SuperSuitPanel->isVisible(), look.superSuitPanel);
        EXPECT_EQ(screen->m_ptrBag_PeoplePanel->isVisible(), look.bagPeople);
        EXPECT_EQ(screen->m_ptrBag_EquipmentChosenImage->isVisible(), look.equipmentChosen);
        EXPECT_EQ(screen->m_ptrBag_EquipmentNochosenImage->isVisible(), !look.equipmentChosen);
        EXPECT_EQ(screen->m_ptrBag_ConsumableChosenImage->isVisible(), look.consumableChosen);
        EXPECT_EQ(screen->m_ptrBag_ConsumableNochosenImage->isVisible(), !look.consumableChosen);
        EXPECT_TRUE(screen->m_ptrEquipment_PeoplePanel->isVisible());
        EXPECT_EQ(screen->m_ptrBag_BGClickButton->isTouchEnabled(), look.heroTaps);
        EXPECT_EQ(screen->m_ptrBag_BGClickButton1->isTouchEnabled(), look.superFigureTaps);
    };
    const Look common{true, false, true, true, false, true, false};
    const Look superSuit{false, true, false, false, true, false, true};
    {
        SCOPED_TRACE("opened");
        expectLook(common);
    }
    screen->m_ptrEquipment_DetailPanel->setVisible(true);
    tapWidget(screen->m_ptrBag_ConsumableNochosenImage);
    {
        SCOPED_TRACE("super-suit tab");
        expectLook(superSuit);
        EXPECT_FALSE(screen->m_ptrEquipment_DetailPanel->isVisible())
            << "a tab switch closes the detail window";
    }
    tapWidget(screen->m_ptrBag_EquipmentNochosenImage);
    {
        SCOPED_TRACE("back on the first tab");
        expectLook(common);
    }
    tapWidget(screen->m_ptrEquipment_WantSuperSuitButton);
    {
        SCOPED_TRACE("the want-super-suit button");
        expectLook(superSuit);
    }
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/tab_click.ogg"), 3u);
}

TEST_F(EquipmentLayerTest, OnWideScreensTheHalvesMoveApartAndTheDetailWindowSitsOnTheSuitHalf) {
    struct Case {
        float width, shift;
    };
    for (const Case& c : {Case{960, 0.f}, Case{1136, 16.5f}}) {
        SCOPED_TRACE(c.width);
        useScreenWidth(c.width);
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_ptrEquipment_SuitPanel->getPositionX(), 480.f + c.shift);
        EXPECT_EQ(screen->m_ptrEquipment_PeoplePanel->getPositionX(), -c.shift);
        EXPECT_EQ(screen->m_ptrEquipment_Panel->getPositionX(), (c.width - 960.f) / 2);
        EXPECT_EQ(screen->getTitleLayer()->getParent(), screen->m_ptrEquipment_Panel);
        EXPECT_EQ(screen->m_ptrEquipment_DetailPanel->getParent(), screen->m_ptrEquipment_SuitPanel);
        EXPECT_EQ(screen->m_ptrEquipment_DetailPanel->getPosition(), engine::Vec2(170, 190));
        EXPECT_FALSE(screen->m_ptrEquipment_DetailPanel->isVisible());
        screen->removeFromParent();
    }
}

} // namespace
