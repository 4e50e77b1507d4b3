// The equipment screen: its making and layout, the tabs, the detail window, the taps on cells and
// slots, the strengthening panel's entry points, and the entry with the tutorial's steps.
#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentLayerParts.h"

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
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

// Builds the equipment screen from its layout file and directs its touches to the detail window or
// the strengthening panel. init makes the helper windows and publishes the screen, then
// initWidgets binds the widget members that the remaining methods read. A cell tap is matched by
// widget address to a panel and part, turned into a piece record, and sent on by ownership, red
// spot and tutorial state; a slot tap leads to the detail window alone. One selection frame is
// shared by the cells and moves from one to the next. The tutorial's overlay is chosen after the
// entering transition, and later taps move its prompts on.
EquipmentLayer* EquipmentLayer::s_ptrEquipmentLayer = nullptr;

namespace {

using namespace equipmentlayer;
using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr int PROPERTY_WINDOW_Z_ORDER = 99999;
const engine::Vec2 PROPERTY_WINDOW_POSITION(170.f, 190.f);

constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";
// the suit panels' small figures
constexpr float SUIT_FIGURE_SCALE = 0.6f;
constexpr int SUIT_FIGURE_Z_ORDER = 2;

// the data-pack sprites' places against "Bag_AnimationBGImage"
const engine::Vec2 DATA_PACK_OFFSET1(-190.f, -42.f);
const engine::Vec2 DATA_PACK_OFFSET2(-210.f, -50.f);
constexpr int DATA_PACK_Z_ORDER = 9999;
// The frame is put at the cell's own origin, so this anchor lets it reach past the lower left
// corner by 4% of its width and 3% of its height.
const engine::Vec2 SHINE_FRAME_ANCHOR(0.04f, 0.03f);

// Null reads as not shown, so callers pass the pointer of a weak reference or a tip widget without
// testing it first.
bool isShown(const engine::Node* node) {
    return node && node->isVisible();
}

} // namespace

EquipmentLayer* EquipmentLayer::create() {
    return engine::initAndAutorelease(new EquipmentLayer());
}

EquipmentLayer::EquipmentLayer() : m_ptrHero(Hero::s_ptrHero) {}

EquipmentLayer::~EquipmentLayer() {
    // The comparison matters when another equipment screen has been published meanwhile:
    // destroying this one must not clear the newer screen's pointer.
    if (s_ptrEquipmentLayer == this) {
        s_ptrEquipmentLayer = nullptr;
    }
}

bool EquipmentLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrDialog = DialogBoxLayer::createDialogBoxLayer(this);
    auto* window = new EquipmentProperty();
    window->m_ptrHero = Hero::s_ptrHero;
    if (window->init()) {
        m_ptrPropertyWindow = window;
    }
    // Drops the reference that came with new. The member holds its own, so the window lives on;
    // when its init failed, this destroys it and the member stays null, which later uses test for.
    window->release();
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    // Published before the widgets are built. If the layout then fails, the pointer is already
    // set, and the destructor takes it back, since onExit belongs to a screen that was entered.
    s_ptrEquipmentLayer = this;
    if (!initWidgets()) {
        return false;
    }
    setTouchListener();
    return true;
}

void EquipmentLayer::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Together with the true that onTouchBegan returns, this keeps a touch that reaches the screen
    // from going on to the main menu behind it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    // Scene-graph priority offers a touch to the nodes drawn in front first, so the widgets get it
    // before the screen does. The listener is bound to this node and goes with it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool EquipmentLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    hidePropertyLayer();
    return true;
}

