// The equipment screen's cells and slots: the four common-suit panels and the super-suit panel filled
// from the bag with their marks and placeholders, their refresh, the pedestal, and the worn slots.
#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentLayerParts.h"

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"

#include <algorithm>
#include <iterator>

namespace equipmentlayer {

// The result may be null for its callers' purposes: addSuperSuitPedestal tests it before it sets a
// skin or attaches the figure.
Hero* makeHeroFigure() {
    return engine::initAndAutorelease(new Hero());
}

} // namespace equipmentlayer

namespace {

using namespace equipmentlayer;

// These names are also the keys for removal: the clearing methods find marks by name, so a mark
// added under a new name must join the matching removal list or it stays on the cell after a
// refresh.
constexpr const char* EQUIP_SPRITE = "EquipSprite";
constexpr const char* FORGE_SPRITE = "ForgeSprite";
constexpr const char* MISSING_SUPER_SUIT_SPRITE = "Anvilhold";
constexpr const char* WORN_SPRITE = "Equiped";
constexpr const char* PLUS_NAME = "Plus";
constexpr const char* LEVEL_LABEL_NAME = "EnpowerLabel";
// Indexed by StarMark::sprite, so the order here has to match the numbers in STAR_MARKS.
constexpr const char* STAR_NAMES[] = {"StarSprite1", "StarSprite2", "StarSprite3"};

const engine::Vec2 RED_SPOT_POSITION(80.f, 80.f);
constexpr const char* LEVEL_DIGITS = "UI/MainMenu/Enpower/EquipEnpower_YellowNumbers.png";
constexpr int LEVEL_DIGIT_SIZE = 25;
constexpr float LEVEL_DIGIT_OFFSET = -9.f;

// Where a cell's or slot's level mark stands: the common cells and the slots, the super-suit cells.
struct LevelMark {
    // Child order for both the plus and the number; 100 and 2 both lie above the picture, which
    // addPicture puts at 1.
    int z;
    engine::Vec2 plus;
    engine::Vec2 label;
};
// In both marks the number starts 6 to the right of the plus (71 - 65 and 66 - 60) at the same
// height, so moving one means moving the other.
const LevelMark COMMON_LEVEL_MARK{100, {65.f, 75.f}, {71.f, 75.f}};
const LevelMark SUPER_SUIT_LEVEL_MARK{2, {60.f, 75.f}, {66.f, 75.f}};

// star marks by star (1 to 3): which of the three sprites, at which x; all at y 18
struct StarMark {
    int sprite;
    float x;
};
// Row star - 1 holds the marks for that star. The rows are centred on x 45 with a spacing of 20:
// two stars stand at 35 and 55, three at 25, 45 and 65.
const std::vector<StarMark> STAR_MARKS[] = {
    {{0, 45.f}},
    {{1, 35.f}, {2, 55.f}},
    {{0, 45.f}, {1, 25.f}, {2, 65.f}},
};

// the super-suit panel's pedestal and its figure
const engine::Vec2 PEDESTAL_POSITION(222.f, 352.f);
constexpr float PEDESTAL_SCALE = 0.96f;
constexpr float SUPER_SUIT_FIGURE_DROP = 97.f;
constexpr int PEDESTAL_Z_ORDER = 1;
constexpr int SUPER_SUIT_FIGURE_Z_ORDER = 2;
constexpr const char* PEDESTAL_CHILD_NAME = "Armature";

// Adds without looking for earlier marks, so the cell must have been cleared first. A star outside
// 1 to 3 draws nothing, which also keeps the index into STAR_MARKS in range.
void addStarMarks(engine::Node* cell, int32_t star, int z) {
    if (star < 1 || star > 3) {
        return;
    }
    for (const StarMark& mark : STAR_MARKS[star - 1]) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("Equipment_Stars.png")) {
            sprite->setName(STAR_NAMES[mark.sprite]);
            sprite->setPosition(mark.x, 18.f);
            cell->addChild(sprite, z);
        }
    }
}

