// The strengthening panel: its build, lifecycle, tabs, the effects both tabs share and closing.
#include "game/shop/Enpower.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/CompositeActions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"

#include <algorithm>

// A plain pointer that owns nothing, so it has to be cleared by hand: the destructor, the start of
// the exit and `onExit` each do so, and each first checks that it still points at the panel going
// away.
Enpower* Enpower::s_ptrEnpower = nullptr;

namespace {

using ShopWidgets::grey;
using ShopWidgets::setShown;

// The tab, close and coal handlers compare with this, so one tap acts once, on release, and not
// again for its begin and move events.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";

constexpr float FIRE_SCALE = 0.77f;
// Added to the stove fire's height alone; the fire under the hammer keeps the height it is created
// with.
constexpr float STOVE_FIRE_RISE = 25.f;

// The data-pack sprites' places, from their animation picture's own position.
const engine::Vec2 UP_STAR_DATA_PACK_OFFSETS[2] = {{-189.f, -150.f}, {-211.f, -163.f}};
const engine::Vec2 UP_LEVEL_DATA_PACK_OFFSETS[2] = {{-185.f, -25.f}, {-211.f, -39.f}};
constexpr int DATA_PACK_Z_ORDER = 9999;

// The hammer by tab and currency, from the position of the star-up tab's frame "EquipBeforeUpStarImage".
struct HammerPlace {
    engine::Vec2 offset;
    // Becomes a Y skew of 180 degrees in `playEnpowerEffects`, which flips the hammer left to
    // right.
    bool mirrored;
    // Index handed to `playWithIndex`, so it depends on the order of the movements in the hammer's
    // armature file.
    int movement;
};
const HammerPlace HAMMER_UP_STAR = {{178.f, 108.f}, false, 0};
// The two level-up places share height and movement; the coin hammer stands 54 units further left
// (128 against 182) and is flipped.
const HammerPlace HAMMER_UP_LEVEL_COIN = {{128.f, 114.f}, true, 1};
const HammerPlace HAMMER_UP_LEVEL_DIAMOND = {{182.f, 114.f}, false, 1};

// Two empty sprites on `image` at z 9999, placed from the image's own position.
std::array<engine::Sprite*, 2> addDataPackSprites(engine::ui::ImageView* image,
                                                  const engine::Vec2 (&offsets)[2]) {
    std::array<engine::Sprite*, 2> sprites{};
    // Without the picture both entries stay null, and callers still get an array of two.
    if (!image) {
        return sprites;
    }
    for (size_t each = 0; each < sprites.size(); ++each) {
        engine::Sprite* sprite = engine::Sprite::create();
        // The sprite becomes a child of the image, yet its place is computed from the image's
        // position in the image's own parent. With the picture at (300, 200) the first star-up
        // sprite lands at (111, 50) inside it. Moving the picture in the layout therefore also
        // shifts the sprites within it, and the offsets have to be adjusted to match.
        sprite->setPosition(image->getPosition() + offsets[each]);
        image->addChild(sprite, DATA_PACK_Z_ORDER);
        sprites[each] = sprite;
    }
    return sprites;
}

} // namespace

Enpower::~Enpower() {
    // Covers a panel destroyed without an exit, such as one whose `initWidgets` failed after
    // `init` had published it. The comparison keeps an old panel from wiping the pointer of a
    // newer one.
    if (s_ptrEnpower == this) {
        s_ptrEnpower = nullptr;
    }
}

bool Enpower::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrDialog = DialogBoxLayer::createDialogBoxLayer(this);
    // Published before the widgets exist, so code reached from `initWidgets` can already find the
    // panel, but its widget members are null until the layout is bound.
    s_ptrEnpower = this;
    return initWidgets();
}

void Enpower::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    // The star-up tab is the one `initWidgets` leaves open, so its animation belongs to the entry;
    // the level-up pair waits for the first visit to that tab. Without a main menu nothing plays.
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(m_ptrUpStarDataPackSprites[0], m_ptrUpStarDataPackSprites[1]);
    }
}