// Each row carries the address of a member, which binding fills in, so these members must not move
// in memory; that is why the cell tables are fixed arrays and not vectors. The fixed rows come
// first, then the loops add 20 rows for the panels, 20 for the common cells and 5 for the
// super-suit cells.
LayerInterface::WidgetBindingTable EquipmentLayer::bindingRows() {
    const TouchCallback superSuitTab = touchHandler(&EquipmentLayer::superSuitNochosenCallback);
    // All common and super-suit cells share this one handler, which finds out by the sender which
    // cell was tapped.
    const TouchCallback cellTap = touchHandler(&EquipmentLayer::equipCellButtonCallback);
    WidgetBindingTable rows = {
        {&m_ptrShade, "Equipment_BGPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_Panel, "Equipment_Panel", m_emptyTouchCallback},
        {&m_ptrEquipment_PeoplePanel, "Equipment_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuitPanel, "Equipment_SuitPanel", m_emptyTouchCallback},
        {&m_ptrBag_PeoplePanel, "Bag_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrBag_EquipmentChosenImage, "Bag_EquipmentChosenImage", m_emptyTouchCallback},
        {&m_ptrBag_AnimationBGImage, "Bag_AnimationBGImage", m_emptyTouchCallback},
        {&m_ptrBag_GroundImage, "Bag_GroundImage", m_emptyTouchCallback},
        {&m_ptrBag_BGClickButton, "Bag_BGClickButton", touchHandler(&EquipmentLayer::BGClickButtonCallback)},
        {&m_ptrBag_BGClickButton1, "Bag_BGClickButton1", touchHandler(&EquipmentLayer::BGClickButtonCallback1)},
        {&m_ptrBag_EquipmentNochosenImage, "Bag_EquipmentNochosenImage",
         touchHandler(&EquipmentLayer::equipmentNochosenCallback)},
        {&m_ptrBag_ConsumableChosenImage, "Bag_ConsumableChosenImage", m_emptyTouchCallback},
        {&m_ptrBag_ConsumableNochosenImage, "Bag_ConsumableNochosenImage", superSuitTab},
        {&m_ptrBag_EquipmentScrollView, "Bag_EquipmentScrollView",
         touchHandler(&EquipmentLayer::touchScrollViewCallback)},
        {&m_ptrBag_AttackNumLabel, "Bag_AttackNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_AgilityLabel, "Bag_AgilityLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritHitLabel, "Bag_CritHitLabel", m_emptyTouchCallback},
        {&m_ptrBag_HpNumLabel, "Bag_HpNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_DefenseNumLabel, "Bag_DefenseNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritRateNumLabel, "Bag_CritRateNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_AttackAddLabel, "Bag_AttackAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_AgilityAddLabel, "Bag_AgilityAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritHitAddLabel, "Bag_CritHitAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_HpAddLabel, "Bag_HpAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_DefenceAddLabel, "Bag_DefenceAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritRateAddLabel, "Bag_CritRateAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_AttackLeftBracket, "Bag_AttackLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_AgilityLeftBracket, "Bag_AgilityLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritHitLeftBracket, "Bag_CritHitLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_HpLeftBracket, "Bag_HpLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_DefenceLeftBracket, "Bag_DefenceLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritRateLeftBracket, "Bag_CritRateLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_AttackRightBracket, "Bag_AttackRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_DefenceRightBracket, "Bag_DefenceRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_HpRightBracket, "Bag_HpRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_AgilityPerCentSymbol, "Bag_AgilityPerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_CritHitPerCentSymbol, "Bag_CritHitPerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_CritRatePerCentSymbol, "Bag_CritRatePerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_AgilityRightBracket, "Bag_AgilityRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritHitRightBracket, "Bag_CritHitRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritRateRightBracket, "Bag_CritRateRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_DecorationCellImage, "Bag_DecorationCellImage",
         touchHandler(&EquipmentLayer::decorationCellImageCallback)},
        {&m_ptrBag_FlagCellImage, "Bag_FlagCellImage", touchHandler(&EquipmentLayer::flagCellImageCallback)},
        {&m_ptrBag_WeaponCellImage, "Bag_WeaponCellImage",
         touchHandler(&EquipmentLayer::weaponCellImageCallback)},
        {&m_ptrBag_UpperBodyCellImage, "Bag_UpperBodyCellImage",
         touchHandler(&EquipmentLayer::upperBodyCellImageCallback)},
        {&m_ptrBag_LowerBodyImage, "Bag_LowerBodyImage",
         touchHandler(&EquipmentLayer::lowerBodyImageCallback)},
        {&m_ptrEquipment_SuperSuitPanel, "Equipment_SuperSuitPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuit2EffectOpen, "Equipment_SuperSuit2EffectOpen", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuit4EffectOpen, "Equipment_SuperSuit4EffectOpen", m_emptyTouchCallback},
        {&m_ptrEquipment_CommonLock3, "Equipment_CommonLock3", m_emptyTouchCallback},
        {&m_ptrEquipment_CommonLock4, "Equipment_CommonLock4", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuitUseImageButton, "Equipment_SuperSuitUseImageButton",
         touchHandler(&EquipmentLayer::superSuitQuickEquipCallback)},
        {&m_ptrEquipment_WantSuperSuitButton, "Equipment_WantSuperSuitButton", superSuitTab},
        {&m_ptrEquipment_WantSuperSuitBG, "Equipment_WantSuperSuitBG", superSuitTab},
    };
    const TouchCallback buySuit = touchHandler(&EquipmentLayer::buySuitCallback);
    const TouchCallback useSuit = touchHandler(&EquipmentLayer::quickEquipCallback);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        // Widget names count from 1 and the arrays from 0: panel 0 binds
        // "Equipment_CommonSuitGround1" and shows serial 7.
        const std::string number = Util::TtoS(panel + 1);
        rows.push_back({&m_vSuitGrounds[panel], "Equipment_CommonSuitGround" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit2EffectOpens[panel], "Equipment_CommonSuit2EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit4EffectOpens[panel], "Equipment_CommonSuit4EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back({&m_vBuySuitButtons[panel], "Equipment_BuySuitButton" + number, buySuit});
        rows.push_back({&m_vUseSuitButtons[panel], "Equipment_UseSuitButton" + number, useSuit});
    }
    // For panel 1 and part 0 the name is "Equipment_CommonSuitCellBG1_2". The widget arrays are
    // declared five wide, so Equipment::TYPE_COUNT must not grow past five without them.
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            // the cell number comes first in the name, the panel number second
            rows.push_back({&m_vSuitCells[panel][part],
                            "Equipment_CommonSuitCellBG" + Util::TtoS(part + 1) + "_" + Util::TtoS(panel + 1),
                            cellTap});
        }
    }
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        rows.push_back({&m_vSuperSuitCells[part], "Equipment_SuperSuitCellBG" + Util::TtoS(part + 1), cellTap});
    }
    return rows;
}

// Binding comes first because each later step reads the bound members. The strengthening panel
// must exist before setSwitchCellTab, which hides it among the others, and the grounds must be
// bound before the suit figures can be placed on them.
bool EquipmentLayer::initWidgets() {
    if (!initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows())) {
        return false; // the reader has logged the path; no screen is made
    }
    bagLayerOffsetAdjustment();
    initEquipmentPanel();
    initEquiped();
    initSuperSuitPanel();
    initEnpower();
    refreshHero();
    initPropertyWindow();
    setSwitchCellTab(false);

    // The frame has no parent until a cell is tapped. The member's reference keeps it alive then,
    // and again between leaving one cell and joining the next.
    m_ptrShineFrame = engine::Sprite::createWithSpriteFrameName("Bag_ShineFrame.png");
    if (m_ptrShineFrame) {
        m_ptrShineFrame->setAnchorPoint(SHINE_FRAME_ANCHOR);
    }
    if (m_ptrBag_AnimationBGImage) {
        const engine::Vec2 place = m_ptrBag_AnimationBGImage->getPosition();
        engine::Sprite* first = engine::Sprite::create();
        engine::Sprite* second = engine::Sprite::create();
        m_ptrBag_AnimationBGImage->addChild(first, DATA_PACK_Z_ORDER);
        m_ptrBag_AnimationBGImage->addChild(second, DATA_PACK_Z_ORDER);
        first->setPosition(place + DATA_PACK_OFFSET1);
        second->setPosition(place + DATA_PACK_OFFSET2);
        // The background image owns both sprites through addChild; the weak members only give the
        // animation access to them.
        m_ptrDataPackSprite1 = first;
        m_ptrDataPackSprite2 = second;
    }
    setFigureTaps(false);
    addSuitFigures();
    return true;
}

void EquipmentLayer::addSuitFigures() {
    // The walk relies on the serials from MonkeyKing to RazorSaint being consecutive and on
    // serialPanel mapping each to 0 to 3, since the result indexes the array unchecked.
    for (int32_t serial = Equipment::RazorSaint; serial >= Equipment::MonkeyKing; --serial) {
        engine::ui::Widget* ground = m_vSuitGrounds[serialPanel(serial)];
        if (!ground || !ground->getParent()) {
            continue;
        }
        if (Hero* figure = makeHeroFigure()) {
            figure->setSkin(static_cast<Equipment::Serial>(serial), false);
            // The figure becomes a sibling of the ground, not its child, so the ground's position
            // can be used as it stands and the ground's own scale does not affect the figure. This
            // is also why a ground without a parent is skipped above.
            ground->getParent()->addChild(figure, SUIT_FIGURE_Z_ORDER);
            figure->setPosition(ground->getPosition());
            figure->setScale(SUIT_FIGURE_SCALE);
        }
    }
}

void EquipmentLayer::bagLayerOffsetAdjustment() {
    // At a visible width of 1280 and the design width of 960, half is 160 and shift is 30: the
    // suit half moves 30 to the right and the hero half 30 to the left. At 960 both stay put. The
    // moves start from the current positions, so a second call on the same layout would shift the
    // halves again.
    const float half = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f;
    const float shift = half * 3.f / 16.f;
    if (m_ptrEquipment_SuitPanel) {
        m_ptrEquipment_SuitPanel->setPositionX(m_ptrEquipment_SuitPanel->getPositionX() + shift);
    }
    if (m_ptrEquipment_PeoplePanel) {
        m_ptrEquipment_PeoplePanel->setPositionX(m_ptrEquipment_PeoplePanel->getPositionX() - shift);
    }
    if (m_ptrEquipment_Panel) {
        layerOffsetAdjustment(m_ptrEquipment_Panel, "Equipment_Title.png", "Title_Slot.png");
    }
}

void EquipmentLayer::initEnpower() {
    auto* panel = new Enpower();
    if (panel->init()) {
        addChild(panel);
        panel->setVisible(false);
        const float half = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f;
        // The panel hangs on the screen itself and not on the centred root panel, so it needs an
        // offset of its own: at a width of 1280, half is 160 and the panel moves 110 to the right.
        panel->setPositionX(panel->getPositionX() + half * 11.f / 16.f);
        m_ptrEnpower = panel;
    }
    // After addChild the screen holds the panel and the member is only a weak reference. When init
    // failed, this was the last reference, and m_ptrEnpower stays null, which the methods using
    // the panel check.
    panel->release();
}

void EquipmentLayer::initPropertyWindow() {
    if (!m_ptrPropertyWindow || !m_ptrEquipment_SuitPanel) {
        return;
    }
    // As a child of the suit half the window follows that half's shift on wide screens, and its
    // position is measured in that half. The high order draws it over the cells beside it.
    m_ptrEquipment_SuitPanel->addChild(m_ptrPropertyWindow.get(), PROPERTY_WINDOW_Z_ORDER);
    m_ptrPropertyWindow->setPosition(PROPERTY_WINDOW_POSITION);
    m_ptrPropertyWindow->setVisible(false);
}

void EquipmentLayer::setSwitchCellTab(bool superSuit) {
    // Each tab has a chosen and a not-chosen picture, and the two tabs are set in opposite ways:
    // on the first tab the equipment one shows chosen and the consumable one not chosen. The hero
    // half is shown for both, because opening the strengthening panel hides it; switching tabs is
    // therefore also a way out of strengthening.
    const std::pair<engine::Node*, bool> shown[] = {
        {m_ptrBag_EquipmentChosenImage, !superSuit},  {m_ptrBag_ConsumableNochosenImage, !superSuit},
        {m_ptrBag_EquipmentScrollView, !superSuit},   {m_ptrBag_PeoplePanel, !superSuit},
        {m_ptrBag_EquipmentNochosenImage, superSuit}, {m_ptrBag_ConsumableChosenImage, superSuit},
        {m_ptrEquipment_SuperSuitPanel, superSuit},   {m_ptrEquipment_PeoplePanel, true},
        {m_ptrEnpower.get(), false},
    };
    for (const auto& [node, visible] : shown) {
        setShown(node, visible);
    }
}

// Closes what a selection opened but leaves the strengthening panel itself open. The frame only
// leaves its cell and is kept for the next tap, and m_ptrChosenCell goes on naming the cell tapped
// last.
void EquipmentLayer::hidePropertyLayer() {
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
    }
    setShown(m_ptrPropertyWindow.get(), false);
    if (Enpower* panel = m_ptrEnpower.get(); isShown(panel)) {
        setShown(panel->m_ptrCoalTipBG, false);
        setShown(panel->m_ptrFragmentTipBG, false);
    }
}