// At level 0 the plus and the number are still added, but hidden, so they too have to be removed
// when the cell is cleared.
void addLevelMark(engine::Node* cell, int32_t level, const LevelMark& where) {
    if (engine::Sprite* plus = engine::Sprite::createWithSpriteFrameName("EquipEnpower_YellowPlus.png")) {
        plus->setName(PLUS_NAME);
        plus->setPosition(where.plus);
        plus->setVisible(level > 0);
        cell->addChild(plus, where.z);
    }
    engine::ui::TextAtlas* label =
        engine::ui::TextAtlas::create("00", LEVEL_DIGITS, LEVEL_DIGIT_SIZE, LEVEL_DIGIT_SIZE, "0");
    label->setName(LEVEL_LABEL_NAME);
    label->setCharacterOffset(LEVEL_DIGIT_OFFSET);
    label->setString(Util::TtoS(level));
    // Anchored at the middle of its left edge, the number grows to the right: going from 9 to 10
    // leaves its start beside the plus unchanged.
    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(where.label);
    label->setVisible(level > 0);
    cell->addChild(label, where.z);
}

// A null picture is skipped, so callers can pass the result of getSprite or getForgeSprite
// straight in. The zero anchor puts the picture's lower left corner on the cell's origin.
void addPicture(engine::Node* cell, engine::Sprite* picture, const char* name) {
    if (picture) {
        picture->setName(name);
        picture->setAnchorPoint({0.f, 0.f});
        cell->addChild(picture, 1);
    }
}

// One red spot on a cell whose piece has the fragments for its next star; at most one a cell,
// however often the panel is filled.
void addRedSpotWhenDue(engine::Node* cell, const Equipment& piece) {
    const int needed = redSpotFragments(piece.m_nStar);
    // A need of 0 means no spot is due; without that test any fragment count would satisfy the
    // comparison. With a need of 20, for instance, 19 fragments give no spot and 20 do.
    if (needed == 0 || piece.getFragmentCount() < needed || cell->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
        return;
    }
    if (engine::Sprite* spot = engine::Sprite::createWithSpriteFrameName(MainMenuScene::RED_SPOT_FRAME)) {
        spot->setName(MainMenuScene::RED_SPOT_NAME);
        spot->setPosition(RED_SPOT_POSITION);
        cell->addChild(spot, MainMenuScene::RED_SPOT_Z_ORDER);
    }
}

// getChildByName yields one child at a time, so the inner loop repeats until the name is gone.
// This clears several children with the same name as well, and a name that isn't there costs
// nothing.
void removeChildrenNamed(engine::Node* node, const std::vector<const char*>& names) {
    for (const char* name : names) {
        while (engine::Node* child = node->getChildByName(name)) {
            child->removeFromParent();
        }
    }
}

// What initEquiped can put on a slot. The slots get no red spot and no placeholder, so those names
// are left out.
const std::vector<const char*> SLOT_DECORATION = {WORN_SPRITE,   STAR_NAMES[0], STAR_NAMES[1],
                                                  STAR_NAMES[2], PLUS_NAME,     LEVEL_LABEL_NAME};

// Counts entries of the worn list, not of the bag. The callers compare the result with 2 and 4 to
// decide which suit effects are marked as active.
int32_t wornCount(int32_t serial) {
    const std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    return static_cast<int32_t>(std::count_if(
        worn.begin(), worn.end(), [serial](const Equipment& piece) { return piece.m_eSerial == serial; }));
}

} // namespace

// the common-suit panels