void Enpower::onExitTransitionDidStart() {
    // The host was made with this panel as its owner, so the reference is dropped as soon as the
    // exit starts. From then on `showDialogPanel` finds it null and returns, so a result that
    // arrives late opens nothing.
    m_ptrDialog.reset();
    if (s_ptrEnpower == this) {
        s_ptrEnpower = nullptr;
    }
    LayerInterface::onExitTransitionDidStart();
}

void Enpower::onExit() {
    if (s_ptrEnpower == this) {
        s_ptrEnpower = nullptr;
    }
    // Counterpart of the `addArmatureFileInfo` call in `initWidgets`; both must name the same
    // file.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(HAMMER_FILE);
    LayerInterface::onExit();
}

// Each row carries the address of a member, which the binding fills with the widget of that name.
// The strings are lookup keys into the layout, so their odd spellings must stay as they are for as
// long as the layout uses them. A new widget needs its member, its row here and the same name in
// the layout.
LayerInterface::WidgetBindingTable Enpower::bindingRows() {
    const TouchCallback none = m_emptyTouchCallback;
    WidgetBindingTable rows = {
        {&m_ptrEquipEnpower_UpStarPanel, "EquipEnpower_UpStarPanel", none},
        {&m_ptrEquipEnpower_UpLevelPanel, "EquipEnpower_UpLevelPanel", none},
        {&m_ptrEquipEnpower_UpStarChosenImage, "EquipEnpower_UpStarChosenImage", none},
        {&m_ptrEquipEnpower_UpStarNoChosenImage, "EquipEnpower_UpStarNoChosenImage",
         touchHandler(&Enpower::upStarNoChosenCallback)},
        {&m_ptrEquipEnpower_UpLevelChosenImage, "EquipEnpower_UpLevelChosenImage", none},
        {&m_ptrEquipEnpower_UpLevelNoChosenImage, "EquipEnpower_UpLevelNoChosenImage",
         touchHandler(&Enpower::upLevelNoChosenCallback)},
        {&m_ptrEquipEnpowerBackgroundPanel, "EquipEnpowerBackgroundPanel", none},
        {&m_ptrUpSar_HammerUnderImage, "UpSar_HammerUnderImage", none},
        {&m_ptrEquipBeforeUpStarImage, "EquipBeforeUpStarImage", none},
        {&m_ptrUpStar_CellBackgroundImage1, "UpStar_CellBackgroundImage1", none},
        {&m_ptrUpStar_CellBackgroundImage2, "UpStar_CellBackgroundImage2", none},
        {&m_ptrUpStar_PlusIcon1, "UpStar_PlusIcon1", none},
        {&m_ptrUpStar_PlusIcon2, "UpStar_PlusIcon2", none},
        {&m_ptrUpStar_PlusIcon3, "UpStar_PlusIcon3", none},
        {&m_ptrUpStar_PlusIcon4, "UpStar_PlusIcon4", none},
        {&m_ptrUpStar_SlashImage, "UpStar_SlashImage", none},
        {&m_ptrUpStar_StarRatingLeftImage, "UpStar_StarRatingLeftImage", none},
        {&m_ptrUpStar_StarRatingRightImage, "UpStar_StarRatingRightImage", none},
        {&m_ptrAttackNumBeforeUpStarAtlasLabel, "AttackNumBeforeUpStarAtlasLabel", none},
        {&m_ptrAttackNumAfterUpStarAtlasLabel, "AttackNumAfterUpStarAtlasLabel", none},
        {&m_ptrCriticalRateBeforeUpStarAtlasLabel, "CriticalRateBeforeUpStarAtlasLabel", none},
        {&m_ptrCriticalRateAfterUpStarAtlasLabel, "CriticalRateAfterUpStarAtlasLabel", none},
        {&m_ptrUpStarNeedCoinNumAtlasLabel, "UpStarNeedCoinNumAtlasLabel", none},
        {&m_ptrEquipUpStarOKButton, "EquipUpStarOKButton", touchHandler(&Enpower::upStarOKButtonCallback)},
        {&m_ptrUpStar_EquipFragmentAtlasLabel2, "UpStar_EquipFragmentAtlasLabel2", none},
        {&m_ptrUpStar_EquipFragmentAtlasLabel1, "UpStar_EquipFragmentAtlasLabel1", none},
        {&m_ptrUpStar_EquipFragmentBackgroundImage, "UpStar_EquipFragmentBackgroundImage",
         touchHandler(&Enpower::fragmentBGCallback)},
        {&m_ptrUpStar_EquipCell1Star1, "UpStar_EquipCell1Star1", none},
        {&m_ptrUpStar_EquipCell1Star2, "UpStar_EquipCell1Star2", none},
        {&m_ptrUpStar_EquipCell2Star1, "UpStar_EquipCell2Star1", none},
        {&m_ptrUpStar_EquipCell2Star2, "UpStar_EquipCell2Star2", none},
        {&m_ptrUpStar_EquipCell2Star3, "UpStar_EquipCell2Star3", none},
    };
    // The array counts from 0 and the widget names from 1: index 0 binds "UpStar_EquipStar1" and
    // index 6 binds "UpStar_EquipStar7".
    for (size_t star = 0; star < m_vUpStar_EquipStars.size(); ++star) {
        rows.push_back({&m_vUpStar_EquipStars[star], "UpStar_EquipStar" + Util::TtoS(int(star) + 1), none});
    }
    // The coin and the diamond button share `upLevelOKButtonCallback`, which tells the currency by
    // comparing its sender with the coin button; a further button bound to it would pay with
    // diamonds.
    const WidgetBindingTable rest = {
        {&m_ptrUpStarBefore_propertyName1, "UpStarBefore_propertyName1", none},
        {&m_ptrUpStarBefore_propertyName2, "UpStarBefore_propertyName2", none},
        {&m_ptrUpStarAfter_propertyName1, "UpStarAfter_propertyName1", none},
        {&m_ptrUpStarAfter_propertyName2, "UpStarAfter_propertyName2", none},
        {&m_ptrEquipEnpower_PerCentSymbolImage1, "EquipEnpower_PerCentSymbolImage1", none},
        {&m_ptrEquipEnpower_PerCentSymbolImage2, "EquipEnpower_PerCentSymbolImage2", none},
        {&m_ptrUpStar_CoinImage, "UpStar_CoinImage", none},
        {&m_ptrUpStar_DiamondImage, "UpStar_DiamondImage", none},
        {&m_ptrUpLevel_StoveUnderImage, "UpLevel_StoveUnderImage", none},
        {&m_ptrCommmonCarbonFrameImage, "CommmonCarbonFrameImage", touchHandler(&Enpower::coalBGCallback)},
        {&m_ptrUpLevel_EquipImage, "UpLevel_EquipImage", none},
        {&m_ptrUpLevel_EquipBackgroundImage, "UpLevel_EquipBackgroundImage", none},
        {&m_ptrCommmonCarbonLabel2, "CommmonCarbonLabel2", none},
        {&m_ptrCommmonCarbonLabel1, "CommmonCarbonLabel1", none},
        {&m_ptrUpLevel_YellowSlashImage, "UpLevel_YellowSlashImage", none},
        {&m_ptrEquipLevelBeforeUpLevelPlusImage, "EquipLevelBeforeUpLevelPlusImage", none},
        {&m_ptrEquipLevelBeforeUpLevelIAtlasLabel, "EquipLevelBeforeUpLevelIAtlasLabel", none},
        {&m_ptrUpLevel_PlusIcon1, "UpLevel_PlusIcon1", none},
        {&m_ptrUpLevel_PlusIcon2, "UpLevel_PlusIcon2", none},
        {&m_ptrUpLevel_PlusIcon3, "UpLevel_PlusIcon3", none},
        {&m_ptrUpLevel_PlusIcon4, "UpLevel_PlusIcon4", none},
        {&m_ptrCriticalRateBeforeUpLevelAtlasLabel, "CriticalRateBeforeUpLevelAtlasLabel", none},
        {&m_ptrCriticalRateAfterUpLevelAtlasLabel, "CriticalRateAfterUpLevelAtlasLabel", none},
        {&m_ptrAttackNumBeforeUpLevelAtlasLabel, "AttackNumBeforeUpLevelAtlasLabel", none},
        {&m_ptrAttackNumAfterUpLevelAtlasLabel, "AttackNumAfterUpLevelAtlasLabel", none},
        {&m_ptrUpLevelNeedCoinLabel, "UpLevelNeedCoinLabel", none},
        {&m_ptrUpLevelNeedDiamondLabel, "UpLevelNeedDiamondLabel", none},
        {&m_ptrUpLevelCoinButton, "UpLevelCoinButton", touchHandler(&Enpower::upLevelOKButtonCallback)},
        {&m_ptrUpLevelDiamondButton, "UpLevelDiamondButton", touchHandler(&Enpower::upLevelOKButtonCallback)},
        {&m_ptrUpLevelBefore_propertyName1, "UpLevelBefore_propertyName1", none},
        {&m_ptrUpLevelBefore_propertyName2, "UpLevelBefore_propertyName2", none},
        {&m_ptrUpLevelAfter_propertyName1, "UpLevelAfter_propertyName1", none},
        {&m_ptrUpLevelAfter_propertyName2, "UpLevelAfter_propertyName2", none},
        {&m_ptrUpStar_AnimationBGImage, "UpStar_AnimationBGImage", none},
        {&m_ptrUpLevel_AnimationBGImage, "UpLevel_AnimationBGImage", none},
        {&m_ptrUpLevel_CoinRateTip, "UpLevel_CoinRateTip", none},
        {&m_ptrUpLevel_DiamondRateTip, "UpLevel_DiamondRateTip", none},
        {&m_ptrEquipEnpower_CloseButton, "EquipEnpower_CloseButton",
         touchHandler(&Enpower::closeButtonCallback)},
        {&m_ptrFragmentTipBG, "FragmentTipBG", none},
        {&m_ptrCoalTipBG, "CoalTipBG", none},
        {&m_ptrFragementChapterLabel, "FragementChapterLabel", none},
        {&m_ptrFragementStageLabel, "FragementStageLabel", none},
        {&m_ptrFragmentTipName, "FragmentTipName", none},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

bool Enpower::initWidgets() {
    // Must come first: everything below works on members that this call fills in.
    if (!initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows())) {
        return false; // the reader has logged the path; no panel is made
    }
    // Counted before the labels are refreshed, because the coal owned is shown even while no piece
    // is chosen; the need and all other numbers start at 0.
    m_nCoalOwned = Supply::countOf(Player::getInstance()->m_vSupplies, Supply::Coal);
    refreshUpStarPanelLabel(0, 0, 0, 0, 0, 0, 0);
    refreshUpLevelPanelLabel(0, m_nCoalOwned, 0, 0, 0, 0);

    // Needs the bound animation pictures, and must be done before the entry transition ends, when
    // the star-up pair is passed to the main menu.
    m_ptrUpStarDataPackSprites = addDataPackSprites(m_ptrUpStar_AnimationBGImage, UP_STAR_DATA_PACK_OFFSETS);
    m_ptrUpLevelDataPackSprites =
        addDataPackSprites(m_ptrUpLevel_AnimationBGImage, UP_LEVEL_DATA_PACK_OFFSETS);

    // the level-up tab shows one stat line
    for (engine::Node* secondLine : std::initializer_list<engine::Node*>{
             m_ptrUpLevelBefore_propertyName2, m_ptrUpLevelAfter_propertyName2,
             m_ptrAttackNumBeforeUpLevelAtlasLabel, m_ptrAttackNumAfterUpLevelAtlasLabel,
             m_ptrUpLevel_PlusIcon2, m_ptrUpLevel_PlusIcon4}) {
        setShown(secondLine, false);
    }

    // These lists group what stays hidden until a piece is chosen. The labels run before, after
    // for one line and then before, after for the other, while `refreshUpStarPanelLabel` takes
    // both "before" values first. An index into this list is therefore not the position of the
    // matching argument.
    m_vUpStarLabels = {m_ptrAttackNumBeforeUpStarAtlasLabel, m_ptrAttackNumAfterUpStarAtlasLabel,
                       m_ptrCriticalRateBeforeUpStarAtlasLabel, m_ptrCriticalRateAfterUpStarAtlasLabel};
    m_vUpStarImages = {m_ptrUpStar_PlusIcon1,           m_ptrUpStar_PlusIcon2,
                       m_ptrUpStar_PlusIcon3,           m_ptrUpStar_PlusIcon4,
                       m_ptrUpStarBefore_propertyName1, m_ptrUpStarBefore_propertyName2,
                       m_ptrUpStarAfter_propertyName1,  m_ptrUpStarAfter_propertyName2,
                       m_ptrUpStar_StarRatingLeftImage, m_ptrUpStar_StarRatingRightImage};
    // The single line kept on this tab uses the labels named after the critical rate, whatever
    // stat the piece has; the attack labels belong to the hidden second line. The six widgets
    // hidden above are left out of these two lists, so showing the lists does not bring the second
    // line back.
    m_vUpLevelLabels = {m_ptrCriticalRateBeforeUpLevelAtlasLabel, m_ptrCriticalRateAfterUpLevelAtlasLabel};
    m_vUpLevelImages = {m_ptrUpLevel_PlusIcon1, m_ptrUpLevel_PlusIcon3, m_ptrUpLevelBefore_propertyName1,
                        m_ptrUpLevelAfter_propertyName1};
    for (engine::Node* label : m_vUpStarLabels) {
        setShown(label, false);
    }
    for (engine::Node* label : m_vUpLevelLabels) {
        setShown(label, false);
    }
    for (engine::Node* image : m_vUpStarImages) {
        setShown(image, false);
    }
    for (engine::Node* image : m_vUpLevelImages) {
        setShown(image, false);
    }

    // The armature is looked up by name in this cache, so its file has to be registered before
    // `create`.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(HAMMER_FILE);
    m_ptrHammerArmature = engine::Armature::create(HAMMER_NAME);
    // A hammer that cannot be made does not stop the panel: `playEnpowerEffects` returns early
    // without it.
    if (m_ptrHammerArmature) {
        m_ptrHammerArmature->setAnchorPoint({0.5f, 0.5f});
        addChild(m_ptrHammerArmature, HAMMER_Z_ORDER);
    }

    // nothing can be bought before a piece is chosen
    for (engine::ui::Widget* button : std::initializer_list<engine::ui::Widget*>{
             m_ptrEquipUpStarOKButton, m_ptrUpLevelCoinButton, m_ptrUpLevelDiamondButton}) {
        grey(button);
    }

    initFireEffect();

    // One panel is visible and the other hidden, and the tab handlers keep it so.
    // `playEnpowerEffects` reads the star-up panel's visibility to choose the hammer's place, so
    // showing both would give the level-up tab the star-up hammer.
    setShown(m_ptrEquipEnpower_UpStarPanel, true);
    setShown(m_ptrEquipEnpower_UpLevelPanel, false);
    return true;
}

void Enpower::initFireEffect() {
    const std::pair<engine::ui::ImageView*, float> places[] = {
        {m_ptrUpSar_HammerUnderImage, 0.f},
        {m_ptrUpLevel_StoveUnderImage, STOVE_FIRE_RISE},
    };
    for (const auto& [under, rise] : places) {
        engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create(FIRE_FILE);
        // A missing effect file or picture costs that one fire; the loop goes on to the other.
        if (!fire || !under) {
            continue;
        }
        under->addChild(fire);
        fire->setScale(FIRE_SCALE);
        // Relative to the height the effect already has: the fire under the hammer gains 0 and the
        // stove's gains 25.
        fire->setPositionY(fire->getPositionY() + rise);
    }
}

// tabs

void Enpower::upLevelNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    // Code may call this with a null sender to switch tabs silently; a tap brings the picture as
    // sender and so the sound.
    if (sender) {
        Util::playSound(TAB_SOUND);
    }
    // The chosen and not-chosen pictures of a tab are opposites, as are the two panels. All six
    // calls belong together: leaving one out would show a tab in both states or in neither.
    setShown(m_ptrEquipEnpower_UpStarChosenImage, false);
    setShown(m_ptrEquipEnpower_UpLevelNoChosenImage, false);
    setShown(m_ptrEquipEnpower_UpStarNoChosenImage, true);
    setShown(m_ptrEquipEnpower_UpLevelChosenImage, true);
    setShown(m_ptrEquipEnpower_UpStarPanel, false);
    setShown(m_ptrEquipEnpower_UpLevelPanel, true);
    // Once per panel. The flag drops even when no main menu was there to play the animation, so
    // later visits do not try again.
    if (m_bFirstUpLevelTab) {
        if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
            mainMenu->runDataPackAnimation(m_ptrUpLevelDataPackSprites[0], m_ptrUpLevelDataPackSprites[1]);
        }
        m_bFirstUpLevelTab = false;
    }
    // The fragment box belongs to the star-up tab and would otherwise stay open over this one.
    setShown(m_ptrFragmentTipBG, false);
}

