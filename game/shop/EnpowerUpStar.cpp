// The strengthening panel's star-up tab: choosing the piece, its price, fragments, stats and stars,
// its drop stage, and one star-up with its result and marks.
#include "game/shop/Enpower.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/stage/StageConfig.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

namespace {

using ShopWidgets::grey;
using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;
using ShopWidgets::ungrey;

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr float DIGIT_OFFSET = -9.f;
constexpr float STAGE_DIGIT_OFFSET = -11.f;
constexpr int32_t MAX_STAR = 3;
constexpr float SMALL_PICTURE_SCALE = 0.8f;
const engine::Vec2 SMALL_PICTURE_POSITION(12.f, 4.f);
constexpr float BOX_STARS_BELOW = 27.f;
const engine::Vec2 RED_SPOT_POSITION(80.f, 80.f);

// the drop stage when no stage drops the piece
constexpr int32_t NO_SOURCE_CHAPTER = 6;
constexpr int32_t NO_SOURCE_STAGE = 11;

// The fragments the next star takes: 10 at star 1, 20 at star 2, none at star 3.
int32_t fragmentsForNextStar(int32_t star) {
    return star >= MAX_STAR ? 0 : star == 1 ? 10 : 20;
}

// Where each star picture of the pool goes, by the piece's star: in the star row or under a box, before
// or after the next star, at an x offset. The pool: "UpStar_EquipCell1Star1", "UpStar_EquipCell1Star2",
// "UpStar_EquipCell2Star1" to "3", "UpStar_EquipStar1" to "7".
enum StarPlace { RowBefore, RowAfter, BoxBefore, BoxAfter };
// The pool number, 0 to 11, selects a picture in the order listed above, and the offset is added
// to the x of the place's origin.
struct PlacedStar {
    int pool;
    StarPlace place;
    int offset;
};
// The outer index is the star minus 1. At star 1 one star stands before and two after; at star 2
// two and three; at star 3 three on both sides, which uses the whole pool of 12. Row stars extend
// to the left in steps of 20, while box stars are centred: -10 and 10 for two, -20, 0 and 20 for
// three. Within one list a pool number must not repeat, since a picture can stand in one place
// only.
const std::vector<PlacedStar> STARS_BY_STAR[MAX_STAR] = {
    {{0, RowBefore, 0},
     {1, RowAfter, 0},
     {2, RowAfter, -20},
     {3, BoxBefore, 0},
     {4, BoxAfter, -10},
     {5, BoxAfter, 10}},
    {{0, RowBefore, 0},
     {1, RowBefore, -20},
     {2, RowAfter, 0},
     {3, RowAfter, -20},
     {4, RowAfter, -40},
     {5, BoxBefore, -10},
     {6, BoxBefore, 10},
     {7, BoxAfter, -20},
     {8, BoxAfter, 0},
     {9, BoxAfter, 20}},
    {{0, RowBefore, 0},
     {1, RowBefore, -20},
     {10, RowBefore, -40},
     {2, RowAfter, 0},
     {3, RowAfter, -20},
     {4, RowAfter, -40},
     {5, BoxBefore, -20},
     {6, BoxBefore, 0},
     {11, BoxBefore, 20},
     {7, BoxAfter, -20},
     {8, BoxAfter, 0},
     {9, BoxAfter, 20}},
};


// Exactly one red spot on `node` while `marked`, none otherwise.
void setRedSpot(engine::Node* node, bool marked) {
    if (!node) {
        return;
    }
    if (marked) {
        MainMenuScene::addRedSpot(node, RED_SPOT_POSITION);
        return;
    }
    // Loops until no child of that name is left, so several spots on one node would go as well.
    // The loop ends because each pass detaches the spot it found.
    while (engine::Node* spot = node->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
        spot->removeFromParent();
    }
}

} // namespace

Equipment* Enpower::upStarEquipment() const {
    return findRecord(m_keyUpStarEquipment);
}

Equipment* Enpower::shownStarEquipment() const {
    return findRecord(m_keyShownStarEquipment);
}