void EquipmentLayer::initEquipmentPanel() {
    // Only the records are reset here, not the pictures already hanging on the cells, so a refill
    // has to run clearSuitCells first. The bag is walked before the placeholders are made, because
    // a placeholder goes just where no owned piece has claimed the cell.
    m_vMissingSuitPieces.clear();
    m_vSuitCellPieces = {};
    const Player* player = Player::getInstance();
    for (const std::vector<Equipment>& column : player->m_vInventory) {
        for (const Equipment& piece : column) {
            // This filter has to come before the lookup below, since the serial and the type
            // become indexes into m_vSuitCells.
            if (!isCommonSuit(piece.m_eSerial) || !isPart(piece.m_eType)) {
                continue;
            }
            const int32_t panel = serialPanel(piece.m_eSerial);
            engine::ui::Widget* cell = m_vSuitCells[panel][piece.m_eType];
            if (!cell) {
                continue;
            }
            // The first flag says the cell shows something, the second that the piece is owned.
            // suitCellPiece reads both to decide whether to search the bag or the placeholders.
            m_vSuitCellPieces[panel][piece.m_eType] = {true, true};
            cell->setTouchEnabled(true);
            addPicture(cell, piece.getSprite(), EQUIP_SPRITE);
            addRedSpotWhenDue(cell, piece);
            addStarMarks(cell, piece.m_nStar, 1);
            addLevelMark(cell, piece.m_nEnpowerLv, COMMON_LEVEL_MARK);
        }
    }
    fillSuitButtons();
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            engine::ui::Widget* cell = m_vSuitCells[panel][part];
            // Cells claimed in the bag loop are passed over, so the list of missing pieces holds
            // entries for unowned parts alone.
            if (!cell || m_vSuitCellPieces[panel][part].owned) {
                continue;
            }
            // The placeholder is a plain piece, level 0 and star 1, kept in the list so that a tap
            // on the cell can still be resolved to an Equipment.
            m_vMissingSuitPieces.push_back(Equipment(static_cast<Equipment::Serial>(panelSerial(panel)),
                                                     static_cast<Equipment::Type>(part), false, 0, 1, 0, 0));
            m_vSuitCellPieces[panel][part] = {true, false};
            addPicture(cell, m_vMissingSuitPieces.back().getForgeSprite(), FORGE_SPRITE);
            cell->setTouchEnabled(true);
        }
    }
    // These two follow the fill: the effects are counted from the worn list, and the locks adjust
    // the buy buttons that fillSuitButtons has just shown.
    showSuitEffects();
    lockSuitPanels();
}

void EquipmentLayer::fillSuitButtons() {
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        // Each panel starts out as one to buy; the loop below then swaps the buttons for suits the
        // bag holds in full.
        setShown(m_vUseSuitButtons[panel], false);
        setShown(m_vBuySuitButtons[panel], true);
    }
    for (const std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        // The size test comes first so that front() isn't called on an empty column. The first
        // piece stands for the whole column, which relies on a column holding a single suit.
        if (column.size() != Equipment::TYPE_COUNT || !isCommonSuit(column.front().m_eSerial)) {
            continue;
        }
        const int32_t panel = serialPanel(column.front().m_eSerial);
        setShown(m_vUseSuitButtons[panel], true);
        setShown(m_vBuySuitButtons[panel], false);
    }
}

void EquipmentLayer::showSuitEffects() {
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        // With 3 pieces worn the two-piece mark is shown and the four-piece mark hidden; from 4 on
        // both are shown.
        const int32_t worn = wornCount(panelSerial(panel));
        if (worn < 2) {
            continue; // fewer than two worn pieces leave the marks as they are
        }
        setShown(m_vSuit2EffectOpens[panel], true);
        setShown(m_vSuit4EffectOpens[panel], worn >= 4);
    }
}

