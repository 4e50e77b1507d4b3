/*
 * Builds a grid of held consumables and equipment fragments from the player's profile and opens a
 * detail panel when a consumable is tapped. The detail panel is created first, then the layout is
 * bound, because both the grid and the panel's placement need bound widgets. Counting comes before
 * cell creation, since the totals decide how many cells exist and how tall the scroll area is. A
 * tap finds its consumable kind through a pointer stored on the cell's button, so the list of
 * shown kinds must stay unchanged while the grid lives.
 */
#include "game/shop/BagLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagConsumableProperty.h"

#include <array>
#include <cmath>
#include <map>

BagLayer* BagLayer::s_ptrBag = nullptr;

namespace {

using engine::ui::Widget;
using ShopWidgets::loadFrame;
using ShopWidgets::setShown;

constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* BACK_SOUND = "Audio/MainMenu/back_button_click";

// a cell's pictures (sprite frames) and its count's digits (a file)
constexpr const char* CELL_BACKGROUND = "Bag_CellBackground.png";
constexpr const char* CELL_FRAME = "Bag_CellFrameImage.png";
constexpr const char* BADGE = "Bag_NumBG.png";
constexpr const char* WIDE_BADGE = "Bag_NumBG1.png";
constexpr const char* FRAGMENT_BACKGROUND = "Bag_FragmentBG.png";
constexpr const char* FRAGMENT_MARK = "Bag_FragmentSymbol.png";
constexpr const char* SHINE_FRAME = "Bag_ShineFrame.png";
constexpr const char* COUNT_DIGITS = "UI/MainMenu/BagLayer/Bag_SmallNumber.png";
constexpr int COUNT_DIGIT_SIZE = 20;
constexpr float COUNT_SCALE = 1.2f;
constexpr float COUNT_CHARACTER_OFFSET = -8.f;
const engine::Vec2 COUNT_POSITION(14, 16);
constexpr float CELL_SCALE = 0.9f;
constexpr float BADGE_SCALE = 0.72f;
constexpr float PIECE_SCALE = 0.7f;
// Offsets are added to a cell's top-left corner, with y pointing up, so a negative y moves a
// picture down into the cell.
const engine::Vec2 BADGE_OFFSET(58, -58);
const engine::Vec2 FRAGMENT_MARK_OFFSET(8, -8);
const engine::Vec2 PIECE_OFFSET(13, -13);
const engine::Vec2 SHINE_FRAME_ANCHOR(0.04f, 0.03f);
const engine::Vec2 TOP_LEFT(0, 1);
// a count above this shows on the wide badge
constexpr int32_t NARROW_BADGE_MAX = 9;

// The distinct fragments (suit, then part) with the number of records of each.
std::map<Equipment, int32_t> fragmentCounts(const std::vector<Equipment>& fragments) {
    // Records that compare equal share one entry, which starts at zero on first access: three
    // records of the same suit and part end as one entry with count 3. The map's order is also the
    // order in which fragments fill the grid.
    std::map<Equipment, int32_t> counts;
    for (const Equipment& fragment : fragments) {
        ++counts[fragment];
    }
    return counts;
}

// A null child is skipped, so a picture that could not be made leaves a gap instead of stopping
// the grid.
void addAt(engine::Node* parent, engine::Node* child, const engine::Vec2& anchor, float scale,
           const engine::Vec2& position, int zOrder = 0) {
    if (!child) {
        return;
    }
    child->setAnchorPoint(anchor);
    child->setScale(scale);
    child->setPosition(position);
    parent->addChild(child, zOrder);
}

} // namespace

BagLayer* BagLayer::create() {
    return engine::initAndAutorelease(new BagLayer());
}

// Covers a bag destroyed without leaving a scene, such as one whose init failed after it was
// published. The comparison keeps an older bag from clearing the pointer of a newer one.
BagLayer::~BagLayer() {
    if (s_ptrBag == this) {
        s_ptrBag = nullptr;
    }
}