// Returns a copy, so changes to it do not reach the profile. If a piece is chosen but has no
// record, a fresh one is built from the key's serial and type, which lets the panel still name it
// and show where its fragments drop. An empty result means that no piece is chosen.
std::optional<Equipment> Enpower::upStarPiece() const {
    if (!m_keyUpStarEquipment) {
        return std::nullopt;
    }
    if (const Equipment* record = upStarEquipment()) {
        return *record;
    }
    return Equipment(m_keyUpStarEquipment->m_eSerial, m_keyUpStarEquipment->m_eType, false, 0, 1, 0, 0);
}

void Enpower::upStarCellClicked(Equipment* piece) {
    if (!piece) {
        return;
    }
    ungrey(m_ptrEquipUpStarOKButton);
    // Labels and images are shown before setUpgradePanelInfor runs, so that its choice of currency
    // icon and percent signs has the last word.
    for (engine::Node* label : m_vUpStarLabels) {
        setShown(label, true);
    }
    for (engine::Node* image : m_vUpStarImages) {
        setShown(image, true);
    }
    showPiecePicture(m_ptrUpStar_CellBackgroundImage1, *piece);
    showPiecePicture(m_ptrUpStar_CellBackgroundImage2, *piece);
    setUpgradePanelInfor(piece);
    // Must follow setUpgradePanelInfor, which places the stat labels: the star rows take their x
    // positions from those labels.
    upStarPanel_showEquipStar(piece->m_nStar);
    m_keyUpStarEquipment = m_keyShownStarEquipment = PieceKey{piece->m_eSerial, piece->m_eType};
    calculateFragementChapterStage(piece);
}

// Loads price, fragments and the before and after stats of the next star into members, then writes
// the labels. The OK button later checks and charges the price and currency stored here. Currency
// 0 is coins, any other value diamonds.
void Enpower::setUpgradePanelInfor(const Equipment* piece) {
    if (!piece) {
        return;
    }
    m_nUpStarValues = {};
    const std::pair<int32_t, int32_t> money = piece->getUpgradeMoney(); // currency, amount
    m_nUpStarCurrency = money.first;
    m_nFragmentOwned = piece->getFragmentCount();
    // At the top star there is nothing left to buy, so price and needed fragments become 0 and the
    // after column below repeats the before column without asking for a next bonus.
    const bool topStar = piece->m_nStar >= MAX_STAR;
    m_nUpStarPrice = topStar ? 0 : money.second;
    m_nFragmentNeed = fragmentsForNextStar(piece->m_nStar);
    setShown(m_ptrUpStar_CoinImage, m_nUpStarCurrency == 0);
    setShown(m_ptrUpStar_DiamondImage, m_nUpStarCurrency != 0);

    StatLine first{};
    std::optional<StatLine> second;
    if (statLinesOf(*piece, first, second)) {
        Equipment probe = *piece;
        const auto values = [&probe, topStar](const StatLine& line) {
            const float before = probe.getBonusValue(line.m_eKind);
            const float after = topStar ? before : probe.getNextBonusValue(line.m_eKind);
            // The product is cut to a whole number, not rounded: a bonus of 0.125 with a factor of
            // 100 shows as 12.
            return std::pair<int32_t, int32_t>(int32_t(before * line.m_fFactor),
                                               int32_t(after * line.m_fFactor));
        };
        // Index 0 is the first line before the star and 2 the same line after it; the second line
        // uses 1 and 3. It stays at the 0 set above if the piece has one line only.
        std::tie(m_nUpStarValues[0], m_nUpStarValues[2]) = values(first);
        loadFrame(m_ptrUpStarBefore_propertyName1, first.m_pPicture);
        loadFrame(m_ptrUpStarAfter_propertyName1, first.m_pPicture);
        if (second) {
            std::tie(m_nUpStarValues[1], m_nUpStarValues[3]) = values(*second);
            loadFrame(m_ptrUpStarBefore_propertyName2, second->m_pPicture);
            loadFrame(m_ptrUpStarAfter_propertyName2, second->m_pPicture);
        }
        // an upper body's second stat is hit points, no rate
        const bool percent = piece->m_eType != Equipment::UpperBody;
        setShown(m_ptrEquipEnpower_PerCentSymbolImage1, percent);
        setShown(m_ptrEquipEnpower_PerCentSymbolImage2, percent);
    }

    // The fragment box uses the same picture helper as the two large boxes, so its sprite is
    // shrunk and moved afterwards. This has to be repeated on each refresh, as the helper is
    // called again each time.
    if (engine::Sprite* small = showPiecePicture(m_ptrUpStar_EquipFragmentBackgroundImage, *piece)) {
        small->setScale(SMALL_PICTURE_SCALE);
        small->setPosition(SMALL_PICTURE_POSITION);
    }
    refreshUpStarPanelLabel(m_nUpStarValues[0], m_nUpStarValues[1], m_nUpStarValues[2], m_nUpStarValues[3],
                            m_nUpStarPrice, m_nFragmentNeed, m_nFragmentOwned);
}