void EquipmentLayer::lockSuitPanels() {
    const Player* player = Player::getInstance();
    const bool panel3Open = player->m_nChapter >= 3;
    // The fourth panel opens part-way through chapter 3: stage 6 of that chapter leaves it locked,
    // stage 7 opens it, and from chapter 4 on the stage no longer matters.
    const bool panel4Open = player->m_nChapter >= 4 || (player->m_nChapter == 3 && player->m_nStage >= 7);
    // Entries 2 and 3 are the zero-based indexes of the third and fourth panels; the first two
    // panels have no lock. The order must match that of the open array below.
    const std::pair<engine::ui::ImageView*, engine::ui::Button*> locks[] = {
        {m_ptrEquipment_CommonLock3, m_vBuySuitButtons[2]},
        {m_ptrEquipment_CommonLock4, m_vBuySuitButtons[3]},
    };
    const bool open[] = {panel3Open, panel4Open};
    for (size_t each = 0; each < std::size(locks); ++each) {
        const auto& [lock, button] = locks[each];
        setShown(lock, !open[each]);
        if (!button) {
            continue;
        }
        // The old grey effect goes first on both paths, so repeated refreshes don't pile up layers
        // and a panel that has opened in the meantime loses its grey.
        removeChildrenNamed(button, {Util::GREY_EFFECT_NAME});
        if (!open[each]) {
            Util::createGreyEffectOnWidget(button, "");
        }
        button->setTouchEnabled(open[each]);
    }
}

// Turns a cell into the piece behind it, or null if the indexes are out of range or the cell is
// unfilled. The pointer leads into the bag or into m_vMissingSuitPieces, so it must not be kept
// across a refill or a change to the bag.
Equipment* EquipmentLayer::suitCellPiece(int32_t panel, int32_t part) {
    if (panel < 0 || panel >= SUIT_PANEL_COUNT || !isPart(part) || !m_vSuitCellPieces[panel][part].filled) {
        return nullptr;
    }
    const int32_t serial = panelSerial(panel);
    if (!m_vSuitCellPieces[panel][part].owned) {
        // One list serves all the common panels, so the serial has to match as well as the part.
        const auto found = std::find_if(
            m_vMissingSuitPieces.begin(), m_vMissingSuitPieces.end(),
            [&](const Equipment& piece) { return piece.m_eSerial == serial && piece.m_eType == part; });
        return found == m_vMissingSuitPieces.end() ? nullptr : &*found;
    }
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (Equipment& piece : column) {
            if (piece.m_eSerial == serial && piece.m_eType == part) {
                return &piece;
            }
        }
    }
    // Reached when the record says owned but the bag no longer holds the piece, so callers must be
    // ready for null even on a filled cell.
    return nullptr;
}

// Works like suitCellPiece for the one super suit, but the owned flag matters more here: the
// placeholder list has an entry for each part, even the owned ones, so finding a placeholder
// doesn't prove the piece is missing.
Equipment* EquipmentLayer::superSuitCellPiece(int32_t part) {
    if (!isPart(part) || !m_vSuperSuitCellPieces[part].filled) {
        return nullptr;
    }
    std::vector<Equipment>* column = BagEquipedProperty::suitColumn(Equipment::BrassKnight);
    // The column is needed only for an owned piece, and this test makes the dereference below
    // valid.
    if (m_vSuperSuitCellPieces[part].owned && !column) {
        return nullptr;
    }
    // Both branches are lvalues of the same type, so records refers to the real list and no copy
    // is made. The pointer returned therefore outlives this call.
    std::vector<Equipment>& records = m_vSuperSuitCellPieces[part].owned ? *column : m_vMissingSuperSuitPieces;
    const auto found = std::find_if(records.begin(), records.end(), [part](const Equipment& piece) {
        return piece.m_eSerial == Equipment::BrassKnight && piece.m_eType == part;
    });
    return found == records.end() ? nullptr : &*found;
}

void EquipmentLayer::clearSuitCells() {
    for (const auto& panel : m_vSuitCells) {
        for (engine::ui::Widget* cell : panel) {
            if (cell) {
                // The list has to cover what initEquipmentPanel can add, owned pictures and
                // placeholders alike, as a cell may change from one to the other between fills.
                removeChildrenNamed(cell,
                                    {EQUIP_SPRITE, FORGE_SPRITE, STAR_NAMES[0], STAR_NAMES[1], STAR_NAMES[2],
                                     PLUS_NAME, LEVEL_LABEL_NAME, MainMenuScene::RED_SPOT_NAME});
            }
        }
    }
    // With the records emptied, suitCellPiece answers null until the next fill.
    m_vSuitCellPieces = {};
}