void Enpower::upStarNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    if (sender) {
        Util::playSound(TAB_SOUND);
    }
    setShown(m_ptrEquipEnpower_UpStarNoChosenImage, false);
    setShown(m_ptrEquipEnpower_UpLevelChosenImage, false);
    setShown(m_ptrEquipEnpower_UpStarChosenImage, true);
    setShown(m_ptrEquipEnpower_UpLevelNoChosenImage, true);
    setShown(m_ptrEquipEnpower_UpLevelPanel, false);
    setShown(m_ptrEquipEnpower_UpStarPanel, true);
    // Likewise closes the coal box of the level-up tab being left.
    setShown(m_ptrCoalTipBG, false);
}

// shared

Equipment* Enpower::findRecord(const std::optional<PieceKey>& key) {
    if (!key) {
        return nullptr;
    }
    // Suit and part are the whole identity. Level and star are not compared, so a piece is still
    // found after it has been strengthened, and copies that differ only in those count as the same
    // piece.
    const auto same = [&key](const Equipment& item) {
        return item.m_eSerial == key->m_eSerial && item.m_eType == key->m_eType;
    };
    Player* player = Player::getInstance();
    std::vector<Equipment>& worn = player->m_vEquipments;
    // Worn pieces are searched first because the player may hold bag copies of the same piece, and
    // the worn one must win. Among bag copies, the first in column order is returned.
    if (const auto found = std::find_if(worn.begin(), worn.end(), same); found != worn.end()) {
        return &*found;
    }
    // The column is taken by reference: with a copy, the returned pointer would dangle and changes
    // made through it would miss the profile.
    for (std::vector<Equipment>& column : player->m_vInventory) {
        if (const auto found = std::find_if(column.begin(), column.end(), same); found != column.end()) {
            return &*found;
        }
    }
    return nullptr;
}