// Goes with setSwitchCellTab and takes the same argument. That method sets only visibility, so a
// new place that switches tabs has to call both.
void EquipmentLayer::setFigureTaps(bool superSuit) {
    if (m_ptrBag_BGClickButton) {
        m_ptrBag_BGClickButton->setTouchEnabled(!superSuit);
    }
    if (m_ptrBag_BGClickButton1) {
        m_ptrBag_BGClickButton1->setTouchEnabled(superSuit);
    }
}

// tabs

void EquipmentLayer::equipmentNochosenCallback(engine::Ref* sender, TouchEventType type) {
    // One press sends several events; acting on the ended one alone makes the handler run once for
    // a tap.
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(TAB_SOUND);
    setSwitchCellTab(false);
    hidePropertyLayer();
    setFigureTaps(false);
}

void EquipmentLayer::superSuitNochosenCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(TAB_SOUND);
    setSwitchCellTab(true);
    hidePropertyLayer();
    setFigureTaps(true);
    GuideLayer* guide = guideOverlay();
    // Step 14 is finished only when its prompt, panel 6, is on view. Opening this tab without the
    // prompt leaves the step due for a later entry.
    if (GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP) && GuideLayer::isStepFinished(GUIDE_CELL_STEP) &&
        !GuideLayer::isStepFinished(GUIDE_SUPER_SUIT_STEP) && guide && guide->isPanelVisible(6)) {
        guide->hidePanel(6);
        GuideLayer::finishStep(GUIDE_SUPER_SUIT_STEP); // saved, not reported
    }
}