void BagLayer::onExit() {
    if (s_ptrBag == this) {
        s_ptrBag = nullptr;
    }
    m_ptrShineFrame.reset();
    LayerInterface::onExit();
}

bool BagLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    // The member is a weak reference and does not keep the panel alive; initPropertyWindow,
    // reached through initWidgets, gives it a parent.
    m_ptrConsumableProperty = BagConsumableProperty::createBagConsumableProperty(this);
    s_ptrBag = this;
    if (!initWidgets()) {
        return false;
    }
    setTouchListener();
    return true;
}

bool BagLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "Panel_14", m_emptyTouchCallback},
        {&m_ptrPanel_Bag, "Panel_Bag", m_emptyTouchCallback},
        {&m_ptrBag_ScrollView, "Bag_ScrollView", touchHandler(&BagLayer::touchScrollViewCallback)},
        {&m_ptrBag_ReturnButton, "Bag_ReturnButton", touchHandler(&BagLayer::returnButtonCallback)},
    };
    // A layout that cannot be read has been logged by the reader: no bag is made.
    if (!initLayout(layout, rows)) {
        return false;
    }
    initBagConsumableCell();
    initPropertyWindow();
    // Held by a counted reference because the frame spends time without a parent, between hiding
    // and the next tap.
    m_ptrShineFrame = Util::createFrameSprite(SHINE_FRAME);
    m_ptrShineFrame->setAnchorPoint(SHINE_FRAME_ANCHOR);
    if (m_ptrPanel_Bag) {
        const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
        // Half the difference between the visible and the design width centres the panel: a screen
        // 100 units wider than the design shifts it right by 50.
        m_ptrPanel_Bag->setPosition((visibleWidth - DESIGN_WIDTH) * 0.5f, 0.f);
    }
    return true;
}

// Rows count down from the top while y is measured from the bottom, so the inner container must
// have its final height before this is called. With height 400, column 2 and row 1 give x = 2 * 87
// + 5 = 179 and y = 400 - 97 - 5 = 298.
engine::Vec2 BagLayer::getCellPosition(int column, int row, const engine::ui::ScrollView* scrollView) {
    const float height = scrollView->getInnerContainerSize().height;
    return engine::Vec2(static_cast<float>(column * CELL_WIDTH + CELL_MARGIN),
                        height - static_cast<float>(row * CELL_HEIGHT) - CELL_MARGIN);
}