bool Enpower::changeWornCopyOrBag(const PieceKey& key, const std::function<bool(Equipment&)>& change) {
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    // Searches the worn list itself instead of calling `findRecord`, because it needs an iterator
    // to erase and must know whether the piece is worn.
    const auto wornCopy = std::find_if(worn.begin(), worn.end(), [&key](const Equipment& item) {
        return item.m_eSerial == key.m_eSerial && item.m_eType == key.m_eType;
    });
    // A bag piece gives the hero nothing, so it is changed in place with no taking off or putting
    // on.
    if (wornCopy == worn.end()) {
        Equipment* bagRecord = findRecord(key);
        return bagRecord && change(*bagRecord);
    }
    // Copied before the erase, which destroys the element and invalidates the iterator. The piece
    // comes back at the end: changing B in A, B, C leaves A, C, B, so pointers and indexes into
    // the worn list taken earlier no longer hold.
    Equipment taken = *wornCopy;
    worn.erase(wornCopy);
    taken.unEquip(Hero::s_ptrHero);
    worn.push_back(taken);
    // Works on the record in the profile, not on `taken`, so the result is kept. `change` must not
    // add to or remove from the worn list, as that could invalidate the reference it was given.
    const bool changed = change(worn.back());
    // Runs whatever `change` returned: after a failed roll the piece still has to go back on the
    // hero.
    worn.back().equip(Hero::s_ptrHero);
    return changed;
}