void EquipmentLayer::clearSuperSuitCells() {
    for (engine::ui::Widget* cell : m_vSuperSuitCells) {
        if (cell) {
            // The placeholder has its own name here, different from the common cells' one.
            removeChildrenNamed(cell, {EQUIP_SPRITE, MISSING_SUPER_SUIT_SPRITE, STAR_NAMES[0], STAR_NAMES[1],
                                       STAR_NAMES[2], PLUS_NAME, LEVEL_LABEL_NAME, MainMenuScene::RED_SPOT_NAME});
        }
    }
    m_vSuperSuitCellPieces = {};
}

// Clearing precedes filling because the two init methods only add marks to the cells; in the other
// order the fresh marks would be wiped. refreshHero then brings the figure, the statistics and the
// worn slots into line.
void EquipmentLayer::refreshSuitPanel() {
    clearSuitCells();
    clearSuperSuitCells();
    initEquipmentPanel();
    initSuperSuitPanel();
    refreshHero();
}

// the super suit

void EquipmentLayer::initSuperSuitPanel() {
    const std::vector<Equipment>* column = BagEquipedProperty::suitColumn(Equipment::BrassKnight);
    m_vMissingSuperSuitPieces.clear();
    // Hidden until the column proves complete, so a bag without this suit leaves no use button.
    setShown(m_ptrEquipment_SuperSuitUseImageButton, false);
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        // Unlike the common panels, each part gets a placeholder first and owned pieces replace it
        // afterwards.
        m_vMissingSuperSuitPieces.push_back(
            Equipment(Equipment::BrassKnight, static_cast<Equipment::Type>(part), false, 0, 1, 0, 0));
        if (engine::ui::Widget* cell = m_vSuperSuitCells[part]) {
            addPicture(cell, m_vMissingSuperSuitPieces.back().getForgeSprite(), MISSING_SUPER_SUIT_SPRITE);
            cell->setTouchEnabled(true);
            m_vSuperSuitCellPieces[part] = {true, false};
        }
    }
    if (column) {
        setShown(m_ptrEquipment_SuperSuitUseImageButton, column->size() == Equipment::TYPE_COUNT);
        for (const Equipment& piece : *column) {
            // The part is checked before it is used as an index; a piece of an unknown type then
            // falls out with the null cell.
            engine::ui::Widget* cell = isPart(piece.m_eType) ? m_vSuperSuitCells[piece.m_eType] : nullptr;
            if (!cell || piece.m_eSerial != Equipment::BrassKnight) {
                continue;
            }
            // Without this the placeholder would stay beside the owned picture, since both are
            // added at the same order.
            removeChildrenNamed(cell, {MISSING_SUPER_SUIT_SPRITE});
            addPicture(cell, piece.getSprite(), EQUIP_SPRITE);
            cell->setVisible(true);
            cell->setTouchEnabled(true);
            m_vSuperSuitCellPieces[piece.m_eType] = {true, true};
            addRedSpotWhenDue(cell, piece);
            addStarMarks(cell, piece.m_nStar, 1);
            addLevelMark(cell, piece.m_nEnpowerLv, SUPER_SUIT_LEVEL_MARK);
        }
    }
    addSuperSuitPedestal();
    const int32_t worn = wornCount(Equipment::BrassKnight);
    if (worn >= 2) {
        setShown(m_ptrEquipment_SuperSuit2EffectOpen, true);
        setShown(m_ptrEquipment_SuperSuit4EffectOpen, worn >= 4);
    }
    for (engine::ui::Widget* cell : m_vSuperSuitCells) {
        setShown(cell, true);
    }
}