void BagLayer::initBagConsumableCell() {
    engine::ui::ScrollView* view = m_ptrBag_ScrollView;
    if (!view) {
        return;
    }
    const Player* player = Player::getInstance();
    std::array<int32_t, Supply::TYPE_COUNT> supplyCounts{};
    for (const Supply& supply : player->m_vSupplies) {
        // The type indexes a fixed array, so a record with a type outside the range is left out of
        // the counts.
        if (supply.m_eType >= 0 && supply.m_eType < Supply::TYPE_COUNT) {
            ++supplyCounts[supply.m_eType];
        }
    }
    // This list must be complete before the cells are filled: buttons keep addresses of its
    // elements, and a later push_back could move them.
    m_vShownTypes.clear();
    for (int32_t type = 0; type < Supply::TYPE_COUNT; ++type) {
        if (supplyCounts[type] > 0) {
            m_vShownTypes.push_back(static_cast<Supply::Type>(type));
        }
    }
    const std::map<Equipment, int32_t> fragments = fragmentCounts(player->m_vFragments);

    const int32_t used = static_cast<int32_t>(m_vShownTypes.size() + fragments.size());
    // Resizing starts at 20 used cells, not 21. With 23 used, rows = (23 + 4) / 5 = 5 and the grid
    // gets 25 cells, the last two empty.
    if (used > DEFAULT_CELL_COUNT - 1 && player->m_bSupplyBagUnLock) {
        view->removeAllChildren();
        const int32_t rows = (used + COLUMN_COUNT - 1) / COLUMN_COUNT;
        m_nCellCount = rows * COLUMN_COUNT;
        const float width = view->getContentSize().width;
        // The extra tenth of a row leaves room for the top margin: five rows give 5.1 * 97 =
        // 494.7, so the last row's top edge lies at 494.7 - 388 - 5 = 101.7.
        view->setInnerContainerSize(engine::Size(width, (static_cast<float>(rows) + 0.1f) * CELL_HEIGHT));
        view->setContentSize(engine::Size(width, EXTENDED_VIEW_HEIGHT));
    }

    // every cell: background, button, badge and its count label
    std::vector<engine::Vec2> points;
    // These lists and m_vCountLabels run in parallel: the same index means the same cell in all of
    // them.
    std::vector<engine::Sprite*> backgrounds;
    std::vector<engine::ui::Button*> buttons;
    std::vector<engine::Sprite*> badges;
    m_vCountLabels.clear();
    for (int32_t i = 0; i < m_nCellCount; ++i) {
        // Cells fill row by row; index 7 becomes column 2, row 1.
        const engine::Vec2 point = getCellPosition(i % COLUMN_COUNT, i / COLUMN_COUNT, view);
        points.push_back(point);
        engine::Sprite* background = Util::createFrameSprite(CELL_BACKGROUND);
        addAt(view, background, TOP_LEFT, CELL_SCALE, point);
        backgrounds.push_back(background);
        engine::ui::Button* button =
            engine::ui::Button::create(CELL_FRAME, CELL_FRAME, "", engine::ui::TextureResType::PLIST);
        // The button sits at z-order 1, so its frame draws over the background and the item
        // picture, which stay at 0.
        addAt(view, button, TOP_LEFT, CELL_SCALE, point, 1);
        button->addTouchEventListener(touchHandler(&BagLayer::consumableCellButtonCallback));
        buttons.push_back(button);
        engine::Sprite* badge = Util::createFrameSprite(BADGE);
        addAt(view, badge, TOP_LEFT, BADGE_SCALE, point + BADGE_OFFSET, 1);
        badge->setVisible(false);
        badges.push_back(badge);
        engine::ui::TextAtlas* label =
            engine::ui::TextAtlas::create("00", COUNT_DIGITS, COUNT_DIGIT_SIZE, COUNT_DIGIT_SIZE, "0");
        label->setCharacterOffset(COUNT_CHARACTER_OFFSET);
        // The label is a child of the badge, so its position is in badge space and the scales
        // multiply: 1.2 * 0.72 = 0.864. It also disappears with a hidden badge, which is why
        // showCount shows both.
        addAt(badge, label, engine::Vec2(0.5f, 0.5f), COUNT_SCALE, COUNT_POSITION);
        label->setVisible(false);
        m_vCountLabels.push_back(label);
    }
    const auto showCount = [&](size_t cell, int32_t count) {
        m_vCountLabels[cell]->setString(Util::TtoS(count));
        m_vCountLabels[cell]->setVisible(true);
        badges[cell]->setVisible(true);
    };

    // the consumables first, in type order
    for (size_t k = 0; k < m_vShownTypes.size() && k < points.size(); ++k) {
        const Supply::Type type = m_vShownTypes[k];
        addAt(view, Supply(type).getSprite(), TOP_LEFT, CELL_SCALE, points[k]);
        showCount(k, supplyCounts[type]);
        // Only consumable cells get user data; a tap on a cell without it closes the detail panel.
        buttons[k]->setUserData(&m_vShownTypes[k]);
        // A count of 9 keeps the narrow badge, 10 takes the wide one.
        if (supplyCounts[type] > NARROW_BADGE_MAX) {
            badges[k]->setSpriteFrame(WIDE_BADGE);
        }
    }
    // then the fragments, while cells are left; they take no tap
    size_t cell = m_vShownTypes.size();
    // Continues at the first cell after the consumables. With 3 kinds shown and 20 cells, the
    // first 17 distinct fragments in map order fit and later ones are dropped.
    for (auto fragment = fragments.begin(); fragment != fragments.end() && cell < points.size();
         ++fragment, ++cell) {
        const engine::Vec2& point = points[cell];
        addAt(view, Util::createFrameSprite(FRAGMENT_BACKGROUND), TOP_LEFT, CELL_SCALE, point);
        addAt(view, Util::createFrameSprite(FRAGMENT_MARK), TOP_LEFT, CELL_SCALE,
              point + FRAGMENT_MARK_OFFSET, 1);
        addAt(view, fragment->first.getSprite(), TOP_LEFT, PIECE_SCALE, point + PIECE_OFFSET);
        showCount(cell, fragment->second);
        // Hiding the button takes away both the frame and the tap, and the fragment's own
        // background replaces the plain one.
        buttons[cell]->setVisible(false);
        backgrounds[cell]->setVisible(false);
    }
    view->jumpToTop();
}