// Here the AttackNum labels carry the first stat line and the CriticalRate labels the second, the
// reverse of the level tab.
void Enpower::refreshUpStarPanelLabel(int firstBefore, int secondBefore, int firstAfter, int secondAfter,
                                      int price, int fragmentNeed, int fragmentOwned) {
    if (m_ptrUpStar_EquipFragmentAtlasLabel1) {
        m_ptrUpStar_EquipFragmentAtlasLabel1->setString("00");
    }
    const std::pair<engine::ui::TextAtlas*, int> texts[] = {
        {m_ptrAttackNumBeforeUpStarAtlasLabel, firstBefore},
        {m_ptrCriticalRateBeforeUpStarAtlasLabel, secondBefore},
        {m_ptrAttackNumAfterUpStarAtlasLabel, firstAfter},
        {m_ptrCriticalRateAfterUpStarAtlasLabel, secondAfter},
        {m_ptrUpStarNeedCoinNumAtlasLabel, price},
        {m_ptrUpStar_EquipFragmentAtlasLabel2, fragmentNeed},
        {m_ptrUpStar_EquipFragmentAtlasLabel1, fragmentOwned},
    };
    for (const auto& [label, value] : texts) {
        if (label) {
            label->setCharacterOffset(DIGIT_OFFSET);
            label->setString(Util::TtoS(value));
        }
    }
    // Depends on setUpgradePanelInfor having set the percent signs first. Testing one sign is
    // enough, since both are shown or hidden together. With signs, the second line is placed
    // against them; without, it takes the x of the first line.
    if (m_ptrEquipEnpower_PerCentSymbolImage1 && m_ptrEquipEnpower_PerCentSymbolImage1->isVisible()) {
        resetWidgetPositionAccording2LeftRight(m_ptrCriticalRateBeforeUpStarAtlasLabel,
                                               m_ptrEquipEnpower_PerCentSymbolImage1, false, -5);
        resetWidgetPositionAccording2LeftRight(m_ptrCriticalRateAfterUpStarAtlasLabel,
                                               m_ptrEquipEnpower_PerCentSymbolImage2, false, -5);
    } else {
        const std::pair<engine::ui::TextAtlas*, engine::ui::TextAtlas*> sameX[] = {
            {m_ptrCriticalRateBeforeUpStarAtlasLabel, m_ptrAttackNumBeforeUpStarAtlasLabel},
            {m_ptrCriticalRateAfterUpStarAtlasLabel, m_ptrAttackNumAfterUpStarAtlasLabel},
        };
        for (const auto& [label, reference] : sameX) {
            if (label && reference) {
                label->setPositionX(reference->getPositionX());
            }
        }
    }
    const std::pair<engine::ui::ImageView*, engine::ui::TextAtlas*> plusIcons[] = {
        {m_ptrUpStar_PlusIcon1, m_ptrAttackNumBeforeUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon2, m_ptrCriticalRateBeforeUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon3, m_ptrAttackNumAfterUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon4, m_ptrCriticalRateAfterUpStarAtlasLabel},
    };
    // Comes after the second line has found its place, because the icons are placed against those
    // labels.
    for (const auto& [plus, label] : plusIcons) {
        resetWidgetPositionAccording2LeftRight(plus, label, false, -2);
    }
    resetWidgetPositionAccording2LeftRight(m_ptrUpStar_EquipFragmentAtlasLabel1, m_ptrUpStar_SlashImage,
                                           false, -2);
    if (m_ptrUpStar_EquipFragmentAtlasLabel2 && m_ptrUpStar_SlashImage) {
        m_ptrUpStar_EquipFragmentAtlasLabel2->setPositionX(m_ptrUpStar_SlashImage->getPositionX() + 1.f);
    }
}

