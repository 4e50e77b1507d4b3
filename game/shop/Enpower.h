#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace ui
} // namespace engine
class DialogBoxLayer;

// The strengthening panel of the equipment screen, on the screen's left half. Two tabs: the level-up
// tab raises a piece's strengthening level (0 to 20) by a chance roll paid with coins or diamonds plus
// coal; the star-up tab raises its star (1 to 3) with fragments plus coins or diamonds. The piece is
// chosen by tapping a cell of the equipment screen, which calls `upLevelCellClicked` and
// `upStarCellClicked`. The equipment screen constructs it, calls `init`, adds it as a child and hides
// it. Tips and results show in the panel's own dialog host, added to the equipment screen at z-order
// 100. Published in `s_ptrEnpower` from `init` until its exit starts. Main thread only.
class Enpower : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/Enpower/EquipEnpower.ExportJson";
    static constexpr const char* HAMMER_FILE = "UI/MainMenu/Enpower/qianghua_dachui01.ExportJson";
    static constexpr const char* HAMMER_NAME = "qianghua_dachui01";
    static constexpr const char* FIRE_FILE = "UI/MainMenu/Enpower/GoodFire.plist";
    static constexpr int32_t MAX_ENPOWER_LEVEL = 20;
    static constexpr int DIALOG_Z_ORDER = 100;
    static constexpr int HAMMER_Z_ORDER = 199;
    static constexpr int TOUCH_BLOCKER_Z_ORDER = 1000;
    // seconds from a level-up press to its result panel, and to the refresh of the rate pictures, the
    // suit panels and the header bars
    static constexpr float UP_LEVEL_RESULT_SECONDS = 1.7f;
    static constexpr float UP_LEVEL_REFRESH_SECONDS = 1.8f;
    // seconds from a star-up press to its sound, and to its result panel and completion
    static constexpr float UP_STAR_SOUND_SECONDS = 0.2f;
    static constexpr float UP_STAR_RESULT_SECONDS = 0.8f;

    // The living panel, null when there is none.
    static Enpower* s_ptrEnpower;

    // A panel with a new panel's values; `init` builds it. Autorelease or add it once initialised.
    Enpower() = default;
    ~Enpower() override;
    // The base init, the dialog host (retained), `s_ptrEnpower`, then `initWidgets`; false when the
    // base init fails or the layout cannot be read.
    bool init() override;
    // The base behaviour, then the star-up tab's data-pack animation.
    void onEnterTransitionDidFinish() override;
    // Releases the dialog host and clears `s_ptrEnpower`, then the base behaviour.
    void onExitTransitionDidStart() override;
    // Clears `s_ptrEnpower` and drops the hammer's armature file from the armature cache.
    void onExit() override;

    // building
    // Loads and binds the layout, then the labels, data-pack sprites, lists, hammer, grey buttons, fire
    // and the star-up tab; false when the layout is not there.
    bool initWidgets();
    // The rows initWidgets binds: each member with its widget name and its touch handler.
    WidgetBindingTable bindingRows();
    // The two fire particle systems, under the hammer's and the stove's pictures.
    void initFireEffect();

    // tabs (the current tab is the star-up panel's visibility); with a sender the tab sound plays
    void upLevelNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upStarNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // level-up tab
    // Makes `piece` (a record of the profile or an equipment screen's placeholder) the level-up piece:
    // its picture, prices, values, level badge and rate pictures. A piece above level 19 only shows its
    // picture and greys the two buttons; the piece chosen before stays.
    void upLevelCellClicked(Equipment* piece);
    // Prices, coal need and the stat line of `piece` before and after one more level; then the labels.
    void setUpLevelPanelInfor(const Equipment* piece);
    void refreshUpLevelPanelLabel(int coalNeed, int coalOwned, int line1Before, int line2Before,
                                  int line1After, int line2After);
    // The plus sign and the level beside the piece; both hidden at level 0.
    void upLevelPanel_showEquipLevel(int level);
    // The coin and diamond success-rate pictures of the piece's level, each pulsing for ever.
    void refreshUpLevelRateTip(const Equipment* piece);
    // One level-up attempt on the level-up piece (ended event only): coins for the coin button as
    // sender, diamonds for any other. Refused with nothing taken or saved for no piece, a piece not
    // owned or at level 20 or above. Short of money (checked first) or coal: the tip, then the save.
    // Otherwise takes coal and price, rolls on the worn copy when there is one (off the hero and back
    // on), gives the bag copies the level, offers the max-level achievement and saves; the result panel
    // shows 1.7 s later.
    void upLevelOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // What one attempt on `piece` costs: coins, diamonds and coal; zeros for a suit without prices.
    struct UpLevelPrices {
        int32_t m_nCoin = 0;
        int32_t m_nDiamond = 0;
        int32_t m_nCoal = 0;
    };
    static UpLevelPrices upLevelPrices(const Equipment& piece);
    // Which of the pictures "UpLevel_RateTip1.png" to "6" a success chance (0 to 1) shows.
    static int rateTipPicture(float rate);
    // Shows the coal info box.
    void coalBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // star-up tab
    // Makes `piece` (a record of the profile or an equipment screen's placeholder) the star-up piece:
    // the button usable (at star 3 it answers with the 3-star tip), its pictures, price, fragments,
    // values and stars, and its drop stage. The main menu's refresh reads the same piece.
    void upStarCellClicked(Equipment* piece);
    // Currency and price of the next star, fragments needed and owned, the two stats before and after
    // the next star, the small picture; then the labels.
    void setUpgradePanelInfor(const Equipment* piece);
    void refreshUpStarPanelLabel(int firstBefore, int secondBefore, int firstAfter, int secondAfter,
                                 int price, int fragmentNeed, int fragmentOwned);
    // Shows and places the star pictures for a piece of `star` stars (1 to 3) before and after the next
    // star; any other number changes nothing.
    void upStarPanel_showEquipStar(int star);
    // The first stage (chapters 1 to 6, stages 1 to 10) that drops the piece's fragments; none: not
    // found, chapter 6, stage 11.
    void calculateFragementChapterStage(const Equipment* piece);
    // Shows the fragment box with the drop stage, or closes it again when no stage drops the piece.
    void fragmentBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // One star-up of the star-up piece (ended event only). At star 3 the 3-star tip; coins short
    // (coin-priced) the coin tip; fragments short, by the profile's own count, the fragment tip with the
    // drop stage and the piece remembered as lacking; diamonds short (diamond-priced) the diamond tip;
    // nothing is taken or saved then. Otherwise the fragments' count and the price go at once; 0.8 s
    // later the success panel, the star raised (on the worn copy when worn), the bag copies, the marks,
    // the header bars, the max-star achievement and the save.
    void upStarOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // shared
    // Hides the panel and shows the equipment screen's people panel again.
    void closeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The hammer at the current tab's place, mirrored for a coin level-up, playing its movement.
    void playEnpowerEffects();
    // The touch blocker on the panel while an attempt plays; null when there is none.
    engine::ui::Widget* getTouchBlocker() const { return m_ptrTouchBlocker.get(); }

    // The profile's record of the level-up piece now: its worn copy when worn, else its bag record;
    // null before a choice or when the player does not own it. Valid until the profile's lists change.
    Equipment* upLevelEquipment() const;
    // The same for the star-up piece and for the star-up piece the main menu's refresh reads.
    Equipment* upStarEquipment() const;
    Equipment* shownStarEquipment() const;

    // members, in the panel's order
    std::vector<engine::ui::TextAtlas*> m_vUpStarLabels;
    std::vector<engine::ui::TextAtlas*> m_vUpLevelLabels;
    std::vector<engine::ui::Widget*> m_vUpStarImages;
    std::vector<engine::ui::Widget*> m_vUpLevelImages;
    int32_t m_nCoalNeed = 0;
    int32_t m_nCoalOwned = 0; // coal in the profile's supplies, as last counted
    int32_t m_nFragmentNeed = 0;
    int32_t m_nFragmentOwned = 0;
    int32_t m_nUpStarPrice = 0;
    int32_t m_nUpStarCurrency = 0;
    int32_t m_nUpLevelCoinPrice = 0;
    int32_t m_nUpLevelDiamondPrice = 0;
    std::array<int32_t, 4> m_nUpStarValues{};
    // first line before, second line before, first line after, second line after one more level
    std::array<int32_t, 4> m_nUpLevelValues{};

    // A piece the panel works on, kept by suit and part, never by address: a level-up or star-up of a
    // worn piece moves its worn copy to the end of the worn list, a purchase re-sorts the bag.
    struct PieceKey {
        Equipment::Serial m_eSerial = Equipment::RazorSaint;
        Equipment::Type m_eType = Equipment::UpperBody;
    };
    std::optional<PieceKey> m_keyUpStarEquipment;
    std::optional<PieceKey> m_keyUpLevelEquipment;
    std::optional<PieceKey> m_keyShownStarEquipment; // the star-up piece the main menu's refresh reads

    // widgets, owned by the layout (by row)
    engine::ui::Layout* m_ptrEquipEnpower_UpStarPanel = nullptr;
    engine::ui::Layout* m_ptrEquipEnpower_UpLevelPanel = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_UpStarChosenImage = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_UpStarNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_UpLevelChosenImage = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_UpLevelNoChosenImage = nullptr;
    engine::ui::Layout* m_ptrEquipEnpowerBackgroundPanel = nullptr;
    engine::ui::ImageView* m_ptrEquipBeforeUpStarImage = nullptr;
    engine::ui::ImageView* m_ptrUpStar_CellBackgroundImage1 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_CellBackgroundImage2 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_PlusIcon1 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_PlusIcon2 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_PlusIcon3 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_PlusIcon4 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_SlashImage = nullptr;
    engine::ui::ImageView* m_ptrUpStar_StarRatingLeftImage = nullptr;
    engine::ui::ImageView* m_ptrUpStar_StarRatingRightImage = nullptr;
    engine::ui::TextAtlas* m_ptrAttackNumBeforeUpStarAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrAttackNumAfterUpStarAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCriticalRateBeforeUpStarAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCriticalRateAfterUpStarAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrUpStarNeedCoinNumAtlasLabel = nullptr;
    engine::ui::Button* m_ptrEquipUpStarOKButton = nullptr;
    engine::ui::TextAtlas* m_ptrUpStar_EquipFragmentAtlasLabel2 = nullptr;
    engine::ui::TextAtlas* m_ptrUpStar_EquipFragmentAtlasLabel1 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipFragmentBackgroundImage = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipCell1Star1 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipCell1Star2 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipCell2Star1 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipCell2Star2 = nullptr;
    engine::ui::ImageView* m_ptrUpStar_EquipCell2Star3 = nullptr;
    std::array<engine::ui::ImageView*, 7> m_vUpStar_EquipStars{}; // "UpStar_EquipStar1" to "7"
    engine::ui::ImageView* m_ptrUpStarBefore_propertyName1 = nullptr;
    engine::ui::ImageView* m_ptrUpStarBefore_propertyName2 = nullptr;
    engine::ui::ImageView* m_ptrUpStarAfter_propertyName1 = nullptr;
    engine::ui::ImageView* m_ptrUpStarAfter_propertyName2 = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_PerCentSymbolImage1 = nullptr;
    engine::ui::ImageView* m_ptrEquipEnpower_PerCentSymbolImage2 = nullptr;
    engine::ui::ImageView* m_ptrCommmonCarbonFrameImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_EquipImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_EquipBackgroundImage = nullptr;
    engine::ui::TextAtlas* m_ptrCommmonCarbonLabel2 = nullptr;
    engine::ui::TextAtlas* m_ptrCommmonCarbonLabel1 = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_YellowSlashImage = nullptr;
    engine::ui::ImageView* m_ptrEquipLevelBeforeUpLevelPlusImage = nullptr;
    engine::ui::TextAtlas* m_ptrEquipLevelBeforeUpLevelIAtlasLabel = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_PlusIcon1 = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_PlusIcon2 = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_PlusIcon3 = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_PlusIcon4 = nullptr;
    engine::ui::TextAtlas* m_ptrCriticalRateBeforeUpLevelAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCriticalRateAfterUpLevelAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrAttackNumBeforeUpLevelAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrAttackNumAfterUpLevelAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrUpLevelNeedCoinLabel = nullptr;
    engine::ui::TextAtlas* m_ptrUpLevelNeedDiamondLabel = nullptr;
    engine::ui::Button* m_ptrUpLevelCoinButton = nullptr;
    engine::ui::Button* m_ptrUpLevelDiamondButton = nullptr;
    engine::ui::ImageView* m_ptrUpLevelBefore_propertyName1 = nullptr;
    engine::ui::ImageView* m_ptrUpLevelBefore_propertyName2 = nullptr;
    engine::ui::ImageView* m_ptrUpLevelAfter_propertyName1 = nullptr;
    engine::ui::ImageView* m_ptrUpLevelAfter_propertyName2 = nullptr;
    engine::ui::Button* m_ptrEquipEnpower_CloseButton = nullptr;
    engine::ui::ImageView* m_ptrFragmentTipName = nullptr;

    // the panel's dialog host, made by init with this panel as owner; released when the exit starts
    engine::RefPtr<DialogBoxLayer> m_ptrDialog;
    // empty sprites the data-pack animation plays on; children of the two animation pictures
    std::array<engine::Sprite*, 2> m_ptrUpStarDataPackSprites{};
    engine::ui::ImageView* m_ptrUpStar_AnimationBGImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_AnimationBGImage = nullptr;
    std::array<engine::Sprite*, 2> m_ptrUpLevelDataPackSprites{};
    bool m_bFirstUpLevelTab = true; // until the level-up tab is chosen the first time
    engine::ui::ImageView* m_ptrUpStar_CoinImage = nullptr;
    engine::ui::ImageView* m_ptrUpStar_DiamondImage = nullptr;
    // the hammer, a child of the panel
    engine::Armature* m_ptrHammerArmature = nullptr;
    engine::ui::ImageView* m_ptrUpSar_HammerUnderImage = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_StoveUnderImage = nullptr;
    // the piece the star-up last found short of fragments; the shop's equipment offers put it first
    bool m_bHasLackingPiece = false;
    int32_t m_nLackingPieceSerial = 0;
    int32_t m_nLackingPieceType = 0;
    engine::ui::ImageView* m_ptrUpLevel_CoinRateTip = nullptr;
    engine::ui::ImageView* m_ptrUpLevel_DiamondRateTip = nullptr;
    bool m_bUseCoin = false; // the currency of the last level-up attempt: true coins, false diamonds
    // the first stage that drops the star-up piece's fragments
    bool m_bFragmentSourceFound = false;
    int32_t m_nFragmentChapter = 1;
    int32_t m_nFragmentStage = 1;
    engine::ui::ImageView* m_ptrFragmentTipBG = nullptr;
    engine::ui::ImageView* m_ptrCoalTipBG = nullptr;
    engine::ui::TextAtlas* m_ptrFragementChapterLabel = nullptr;
    engine::ui::TextAtlas* m_ptrFragementStageLabel = nullptr;