void BagLayer::initPropertyWindow() {
    BagConsumableProperty* panel = m_ptrConsumableProperty.get();
    if (!panel || !m_ptrPanel_Bag) {
        return;
    }
    m_ptrPanel_Bag->addChild(panel, PROPERTY_Z_ORDER);
    panel->setVisible(false);
    panel->setPosition(PROPERTY_X, PROPERTY_Y);
}

void BagLayer::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool BagLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    hidePropertyLayer();
    // Claiming the touch, together with the swallow flag, stops it from reaching listeners behind
    // the bag.
    return true;
}

// Works whether or not something is selected. The frame is only detached, so the next tap can use
// it again.
void BagLayer::hidePropertyLayer() {
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
    }
    if (BagConsumableProperty* panel = m_ptrConsumableProperty.get()) {
        panel->setVisible(false);
    }
}

// handlers

void BagLayer::consumableCellButtonCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    m_ptrChosenCell = dynamic_cast<Widget*>(sender);
    // A sender that is not a widget, or a cell without user data, leaves the type null and takes
    // the hiding path below.
    m_ptrChosenType = m_ptrChosenCell ? static_cast<Supply::Type*>(m_ptrChosenCell->getUserData()) : nullptr;
    BagConsumableProperty* panel = m_ptrConsumableProperty.get();
    if (!m_ptrChosenType || !panel) {
        hidePropertyLayer();
        return;
    }
    Util::playSound(SELECT_SOUND);
    const Supply::Type kind = *m_ptrChosenType;
    // The two backgrounds exclude each other: a heal bottle gets the alternate one, the other
    // kinds get the one that goes with the use button.
    const bool usable = kind != Supply::HealBottle;
    panel->setVisible(true);
    setShown(panel->m_ptrBag_ConsumableBackground, usable);
    setShown(panel->m_ptrBag_ConsumableUseButton, usable);
    setShown(panel->m_ptrBag_ConsumableBackground1, !usable);
    loadFrame(panel->m_ptrBagConsumable_Image, Supply::resourceOf(Supply::vSupplyRes, kind));
    loadFrame(panel->m_ptrBagConsumable_NameImage, Supply::resourceOf(Supply::vSupplyNameRes, kind));
    loadFrame(panel->m_ptrBagConsumable_DesImage, Supply::resourceOf(Supply::vSupplyDesRes, kind));
    loadFrame(panel->m_ptrBagConsumable_TypeImage, Supply::resourceOf(Supply::vSupplyTypeRes, kind));
    if (m_ptrShineFrame) {
        // A node can have only one parent, so the frame must leave the previous cell before it
        // joins this one. As a child of the button it follows the cell's position, scale and
        // scrolling.
        m_ptrShineFrame->removeFromParent();
        m_ptrChosenCell->addChild(m_ptrShineFrame.get());
    }
}

void BagLayer::touchScrollViewCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) {
        hidePropertyLayer();
    }
}

void BagLayer::returnButtonCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound(BACK_SOUND);
    // Stays the last statement: the parent may hold the last reference, so members must not be
    // touched afterwards.
    removeFromParent();
}