// Expects a star from 1 to 3, as the star selects a list in the table. The guard covers the
// widgets whose positions are read below; a missing pool picture is merely skipped.
void Enpower::upStarPanel_showEquipStar(int star) {
    if (star < 1 || star > MAX_STAR || !m_ptrCriticalRateBeforeUpStarAtlasLabel ||
        !m_ptrCriticalRateAfterUpStarAtlasLabel || !m_ptrUpStar_StarRatingLeftImage ||
        !m_ptrEquipBeforeUpStarImage || !m_ptrUpStar_CellBackgroundImage2) {
        return;
    }
    const std::array<engine::ui::ImageView*, 12> pool = {
        m_ptrUpStar_EquipCell1Star1, m_ptrUpStar_EquipCell1Star2, m_ptrUpStar_EquipCell2Star1,
        m_ptrUpStar_EquipCell2Star2, m_ptrUpStar_EquipCell2Star3, m_vUpStar_EquipStars[0],
        m_vUpStar_EquipStars[1],     m_vUpStar_EquipStars[2],     m_vUpStar_EquipStars[3],
        m_vUpStar_EquipStars[4],     m_vUpStar_EquipStars[5],     m_vUpStar_EquipStars[6]};
    // each coordinate is taken in whole pixels
    const int rowY = int(m_ptrUpStar_StarRatingLeftImage->getPositionY());
    // Cut to whole pixels after the subtraction: an image at 100.6 puts its stars at 73. Both box
    // rows use this one height, so the stars under the two boxes stay level.
    const int boxY = int(m_ptrEquipBeforeUpStarImage->getPositionY() - BOX_STARS_BELOW);
    const std::array<engine::Vec2, 4> origins = {
        engine::Vec2(float(int(m_ptrCriticalRateBeforeUpStarAtlasLabel->getPositionX())), float(rowY)),
        engine::Vec2(float(int(m_ptrCriticalRateAfterUpStarAtlasLabel->getPositionX())), float(rowY)),
        engine::Vec2(float(int(m_ptrEquipBeforeUpStarImage->getPositionX())), float(boxY)),
        engine::Vec2(float(int(m_ptrUpStar_CellBackgroundImage2->getPositionX())), float(boxY)),
    };
    // Hiding the whole pool first clears pictures that the new star does not use. After a piece
    // with three stars, one with a single star needs only six of the twelve.
    for (engine::ui::ImageView* picture : pool) {
        setShown(picture, false);
    }
    for (const PlacedStar& placed : STARS_BY_STAR[star - 1]) {
        if (engine::ui::ImageView* picture = pool[size_t(placed.pool)]) {
            picture->setPosition(origins[placed.place] + engine::Vec2(float(placed.offset), 0.f));
            picture->setVisible(true);
        }
    }
}

// Searches by chapter, then by stage, and stops at the first stage that drops this type and
// serial, so the earliest source wins. The result stays in members for the fragment tip and for
// the dialog shown when fragments are lacking.
void Enpower::calculateFragementChapterStage(const Equipment* piece) {
    if (!piece) {
        return;
    }
    const StageConfig* stages = StageConfig::getInstance();
    for (int32_t chapter = 1; chapter <= MainMenuScene::CHAPTER_COUNT; ++chapter) {
        const StageConfigBaseInfor* record = stages->chapterRecord(chapter);
        if (!record) {
            continue;
        }
        // The number of stages is limited by the length of the drop list, so a chapter with a
        // shorter list is not read past its end. Stages count from 1, the list from 0.
        const int32_t stageCount =
            std::min<int32_t>(MainMenuScene::STAGE_COUNT, int32_t(record->vDropLists.size()));
        for (int32_t stage = 1; stage <= stageCount; ++stage) {
            const StageConfigBaseInfor::DropList& drop = record->vDropLists[size_t(stage - 1)];
            if (drop.equipType == piece->m_eType && drop.equipSerial == piece->m_eSerial) {
                m_bFragmentSourceFound = true;
                m_nFragmentChapter = chapter;
                m_nFragmentStage = stage;
                return;
            }
        }
    }
    // The flag must be cleared along with the numbers, since readers go by it to tell a real stage
    // from these placeholders.
    m_bFragmentSourceFound = false;
    m_nFragmentChapter = NO_SOURCE_CHAPTER;
    m_nFragmentStage = NO_SOURCE_STAGE;
}