Equipment* Enpower::upLevelEquipment() const {
    // Looked up anew on each call, so the result reflects the present lists and should not be
    // stored across a change to them.
    return findRecord(m_keyUpLevelEquipment);
}

void Enpower::showDialogPanel(engine::ui::Widget* panel) {
    if (!m_ptrDialog) {
        return;
    }
    engine::Node* parent = EquipmentLayer::s_ptrEquipmentLayer;
    if (!parent) {
        parent = this;
    }
    // A node can have one parent, so the host is detached before it moves; the panel's own
    // reference keeps it alive in between. When it already hangs in the right place it is left
    // alone, and on the first call it has no parent and is simply added.
    if (m_ptrDialog->getParent() != parent) {
        m_ptrDialog->removeFromParent();
        parent->addChild(m_ptrDialog.get(), DIALOG_Z_ORDER);
    }
    setShown(panel, true);
}

void Enpower::addTouchBlocker() {
    // Keeps at most one blocker. A second one would replace the reference to the first, which
    // would then stay on the panel and go on blocking touches.
    removeTouchBlocker();
    m_ptrTouchBlocker = Util::addTouchBlocker(this, TOUCH_BLOCKER_Z_ORDER);
}

void Enpower::removeTouchBlocker() {
    // The reference is weak, so it reads null if the blocker has already been destroyed, and
    // calling this with no blocker does nothing.
    if (engine::ui::Widget* blocker = m_ptrTouchBlocker.get()) {
        blocker->removeFromParent();
    }
    m_ptrTouchBlocker = nullptr;
}