// A touch taken by the scroll view does not reach the screen's own onTouchBegan, so the open
// window is closed from here as well.
void EquipmentLayer::touchScrollViewCallback(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        hidePropertyLayer();
    }
}

// the detail window

void EquipmentLayer::setupEquipPropertyLayer(Equipment* piece) {
    if (!piece || !m_ptrPropertyWindow) {
        return;
    }
    m_ptrPropertyWindow->setVisible(true);
    m_ptrPropertyWindow->show(piece);
}

void EquipmentLayer::showEquipedProperty(engine::ui::Widget* slot) {
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        // The null test comes first because an unbound slot member and an unbound slotOf result
        // would both be null and count as a match.
        if (!slot || slot != slotOf(part)) {
            continue;
        }
        if (Equipment* piece = slotPiece(part)) {
            Util::playSound(SELECT_SOUND);
            setupEquipPropertyLayer(piece);
            if (m_ptrPropertyWindow) {
                // Switched after the window has been filled, so whatever show leaves there, a worn
                // piece offers taking off and not putting on.
                setShown(m_ptrPropertyWindow->m_ptrBag_EquipButton, false);
                setShown(m_ptrPropertyWindow->m_ptrBagEquiped_EquipmentTakeDownButton1, true);
            }
        }
        return;
    }
}