void Enpower::fragmentBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    setShown(m_ptrFragmentTipBG, true);
    const std::optional<Equipment> piece = upStarPiece();
    // Without a source or a chosen piece the tip is hidden again, so no stage from an earlier
    // piece is shown.
    if (!m_bFragmentSourceFound || !piece) {
        setShown(m_ptrFragmentTipBG, false);
        return;
    }
    loadFrame(m_ptrFragmentTipName, piece->getSpriteResName() + "Name.png");
    setDigits(m_ptrFragementChapterLabel, STAGE_DIGIT_OFFSET, m_nFragmentChapter);
    setDigits(m_ptrFragementStageLabel, STAGE_DIGIT_OFFSET, m_nFragmentStage);
}

void Enpower::upStarOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    const std::optional<Equipment> piece = upStarPiece();
    if (!piece || !m_ptrDialog) {
        return;
    }
    Player* player = Player::getInstance();
    DialogBoxLayer* host = m_ptrDialog.get();
    // The checks run in a fixed order: top star, coins, fragments, diamonds. Nothing is paid until
    // the last has passed. If coins and fragments are both short, the coin panel opens; if
    // diamonds and fragments are, the fragment panel does.
    if (piece->m_nStar >= MAX_STAR) {
        showDialogPanel(host->m_ptr3StarTipPanel);
        upStarPanel_showEquipStar(MAX_STAR);
        showPiecePicture(m_ptrUpStar_CellBackgroundImage1, *piece);
        showPiecePicture(m_ptrUpStar_CellBackgroundImage2, *piece);
        return;
    }
    if (m_nUpStarCurrency == 0 && player->m_nCoin < m_nUpStarPrice) {
        showDialogPanel(host->m_ptrCoinTipPanel);
        return;
    }
    // The profile's own fragments decide, not the panel's count: fragments used elsewhere since the
    // choice would leave a paid star-up that raises nothing.
    const Equipment* record = upStarEquipment();
    // A piece without a record ends up here as well, since it has no fragments of its own to use.
    // The lacking piece is remembered by serial and type.
    if (!record || !record->canUpgradeStar()) {
        showDialogPanel(host->m_ptrFragmentTipPanel);
        host->showFragmentTipPanel2(m_bFragmentSourceFound, m_nFragmentChapter, m_nFragmentStage);
        m_bHasLackingPiece = true;
        m_nLackingPieceSerial = piece->m_eSerial;
        m_nLackingPieceType = piece->m_eType;
        return;
    }
    if (m_nUpStarCurrency != 0 && player->m_nDiamond < m_nUpStarPrice) {
        showDialogPanel(host->m_ptrDiamondTipPanel);
        return;
    }

    runAction(engine::Sequence::create(
        engine::DelayTime::create(UP_STAR_SOUND_SECONDS),
        engine::CallFunc::create([] { Util::playSound("Audio/MainMenu/equip_star_upgrade"); })));
    // Only the panel's count goes down here, so that the label changes at the press.
    // completeUpStar later replaces it with the count read from the record.
    m_nFragmentOwned -= fragmentsForNextStar(piece->m_nStar);
    const ShopLayer::Price price{m_nUpStarCurrency != 0 ? ShopLayer::Diamonds : ShopLayer::Coins, m_nUpStarPrice};
    ShopLayer::pay(price);
    ShopLayer::countSpending(price);
    setDigits(m_ptrUpStar_EquipFragmentAtlasLabel1, DIGIT_OFFSET, m_nFragmentOwned);
    // The price is already paid, but the star rises only in completeUpStar after the delay. The
    // blocker stands between the two steps and is removed there.
    addTouchBlocker();
    playEnpowerEffects();
    runAction(engine::Sequence::create(engine::DelayTime::create(UP_STAR_RESULT_SECONDS),
                                       engine::CallFunc::create([this] { completeUpStar(); })));
}