engine::Sprite* Enpower::showPiecePicture(engine::Node* holder, const Equipment& piece) {
    if (!holder) {
        return nullptr;
    }
    // Clears the previous piece's picture; anything else placed under `holder` goes with it, so
    // holders should carry nothing but the picture.
    holder->removeAllChildren();
    engine::Sprite* sprite = piece.getSprite();
    if (sprite) {
        sprite->setAnchorPoint({0.f, 0.f});
        holder->addChild(sprite);
    }
    return sprite;
}

void Enpower::playEnpowerEffects() {
    // The star-up tab's picture is needed on both tabs, since the level-up offsets are measured
    // from it too.
    if (!m_ptrHammerArmature || !m_ptrEquipBeforeUpStarImage) {
        return;
    }
    const bool upStarTab = m_ptrEquipEnpower_UpStarPanel && m_ptrEquipEnpower_UpStarPanel->isVisible();
    // On the level-up tab `m_bUseCoin` must already hold the currency of this attempt. With coins
    // and the picture at (100, 200), the hammer goes to (228, 314), flipped, playing movement 1.
    const HammerPlace& place = upStarTab    ? HAMMER_UP_STAR
                               : m_bUseCoin ? HAMMER_UP_LEVEL_COIN
                                            : HAMMER_UP_LEVEL_DIAMOND;
    m_ptrHammerArmature->setPosition(m_ptrEquipBeforeUpStarImage->getPosition() + place.offset);
    // Set to 0 as well as to 180, because the same armature is reused and would otherwise stay
    // flipped after a coin attempt.
    m_ptrHammerArmature->setRotationSkewY(place.mirrored ? 180.f : 0.f);
    m_ptrHammerArmature->getAnimation()->playWithIndex(place.movement);
    m_ptrHammerArmature->setVisible(true);
}