// The five slot handlers differ only in the member they pass; showEquipedProperty turns that
// widget back into a part by comparing it with slotOf for each part.
void EquipmentLayer::slotTapped(engine::Ref* sender, TouchEventType type, engine::ui::Widget* slot) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    showEquipedProperty(slot);
}

void EquipmentLayer::decorationCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_DecorationCellImage);
}

void EquipmentLayer::flagCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_FlagCellImage);
}

void EquipmentLayer::weaponCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_WeaponCellImage);
}

void EquipmentLayer::upperBodyCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_UpperBodyCellImage);
}

void EquipmentLayer::lowerBodyImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_LowerBodyImage);
}

// cell taps

void EquipmentLayer::equipCellButtonCallback(engine::Ref* sender, TouchEventType type) {
    // A sender that is no widget gives null and is turned away below; otherwise null would match
    // any cell the layout left unbound.
    auto* cell = dynamic_cast<engine::ui::Widget*>(sender);
    if (type != TouchEventType::ENDED || !cell) {
        return;
    }
    Equipment* piece = nullptr;
    bool missing = false;
    // For each part the four common panels are searched, then the super-suit cell. The loops stop
    // once a record is found. A matching cell that is not filled yields null, so the search runs
    // out and the tap does nothing.
    for (int32_t part = 0; part < Equipment::TYPE_COUNT && !piece; ++part) {
        for (int32_t panel = 0; panel < SUIT_PANEL_COUNT && !piece; ++panel) {
            if (m_vSuitCells[panel][part] == cell) {
                piece = suitCellPiece(panel, part);
                missing = !m_vSuitCellPieces[panel][part].owned;
            }
        }
        if (!piece && m_vSuperSuitCells[part] == cell) {
            piece = superSuitCellPiece(part);
            missing = !m_vSuperSuitCellPieces[part].owned;
        }
    }
    if (!piece) {
        return;
    }
    Util::handleButtonCallBack(sender);
    m_ptrChosenCell = cell;
    Util::playSound(SELECT_SOUND);
    if (m_ptrShineFrame) {
        // A node can have only one parent, so the frame must leave the previous cell before it
        // joins this one.
        m_ptrShineFrame->removeFromParent();
        cell->addChild(m_ptrShineFrame.get());
        m_ptrShineFrame->setPosition(0.f, 0.f);
    }
    GuideLayer* guide = guideOverlay();
    // Includes the test for the overlay, so the last block of this method may use guide without
    // testing it again.
    const bool enpowerStepDue = guide && !GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP);
    Enpower* panel = m_ptrEnpower.get();
    // With the strengthening panel open, an owned piece becomes its piece and the panel stays. A
    // missing one closes the panel, brings the hero half back and opens the detail window. With
    // the panel closed, the red spot decides.
    if (isShown(panel)) {
        // a missing piece of either suit half is bought in the detail window, never strengthened
        if (missing) {
            panel->setVisible(false);
            setShown(m_ptrEquipment_PeoplePanel, true);
            setupEquipPropertyLayer(piece);
        } else {
            enpowerItemChosen(piece, true);
        }
    } else if (cell->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
        // A red spot means the piece has the fragments for its next star, so the tap goes straight
        // to the star-up tab. While step 3 is due the detail window opens instead, because the
        // tutorial's next prompt points at a button inside it.
        if (enpowerStepDue || !panel) {
            setupEquipPropertyLayer(piece);
        } else {
            setShown(m_ptrEquipment_PeoplePanel, false);
            panel->setVisible(true);
            enpowerStarUp(piece);
            // Comes after the panel is made visible, so this also closes the panel's tips, besides
            // taking off the frame set above.
            hidePropertyLayer();
        }
        // The prompt being on view decides, not which cell was tapped: any cell with a red spot
        // finishes step 9 here.
        if (guide && guide->isPanelVisible(5)) {
            guide->hidePanel(5);
            GuideLayer::finishStep(GUIDE_CELL_STEP);
        }
    } else {
        setupEquipPropertyLayer(piece);
    }
    // Step 3 is not finished by this tap; only its prompt moves from panel 3 to panel 4, whose
    // mask is opened over the detail window's strengthening button.
    if (enpowerStepDue) {
        guide->hidePanel(3);
        guide->revealPanel(4);
        if (m_ptrPropertyWindow) {
            guide->openMaskOver(4, m_ptrPropertyWindow->m_ptrBag_Property_Enpower);
        }
    }
}

