#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui
class Equipment;

// The modal host of the menu screens' message panels: shortage tips, confirmations, results and
// notices, all in one layout with every panel hidden. An owner makes its host once
// (`createDialogBoxLayer(this)`), retains it, and for each message adds it to a screen and makes one
// panel visible (after filling it, for the panels with data). Each panel's buttons play the dialog
// sound, hide the panel and take the host off the screen, some after doing more (opening the shop,
// strengthening again, going to a stage, saving or resetting talents). Its shade is "DialogBoxPanel".
// Main thread only.
class DialogBoxLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/DialogBoxLayer/DialogBox_1.ExportJson";
    static constexpr const char* DIALOG_SOUND = "Audio/MainMenu/dialog_button";
    static constexpr int32_t TALENT_RESET_PRICE = 10; // diamonds

    // A new host for `owner` (not retained), autoreleased; the caller retains it or adds it at once.
    static DialogBoxLayer* createDialogBoxLayer(LayerInterface* owner);
    bool init() override;
    void initWidgets();

    // fill operations, called by the owners before or after showing the panel
    // The star-up success panel, given the item as it was before the star-up (one star more is shown).
    void refresh_upStarSuccessPanel(Equipment* item);
    // The strengthening success panel; at level 20 the Again button and the strengthening panel's
    // level-up buttons turn grey and take no touches.
    void refresh_upLevelSuccessPanel(Equipment* item);
    void refresh_upLevelFailPanel(Equipment* item);
    // The fragment tip's drop-stage part: without a known stage only the shop button shows, centred;
    // with one, the go-to-stage button shows it and is grey beyond the player's reached stage.
    void showFragmentTipPanel2(bool known, int chapter, int stage);
    // Fills and shows the mission reward panel: coin or diamond icon and the amount.
    void setMissionPanelInfo(bool diamond, int amount);

    // button handlers (sender, touch event type); each acts on the ended event (2) only
    void upStarSuccessPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upLevelSuccessPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upLevelSuccessPanel_AgainButtonCallback(engine::Ref* sender,
                                                 engine::ui::Widget::TouchEventType type);
    void upLevelFailPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upLevelFailPanel_RetryButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void starFullTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void fragmentTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopBuyFragmentButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void battleGetFragmentButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void coinTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void coinTipPanel_BuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void diamondTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void diamondTipPanel_BuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void coalTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void coalTipPanel_BuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superCoalTipPanel_OKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superCoalTipPanel_BuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_ConfirmSaveYesButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_ConfirmSaveNoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_ConfirmResetYesButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_ConfirmResetNoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_RemindSaveYesButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void talent_RemindSaveNoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void mentorUpgradeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superDrugNoneButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superDrugBuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void drugNoneButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void drugBuyButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopBuyTipButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyBagYesButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyBagNoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void MissionSureButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void giftCodeOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyEquipMentorTipButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The screen that made the host; null once it is gone. Nothing in the host reads it.
    LayerInterface* getOwner() const { return m_ptrOwner.get(); }
    int32_t getFragmentChapter() const { return m_nFragmentChapter; }
    int32_t getFragmentStage() const { return m_nFragmentStage; }

    // widgets, owned by the host's layout
    engine::ui::Layout* m_ptrDialogBoxPanel1 = nullptr;
    // message panels
    engine::ui::Layout* m_ptrUpStarSuccessPanel = nullptr;
    engine::ui::Layout* m_ptrUpLevelSuccessPanel = nullptr;
    engine::ui::Layout* m_ptrUpLevelFailPanel = nullptr;
    engine::ui::Layout* m_ptr3StarTipPanel = nullptr;
    engine::ui::Layout* m_ptrFragmentTipPanel = nullptr;
    engine::ui::Layout* m_ptrCoinTipPanel = nullptr;
    engine::ui::Layout* m_ptrDiamondTipPanel = nullptr;
    engine::ui::Layout* m_ptrCoalTipPanel = nullptr;
    engine::ui::Layout* m_ptrSuperCoalTipPanel = nullptr;
    engine::ui::Layout* m_ptrTalent_ConfirmSavePanel = nullptr;
    engine::ui::Layout* m_ptrTalent_ConfirmResetPanel = nullptr;
    engine::ui::Layout* m_ptrTalent_RemindSavePanel = nullptr;
    engine::ui::Layout* m_ptrMentorUpGradePanel = nullptr;
    engine::ui::Layout* m_ptrSuperDrugNonePanel = nullptr;
    engine::ui::Layout* m_ptrDrugNonePanel = nullptr;
    engine::ui::Layout* m_ptrShopBuyTipPanel = nullptr;
    engine::ui::Layout* m_ptrShopBuySuccessTipPanel = nullptr;
    engine::ui::Layout* m_ptrBuyBagTipPanel = nullptr;
    engine::ui::Layout* m_ptrMissionGetRewardPanel = nullptr;
    // buttons
    engine::ui::Button* m_ptrShopBuyTipButton = nullptr;
    engine::ui::Button* m_ptrUpStarSuccessPanel_OKButton = nullptr;
    engine::ui::Button* m_ptr3StarTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrFragmentTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrCoinTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrDiamondTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrCoinTipPanel_BuyButton = nullptr;
    engine::ui::Button* m_ptrDiamondTipPanel_BuyButton = nullptr;
    engine::ui::Button* m_ptrUpLevelSuccessPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrUpLevelSuccessPanel_AgainButton = nullptr;
    engine::ui::Button* m_ptrUpLevelFailPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrUpLevelFailPanel_RetryButton = nullptr;
    engine::ui::Button* m_ptrCoalTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrCoalTipPanel_BuyButton = nullptr;
    engine::ui::Button* m_ptrSuperCoalTipPanel_OKButton = nullptr;
    engine::ui::Button* m_ptrSuperCoalTipPanel_BuyButton = nullptr;
    engine::ui::Button* m_ptrTalent_ConfirmSaveYesButton = nullptr;
    engine::ui::Button* m_ptrTalent_ConfirmSaveNoButton = nullptr;
    engine::ui::Button* m_ptrTalent_ConfirmResetYesButton = nullptr;
    engine::ui::Button* m_ptrTalent_ConfirmResetNoButton = nullptr;
    engine::ui::Button* m_ptrTalent_RemindSaveYesButton = nullptr;
    engine::ui::Button* m_ptrTalent_RemindSaveNoButton = nullptr;
    engine::ui::Button* m_ptrMentorUpGrade_Button = nullptr;
    engine::ui::Button* m_ptrSuperDrugNoneButton = nullptr;
    engine::ui::Button* m_ptrDrugNoneButton = nullptr;
    engine::ui::Button* m_ptrSuperDrugBuyButton = nullptr;
    engine::ui::Button* m_ptrDrugBuyButton = nullptr;
    engine::ui::Button* m_ptrBuyBagYesButton = nullptr;
    engine::ui::Button* m_ptrBuyBagNoButton = nullptr;
    engine::ui::Button* m_ptrshopBuyFragmentButton = nullptr;
    engine::ui::Button* m_ptrbattleGetFragmentButton = nullptr;
    engine::ui::Button* m_ptrMission_SureButton = nullptr;
    // item pictures, stars, name pictures, the plus sign, the mission icons
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_SuccessEquipImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevelSuccessPanel_SuccessEquipImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevelFailPanel_EquipImage = nullptr;
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_Star1 = nullptr;
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_Star2 = nullptr;
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_Star3 = nullptr;
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_Star5 = nullptr;
    engine::ui::ImageView* m_ptrUpStarSuccessPanel_EquipNameImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevelSuccessPanel_SuccessEquipNameImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevelFailPanel_EquipNameImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevelFailPanel_SuccessEquipPlus = nullptr;
    engine::ui::ImageView* m_ptrMission_IconText = nullptr;
    engine::ui::ImageView* m_ptrMisssion_Icon = nullptr;
    // digit labels
    engine::ui::TextAtlas* m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1_0 = nullptr;
    engine::ui::TextAtlas* m_ptrUpLevelSuccessPanel_SuccessEquipAtlasLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrUpLevelFailPanel_SuccessEquipAtlasLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrUpStar_FragmentChapterLabel = nullptr;
    engine::ui::TextAtlas* m_ptrUpStar_FragmentStageLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift1DrugLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift1HPBottleLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift1CoalLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift2DiamondLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift2CoinLabel = nullptr;
    engine::ui::TextAtlas* m_ptrGift3DiamondLabel = nullptr;
    engine::ui::TextAtlas* m_ptrMission_RewardNum = nullptr;
    // gift messages
    engine::ui::Button* m_ptrGift1YesButton = nullptr;
    engine::ui::Button* m_ptrGift2YesButton = nullptr;
    engine::ui::Button* m_ptrGift3YesButton = nullptr;
    engine::ui::Layout* m_ptrGift1Panel = nullptr;
    engine::ui::Layout* m_ptrGift2Panel = nullptr;
    engine::ui::Layout* m_ptrGift3Panel = nullptr;
    // the item-or-assisting-hero-not-yet tip, its picture (chosen by the owner) and its button
    engine::ui::Layout* m_ptrBuyEquipMentorTipPanel = nullptr;
    engine::ui::ImageView* m_ptrBuyEquipMentorTipText = nullptr;
    engine::ui::Button* m_ptrBuyEquipMentorTipButton = nullptr;

private:
    DialogBoxLayer() = default;

    // The common end of a button: plays the dialog sound, hides the panel, takes the host off the
    // screen.
    void closePanel(engine::ui::Widget* panel);
    // The same without the sound, for the buttons that played it before their own work.
    void hideAndLeave(engine::ui::Widget* panel);
    // A new shop over the host's parent on its prop tab with that prop cell selected.
    void openPropShop(int32_t propCell);
    // The strengthening panel's level-up again, with the currency of its last attempt.
    void strengthenAgain();
    // The talent save of both save buttons: the profile takes the page's list and is saved.
    void saveTalents();

    int32_t m_nFragmentChapter = 1;
    int32_t m_nFragmentStage = 1;
    float m_fGetFragmentButtonX = 0.f;
    float m_fBuyFragmentButtonX = 0.f;
    engine::WeakRef<LayerInterface> m_ptrOwner;
};