void EquipmentLayer::addSuperSuitPedestal() {
    // initSuperSuitPanel calls this on each refresh, and the flag keeps the pedestal and figure
    // from being added twice. If the panel is absent the flag stays unset, so a later call can
    // still build them.
    if (m_bSuperSuitStageMade || !m_ptrEquipment_SuperSuitPanel) {
        return;
    }
    m_bSuperSuitStageMade = true;
    // The shift is 3/16 of the width beyond the design width. A view 160 wider gives 160 * 0.5 * 3
    // * 0.125 = 30, moving the pedestal from x 222 to 192; a narrower view moves it to the right
    // instead.
    const float shift = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f * 3.f *
                        0.125f;
    engine::Vec2 place = PEDESTAL_POSITION;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(PEDESTAL_FILE);
    if (engine::Armature* pedestal = engine::Armature::create(PEDESTAL_NAME)) {
        pedestal->setAnchorPoint({0.5f, 0.5f});
        m_ptrEquipment_SuperSuitPanel->addChild(pedestal, PEDESTAL_Z_ORDER, PEDESTAL_CHILD_NAME);
        pedestal->setScale(PEDESTAL_SCALE);
        pedestal->setPosition(place);
        pedestal->getAnimation()->playWithIndex(0);
        pedestal->setPositionX(pedestal->getPositionX() - shift);
        // Read back after the shift, so that the figure below shares the pedestal's final place.
        place = pedestal->getPosition();
    } else {
        place.x -= shift; // the figure stands where the pedestal would
    }
    if (Hero* figure = makeHeroFigure()) {
        figure->setSkin(Equipment::BrassKnight, false);
        m_ptrEquipment_SuperSuitPanel->addChild(figure, SUPER_SUIT_FIGURE_Z_ORDER);
        // The figure's origin lies 97 below the pedestal's centre, at y 352 - 97 = 255.
        figure->setPosition(place.x, place.y - SUPER_SUIT_FIGURE_DROP);
        figure->setScale(PEDESTAL_SCALE);
        m_ptrSuperSuitHero = figure;
    }
}

// the slots

engine::ui::ImageView* EquipmentLayer::slotOf(int32_t part) const {
    // The array is indexed by the part's type, so its order has to follow Equipment::Type. An
    // entry may be null when the screen lacks that image, and callers test for it.
    const std::array<engine::ui::ImageView*, Equipment::TYPE_COUNT> slots = {
        m_ptrBag_WeaponCellImage, m_ptrBag_UpperBodyCellImage, m_ptrBag_LowerBodyImage,
        m_ptrBag_FlagCellImage, m_ptrBag_DecorationCellImage};
    return isPart(part) ? slots[part] : nullptr;
}

void EquipmentLayer::clearSlots() {
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        if (engine::ui::ImageView* slot = slotOf(part)) {
            removeChildrenNamed(slot, SLOT_DECORATION);
        }
    }
    // Emptied together with the marks, so slotPiece reports nothing until initEquiped has run
    // again.
    m_vSlotFilled = {};
}

void EquipmentLayer::initEquiped() {
    // Only adds to the slots, which is why refreshHero empties them first; a second call alone
    // would double the marks.
    for (const Equipment& piece : Player::getInstance()->m_vEquipments) {
        engine::ui::ImageView* slot = slotOf(piece.m_eType);
        if (!slot) {
            continue;
        }
        // The stars go in before the picture, so they need order 2 to stay above its 1.
        addStarMarks(slot, piece.m_nStar, 2);
        addPicture(slot, piece.getSprite(), WORN_SPRITE);
        m_vSlotFilled[piece.m_eType] = true;
        addLevelMark(slot, piece.m_nEnpowerLv, COMMON_LEVEL_MARK);
    }
}

// Gives the first worn piece of that type, or null for a bad part or an empty slot. The pointer
// leads into the player's worn list and goes stale once pieces are put on or taken off.
Equipment* EquipmentLayer::slotPiece(int32_t part) {
    if (!isPart(part) || !m_vSlotFilled[part]) {
        return nullptr;
    }
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    const auto found = std::find_if(worn.begin(), worn.end(),
                                    [part](const Equipment& piece) { return piece.m_eType == part; });
    return found == worn.end() ? nullptr : &*found;
}