void EquipmentLayer::openEnpowerOnLevelUp(Equipment* piece) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    setShown(m_ptrEquipment_PeoplePanel, false);
    // Replays a tap on the level-up tab, with no sender. It comes before the piece is chosen, so
    // the piece arrives on the tab already in front.
    panel->upLevelNoChosenCallback(nullptr, TouchEventType::ENDED);
    if (piece) {
        enpowerItemChosen(piece, false);
    }
}

// the strengthening panel's entry points

void EquipmentLayer::enpowerItemChosen(Equipment* piece, bool followTips) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    // The level-up and star-up sides both take the piece, so they agree whichever tab is in front.
    panel->upLevelCellClicked(piece);
    panel->upStarCellClicked(piece);
    if (!followTips) {
        return;
    }
    // An open tip is brought to the new piece by running its own tap handler with an ended event;
    // a closed tip is left closed.
    if (isShown(panel->m_ptrFragmentTipBG)) {
        panel->fragmentBGCallback(nullptr, TouchEventType::ENDED);
    }
    if (isShown(panel->m_ptrCoalTipBG)) {
        panel->coalBGCallback(nullptr, TouchEventType::ENDED);
    }
}

void EquipmentLayer::enpowerStarUp(Equipment* piece) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    // The star-up tab is brought forward first, then given the piece. Unlike enpowerItemChosen,
    // this hands nothing to the level-up side.
    panel->upStarNoChosenCallback(panel->m_ptrEquipEnpower_UpStarNoChosenImage, TouchEventType::ENDED);
    panel->upStarCellClicked(piece);
    if (isShown(panel->m_ptrFragmentTipBG)) {
        panel->fragmentBGCallback(nullptr, TouchEventType::ENDED);
    }
}

// entry and exit

GuideLayer* EquipmentLayer::guideOverlay() const {
    // GuideLayer's static pointer alone does not tell which screen the overlay is on; the named
    // child proves that it is on this one.
    if (!getChildByName(GUIDE_LAYER_NAME)) {
        return nullptr;
    }
    return GuideLayer::s_ptrGuideLayer.get();
}