void Enpower::closeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // The panel is hidden, not removed: the chosen pieces, the current tab and `s_ptrEnpower` all
    // survive until it is shown again.
    setVisible(false);
    if (EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer) {
        setShown(screen->m_ptrEquipment_PeoplePanel, true);
    }
    Util::playSound("Audio/MainMenu/dialog_button");
}

void Enpower::coalBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        setShown(m_ptrCoalTipBG, true);
    }
}

bool Enpower::statLinesOf(const Equipment& piece, StatLine& first, std::optional<StatLine>& second) {
    // by part: the first line and, but for the weapon, the second
    struct PartLines {
        StatLine first;
        std::optional<StatLine> second;
    };
    // Indexed by the part's number, so the rows must keep the order of `Equipment::Type`. A part
    // added there without a row here would get a zero-filled one with a null picture. The factor
    // 100 turns a rate such as 0.05 into 5, as the labels take whole numbers.
    static const PartLines PART_LINES[Equipment::TYPE_COUNT] = {
        {{Equipment::Attack, 1.f, "EquipEnpower_AttackNum.png"}, std::nullopt},
        {{Equipment::Defence, 1.f, "EquipEnpower_DefenseNum.png"},
         StatLine{Equipment::Hp, 1.f, "EquipEnpower_HP.png"}},
        {{Equipment::Defence, 1.f, "EquipEnpower_DefenseNum.png"},
         StatLine{Equipment::Agility, 100.f, "EquipEnpower_MoveSpeed.png"}},
        {{Equipment::Hp, 1.f, "EquipEnpower_HP.png"},
         StatLine{Equipment::CriticalHit, 100.f, "EquipEnpower_CriticalHit.png"}},
        {{Equipment::Attack, 1.f, "EquipEnpower_AttackNum.png"},
         StatLine{Equipment::CriticalRate, 100.f, "EquipEnpower_CriticalRate.png"}},
    };
    // a weapon's second line follows its second add-on kind
    static const StatLine WEAPON_SECOND_LINES[] = {
        {Equipment::Agility, 100.f, "EquipEnpower_MoveSpeed.png"},
        {Equipment::CriticalRate, 100.f, "EquipEnpower_CriticalRate.png"},
    };
    // Checked before the table is indexed; on false, `first` and `second` are left as the caller
    // passed them.
    if (piece.m_eType < 0 || piece.m_eType >= Equipment::TYPE_COUNT) {
        return false;
    }
    const PartLines& lines = PART_LINES[piece.m_eType];
    first = lines.first;
    second = lines.second;
    // The size check guards the read of `m_vAddOns[1]`. A weapon whose second add-on is
    // `CriticalRate` gets the critical rate line; with one add-on, or another second kind,
    // `second` stays empty as the table set it.
    if (piece.m_eType == Equipment::Weapon && piece.m_vAddOns.size() > 1) {
        for (const StatLine& line : WEAPON_SECOND_LINES) {
            if (line.m_eKind == piece.m_vAddOns[1]) {
                second = line;
            }
        }
    }
    return true;
}