private:
    // One stat line of a part: its bonus kind, its factor (100 for a rate) and its picture.
    struct StatLine {
        Equipment::AddOn m_eKind;
        float m_fFactor;
        const char* m_pPicture;
    };
    // The two stat lines `piece` shows, by its part; a weapon's second line follows its second add-on
    // kind (agility or critical rate; none for another). False for a part outside 0 to 4.
    static bool statLinesOf(const Equipment& piece, StatLine& first, std::optional<StatLine>& second);

    // The record of `key` now: the worn copy first, else the bag record; null when not owned.
    static Equipment* findRecord(const std::optional<PieceKey>& key);
    // Adds the dialog host to the equipment screen (to this panel without one) and shows `panel`.
    void showDialogPanel(engine::ui::Widget* panel);
    void addTouchBlocker();
    void removeTouchBlocker();
    // A new picture of `piece` anchored at its corner, as the only child of `holder`; returned (null
    // when the frame is missing).
    static engine::Sprite* showPiecePicture(engine::Node* holder, const Equipment& piece);
    // Changes the piece of `key` by `change`: its worn copy off the hero (out of the worn list, taken off,
    // changed, appended, put back on, so the suit effects are counted without it and then from its new
    // state), or its bag record when it is not worn. What `change` returned; false without a record.
    static bool changeWornCopyOrBag(const PieceKey& key, const std::function<bool(Equipment&)>& change);
    // Gives every bag record of the piece `field` of its record now (the worn copy when worn).
    static void copyToBag(const std::optional<PieceKey>& key, int32_t Equipment::*field);
    // The star-up piece as it is now: the profile's record, or a new piece of its suit and part when the
    // player does not own it; nothing before a choice.
    std::optional<Equipment> upStarPiece() const;
    // The 0.8 s result of a star-up: the success panel, the star raised and everything it changes.
    void completeUpStar();
    // The fragment mark on the piece's cell of the equipment screen, and on the main menu's button.
    static void markUpStarCell(const Equipment& piece);
    static void markEquipmentButton();
    // The level-up result 1.7 s after the press, and the refresh 1.8 s after it.
    void showUpLevelResult(bool success);
    void refreshAfterUpLevel();

    engine::WeakRef<engine::ui::Widget> m_ptrTouchBlocker;
};