// The overlay is named so that guideOverlay can find it later. The result is null when none could
// be made, so a caller that goes on to open a mask tests it.
GuideLayer* EquipmentLayer::addGuideOverlay(Player::GuideStep step, int panel) {
    GuideLayer* guide = GuideLayer::createGuideLayer(step);
    if (guide) {
        addChild(guide, GUIDE_Z_ORDER, GUIDE_LAYER_NAME);
        guide->revealPanel(panel);
    }
    return guide;
}

void EquipmentLayer::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    runDataPackAnimation();
    enterTutorial();
    // Must follow enterTutorial, which reads the flag. Clearing it here keeps an old request from
    // opening the strengthening panel on a later entry.
    Player::getInstance()->m_bBeStronger = false; // not saved
}

void EquipmentLayer::enterTutorial() {
    Player* player = Player::getInstance();
    const auto done = [](Player::GuideStep step) { return GuideLayer::isStepFinished(step); };
    bool noOverlay = true;
    // This case needs step 3 unfinished and both later overlays need it finished, so they exclude
    // each other. noOverlay then keeps the strengthening panel closed under the overlay, even when
    // it was asked for.
    if (done(GUIDE_SPECIAL_ATTACK_STEP) && !done(GUIDE_ENPOWER_STEP)) {
        addGuideOverlay(GUIDE_ENPOWER_STEP, 1);
        noOverlay = false;
    }
    const auto superSuitDue = [&done] {
        return done(GUIDE_ENPOWER_STEP) && done(GUIDE_CELL_STEP) && !done(GUIDE_SUPER_SUIT_STEP);
    };
    if (done(GUIDE_ENPOWER_STEP) && done(GUIDE_FLASH_KILL_STEP) && !done(GUIDE_CELL_STEP)) {
        // the starting suit's weapon; a bag without one leaves the step not due
        const std::vector<Equipment>* column = BagEquipedProperty::suitColumn(Equipment::RazorSaint);
        const Equipment* weapon = nullptr;
        if (column) {
            const auto found = std::find_if(column->begin(), column->end(),
                                            [](const Equipment& piece) { return piece.m_eType == Equipment::Weapon; });
            // Points into the bag's own column and is used only within this call, as the records
            // may move when the bag changes.
            weapon = found == column->end() ? nullptr : &*found;
        }
        // A weapon at star 1 with enough fragments for its second star gets the prompt, with the
        // mask open over its cell. At star 1 with too few, nothing is shown and the step waits.
        // From star 2 on, the lesson has nothing left to teach and the step is marked done.
        if (weapon && weapon->m_nStar == 1 && weapon->getFragmentCount() >= redSpotFragments(1)) {
            if (GuideLayer* guide = addGuideOverlay(GUIDE_CELL_STEP, 5)) {
                guide->openMaskOver(5, m_vSuitCells[serialPanel(Equipment::RazorSaint)][Equipment::Weapon]);
            }
        } else if (weapon && weapon->m_nStar >= 2) {
            // Step 9 sets bit 9, the value 512, and leaves the other steps' bits as they are. The
            // save follows at once so that the mark lasts.
            player->m_nGuideStep2 |= 1u << GUIDE_CELL_STEP; // counts as done: no overlay, no report
            player->save2Flash();
        }
        // Asked anew because the bit set above may have just finished step 9, which makes step 14
        // due in this same entry. When the step 9 overlay was added instead, that step is still
        // open and no second overlay follows.
        if (superSuitDue()) {
            addGuideOverlay(GUIDE_SUPER_SUIT_STEP, 6);
        }
        return;
    }
    if (superSuitDue()) {
        addGuideOverlay(GUIDE_SUPER_SUIT_STEP, 6);
    } else if (noOverlay && player->m_bBeStronger) {
        openEnpowerOnLevelUp(nullptr);
    }
}

void EquipmentLayer::onExit() {
    if (s_ptrEquipmentLayer == this) {
        s_ptrEquipmentLayer = nullptr;
    }
    // The frame is taken out of its cell before the reference is dropped. It is made only in
    // initWidgets, so from here on the member is null, which hidePropertyLayer and the cell
    // handler allow for.
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
    }
    m_ptrShineFrame.reset();
    LayerInterface::onExit();
}