// Raises the star that upStarOKButtonCallback has charged for, then refreshes what depends on it.
// The blocker is removed before the first check, so a missing record cannot leave the screen
// blocked.
void Enpower::completeUpStar() {
    removeTouchBlocker();
    Equipment* record = upStarEquipment();
    if (!record) {
        return;
    }
    if (m_ptrDialog) {
        showDialogPanel(m_ptrDialog->m_ptrUpStarSuccessPanel);
        m_ptrDialog->refresh_upStarSuccessPanel(record); // before its star is raised
    }
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(m_ptrUpStarDataPackSprites[0], m_ptrUpStarDataPackSprites[1]);
    }

    // The callback must return a bool because the helper also serves the level-up, where it
    // reports success. Raising a star has no failing outcome here, so it returns true and the
    // result is not used.
    changeWornCopyOrBag(*m_keyUpStarEquipment, [](Equipment& piece) {
        piece.upgradeStar();
        return true;
    });
    copyToBag(m_keyUpStarEquipment, &Equipment::m_nStar);

    // The record is looked up once more, so the panel, the marks and the achievement below read
    // the raised star.
    record = upStarEquipment();
    if (!record) {
        return;
    }
    setUpgradePanelInfor(record);
    upStarPanel_showEquipStar(record->m_nStar);
    if (record->m_nStar >= MAX_STAR) {
        showPiecePicture(m_ptrUpStar_CellBackgroundImage1, *record);
        showPiecePicture(m_ptrUpStar_CellBackgroundImage2, *record);
    }
    markUpStarCell(*record);
    markEquipmentButton();
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    TitleLayer::refreshLabelOf(screen);
    TitleLayer::refreshLabelOf(MainMenuScene::s_ptrMainMenuScene.get());
    if (screen) {
        screen->refreshSuitPanel();
    }
    // The achievement comes before the save, so that progress made by this star is stored with it.
    if (Achievement* maxStar = Achievement::ofProfile(Achievement::UP_STAR_MAX_SLOT)) {
        maxStar->firstUpStarToMaxLvAchievement(record->m_nStar);
    }
    Player::getInstance()->save2Flash();
}

void Enpower::markUpStarCell(const Equipment& piece) {
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen || piece.m_eType < 0 || piece.m_eType >= Equipment::TYPE_COUNT) {
        return;
    }
    engine::Node* cell = nullptr;
    // This serial has a row of cells of its own. The others run backwards: RazorSaint is row 0 and
    // MonkeyKing the last row, so the serials between the two must stay consecutive. Any other
    // serial leaves the cell null, and setRedSpot then does nothing.
    if (piece.m_eSerial == Equipment::BrassKnight) {
        cell = screen->m_vSuperSuitCells[size_t(piece.m_eType)];
    } else if (piece.m_eSerial >= Equipment::MonkeyKing && piece.m_eSerial <= Equipment::RazorSaint) {
        cell = screen->m_vSuitCells[size_t(Equipment::RazorSaint - piece.m_eSerial)][size_t(piece.m_eType)];
    }
    setRedSpot(cell, piece.canUpgradeStar());
}

// The button stands for the whole bag, so one star-up does not simply clear its mark: it stays
// while any other item can still be raised and goes when none can. An empty bag gives no mark.
void Enpower::markEquipmentButton() {
    MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get();
    if (!mainMenu) {
        return;
    }
    const auto& bag = Player::getInstance()->m_vInventory;
    const bool ready = std::any_of(bag.begin(), bag.end(), [](const std::vector<Equipment>& column) {
        return std::any_of(column.begin(), column.end(),
                           [](const Equipment& item) { return item.canUpgradeStar(); });
    });
    setRedSpot(mainMenu->m_ptrMainMenu_EquipmentButton, ready);
}
