/*
 * Builds the hero sheet from its layout and keeps its hero tab, touches and tutorial overlays up
 * to date. Control starts in init, which makes the two pages, binds the layout's widgets to member
 * pointers, then fills the hero panel and its cell markers. Handlers and refreshes work through
 * those bound pointers and through skill pointers stored as user data on the cells and marker
 * buttons. The hero is borrowed: it is moved onto this sheet's ground picture and set idle again
 * as the exit starts. Marker lists are filled in cell order and must stay parallel, because a cell
 * index addresses them all.
 */
#include "game/development/NewCharacterLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorLayer.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <cstdint>

// A plain pointer that owns nothing. It is set in init and cleared at whichever comes first, the
// start of the exit or destruction, so code reading it has to expect null.
NewCharacterLayer* NewCharacterLayer::s_ptrNewCharacterLayer = nullptr;

// Indexed by cell, not by the number in the file name: the third and fourth entries are swapped,
// so cell 2 shows Skill4's picture and cell 3 shows Skill3's. Sorting the list would put wrong
// names under those two cells.
const std::array<std::string, NewCharacterLayer::SKILL_CELL_COUNT> NewCharacterLayer::s_vSteelSageSkillName = {
    "SteelSage_Skill1Name.png", "SteelSage_Skill2Name.png", "SteelSage_Skill4Name.png", "SteelSage_Skill3Name.png",
    "SteelSage_Skill5Name.png", "SteelSage_Skill6Name.png", "SteelSage_Skill7Name.png", "SteelSage_Skill8Name.png",
};
// Carries the same swap of entries 2 and 3 as the name list; the two orders must change together
// or a skill's name and description would disagree.
const std::array<std::string, NewCharacterLayer::SKILL_CELL_COUNT> NewCharacterLayer::s_vSteelSageSkillDes = {
    "SteelSage_Skill1Des.png", "SteelSage_Skill2Des.png", "SteelSage_Skill4Des.png", "SteelSage_Skill3Des.png",
    "SteelSage_Skill5Des.png", "SteelSage_Skill6Des.png", "SteelSage_Skill7Des.png", "SteelSage_Skill8Des.png",
};

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

constexpr Player::GuideStep TALENT_STEP = 2;
constexpr Player::GuideStep MENTOR_TAB_STEP = 10;
constexpr Player::GuideStep SKILL_UPGRADE_STEP = 11;
// Each panel number belongs to the tutorial step of the same name above and means nothing with
// another step.
constexpr int TALENT_STEP_PANEL = 7;
constexpr int MENTOR_TAB_STEP_PANEL = 3;
constexpr int SKILL_UPGRADE_STEP_PANEL = 1;

// Where each cell's markers stand in the hero panel, by cell index.
const engine::Vec2 MARKER_POSITIONS[NewCharacterLayer::SKILL_CELL_COUNT] = {
    {523, 217}, {632, 217}, {742, 217}, {852, 217}, {523, 78}, {632, 78}, {742, 78}, {852, 78},
};
constexpr const char* UPGRADE_MARKER = "Character_SkillUGButton.png";
constexpr const char* MAX_LEVEL_MARKER = "Character_SkillMaxLvButton.png";
constexpr const char* GREY_UPGRADE_MARKER = "Character_SkillGreyUGButton.png";
constexpr const char* UNLOCK_MARKER = "Character_SkillUnlockButton.png";
constexpr const char* LOCK_PICTURE = "CommonSkillIconLock.png";

constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";

// Lets the callers pass labels the layout may not have bound; a null label is skipped.
void setOffset(engine::ui::TextAtlas* label, float offset) {
    if (label) {
        label->setCharacterOffset(offset);
    }
}

} // namespace

NewCharacterLayer::NewCharacterLayer(Hero* shownHero) : previewHero(shownHero) {}

// Clears the shared pointer only while it still names this sheet, so the late destruction of an
// old sheet cannot wipe out a newer one. It also covers a sheet that is destroyed without having
// gone through an exit.
NewCharacterLayer::~NewCharacterLayer() {
    if (s_ptrNewCharacterLayer == this) {
        s_ptrNewCharacterLayer = nullptr;
    }
}

// The order matters: the pages must exist before initWidgets, which hangs them in their tab
// panels. The shared pointer is set before the widgets are filled, so it already names this sheet
// while they are; if the layout then fails, the destructor clears it.
bool NewCharacterLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    talentPage = NewTalent::createNewTalent(this);
    mentorPage = MentorLayer::createMentorLayer(this);
    dialogBox = DialogBoxLayer::createDialogBoxLayer(this);
    s_ptrNewCharacterLayer = this;
    if (!initWidgets()) {
        return false;
    }
    setTouchListener();
    return true;
}

// Binding comes first because everything after it reads the member pointers that the binding table
// fills. A failed binding ends here, before any page is attached or any marker is made.
bool NewCharacterLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    if (!initLayout(layout, bindingRows())) {
        return false;
    }
    layerOffsetAdjustment(m_ptrCharacter_Panel, "", "Title_Slot.png");
    // The members hold the pages weakly, so being added to a panel is what ties a page's life to
    // the sheet.
    const std::pair<engine::ui::Layout*, LayerInterface*> pages[] = {
        {m_ptrCharacter_TalentPanel, talentPage.get()},
        {m_ptrCharacter_MentorPanel, mentorPage.get()},
    };
    for (const auto& [panel, page] : pages) {
        if (panel) {
            if (page) {
                panel->addChild(page);
            }
            // Both page panels start hidden, even when their page could not be made, while the
            // hero panel keeps the visibility the layout gives it.
            panel->setVisible(false);
        }
    }
    initHeroPanel();
    return true;
}

// Pairs the address of each member pointer with a widget name and a touch handler, for initLayout
// to resolve. The addresses point into this object, so the table is of use only while the sheet
// lives. A new widget needs a row here as well as its member, otherwise the member stays null.
LayerInterface::WidgetBindingTable NewCharacterLayer::bindingRows() {
    const TouchCallback none = m_emptyTouchCallback;
    // Only the not-chosen pictures get this handler. The chosen picture replaces its partner on
    // the open tab, so pressing the open tab again does nothing.
    const TouchCallback tab = touchHandler(&NewCharacterLayer::tabButtonCallback);
    WidgetBindingTable rows = {
        {&m_ptrShade, "Character_BackGroundPanel", none},
        {&m_ptrCharacter_Panel, "Character_Panel", none},
        {&m_ptrCharacter_BackGroundImage, "Character_BackGroundImage", none},
        {&m_ptrCharacterTab_HeroChosen, "CharacterTab_HeroChosen", none},
        {&m_ptrCharacterTab_TalentChosen, "CharacterTab_TalentChosen", none},
        {&m_ptrCharacterTab_MentorChosen, "CharacterTab_MentorChosen", none},
        {&m_ptrCharacterTab_HeroNoChosen, "CharacterTab_HeroNoChosen", tab},
        {&m_ptrCharacterTab_TalentNoChosen, "CharacterTab_TalentNoChosen", tab},
        {&m_ptrCharacterTab_MentorNoChosen, "CharacterTab_MentorNoChosen", tab},
        {&m_ptrCharacter_HeroPanel, "Character_HeroPanel", none},
        {&m_ptrCharacter_MentorPanel, "Character_MentorPanel", none},
        {&m_ptrCharacter_TalentPanel, "Character_TalentPanel", none},
        {&m_ptrCharacter_GroundImage, "Character_GroundImage", none},
        {&m_ptrCharacter_ClickButton, "Character_ClickButton",
         touchHandler(&NewCharacterLayer::clickHeroButtonCallback)},
    };
    const TouchCallback cellTap = touchHandler(&NewCharacterLayer::heroSkillIconCallback);
    // Layout names count from 1 and cells from 0: cell 0 binds "Character_Skill1" and cell 7 binds
    // "Character_Skill8".
    for (int cell = 0; cell < SKILL_CELL_COUNT; ++cell) {
        rows.emplace_back(&skillCells[cell], "Character_Skill" + Util::TtoS(cell + 1), cellTap);
    }
    for (int cell = 0; cell < SKILL_CELL_COUNT; ++cell) {
        rows.emplace_back(&m_ptrCharacter_SkillNames[cell], "Character_SkillName" + Util::TtoS(cell + 1), none);
    }
    const WidgetBindingTable panelRows = {
        {&m_ptrCharacter_SkillPriceIcon, "Character_SkillPriceIcon", none},
        {&m_ptrCharacter_MirrorSlashImage1, "Character_MirrorSlashImage1", none},
        {&m_ptrCharacter_MirrorSlashImage2, "Character_MirrorSlashImage2", none},
        {&m_ptrCharacter_MirrorSlashImage3, "Character_MirrorSlashImage3", none},
        {&m_ptrCharacter_MirrorPercent1, "Character_MirrorPercent1", none},
        {&m_ptrCharacter_MirrorPercent2, "Character_MirrorPercent2", none},
        {&m_ptrCharacter_SkillName, "Character_SkillName", none},
        {&m_ptrCharacter_SkillImage, "Character_SkillImage", none},
        {&m_ptrCharacter_SkillDes, "Character_SkillDes", none},
        {&m_ptrCharacter_SkillTypeImage, "Character_SkillTypeImage", none},
        {&m_ptrCharacter_SkillCurrentLvLabel, "Character_SkillCurrentLvLabel", none},
        {&m_ptrCharacter_SkillNextLvLabel, "Character_SkillNextLvLabel", none},
        {&m_ptrCharacter_CurMirrorCount, "Character_CurMirrorCount", none},
        {&m_ptrCharacter_NextMirrorCount, "Character_NextMirrorCount", none},
        {&m_ptrCharacter_CurMirrorPer, "Character_CurMirrorPer", none},
        {&m_ptrCharacter_NextMirrorPer, "Character_NextMirrorPer", none},
        {&m_ptrCharacter_SkillCurrentEffectLabel, "Character_SkillCurrentEffectLabel", none},
        {&m_ptrCharacter_SkillNextEffectLabel, "Character_SkillNextEffectLabel", none},
        {&m_ptrCharacter_HitImage, "Character_HitImage", none},
        {&m_ptrCharacter_HitImage_1, "Character_HitImage_1", none},
        {&m_ptrCharacter_HitImage_2, "Character_HitImage_2", none},
        {&m_ptrCharacter_SkillNeedCoinLabel, "Character_SkillNeedCoinLabel", none},
        {&m_ptrCharacter_CurrentLvImage, "Character_CurrentLvImage", none},
        {&m_ptrCharacter_NextLvImage, "Character_NextLvImage", none},
        {&m_ptrCharacter_CoinNeededImage, "Character_CoinNeededImage", none},
        {&m_ptrCharacter_SkillMaxLvTip, "Character_SkillMaxLvTip", none},
        {&m_ptrCharacter_SkillUnlockTip, "Character_SkillUnlockTip", none},
        {&m_ptrCharacter_SkillUnlockLvLabel, "Character_SkillUnlockLvLabel", none},
        {&m_ptrCharacter_SkillUpgradeButton, "Character_SkillUpgradeButton",
         touchHandler(&NewCharacterLayer::skillUpgradeCallback)},
        {&m_ptrCharacter_LvNumLabel, "Character_LvNumLabel", none},
        {&m_ptrCharacter_ExperienceBar, "Character_ExperienceBar", none},
        {&m_ptrCharacter_ExperienceImage, "Character_ExperienceImage", none},
        {&m_ptrCharacter_CurrentExpLabel, "Character_CurrentExpLabel", none},
        {&m_ptrCharacter_NextExpLabel, "Character_NextExpLabel", none},
        {&m_ptrCharacter_ExpSlashImage, "Character_ExpSlashImage", none},
        {&m_ptrCharacter_AttackLabel, "Character_AttackLabel", none},
        {&m_ptrCharacter_DefenseLabel, "Character_DefenseLabel", none},
        {&m_ptrCharacter_HpLabel, "Character_HpLabel", none},
        {&m_ptrCharacter_AgilityLabel, "Character_AgilityLabel", none},
        {&m_ptrCharacter_CritRateLabel, "Character_CritRateLabel", none},
        {&m_ptrCharacter_CritHitLabel, "Character_CritHitLabel", none},
        {&m_ptrCharacter_AgilityPercent, "Character_AgilityPercent", none},
        {&m_ptrCharacter_CritRatePercent, "Character_CritRatePercent", none},
        {&m_ptrCharacter_CritHitPercent, "Character_CritHitPercent", none},
        {&m_ptrCharacter_SkillPropertyBackGround, "Character_SkillPropertyBackGround",
         touchHandler(&NewCharacterLayer::skillPropertyBGCallback)},
    };
    rows.insert(rows.end(), panelRows.begin(), panelRows.end());
    return rows;
}

// --- the hero panel

void NewCharacterLayer::initHeroPanel() {
    refreshHero();
    Player* player = Player::getInstance();
    for (engine::ui::ImageView* cell : skillCells) {
        Util::removeGreyEffect(cell);
    }
    for (int cell = 0; cell < SKILL_CELL_COUNT; ++cell) {
        engine::ui::ImageView* icon = skillCells[cell];
        // The cell keeps the address of an element in the player's skill list, not a copy, so
        // upgrades show through it. The address holds only while that element stays where it is.
        // With fewer than eight skills the later cells get null.
        Skill* skill = cell < static_cast<int>(player->m_vSkills.size()) ? &player->m_vSkills[cell] : nullptr;
        if (icon) {
            icon->setTouchEnabled(true);
            icon->loadTexture(Skill::s_vSkillResNames[cell], PLIST);
            icon->setUserData(skill);
            Util::removeGreyEffect(icon);
            if (skill && !skill->isSkillUnLock(Hero::s_ptrHero)) {
                Util::createGreyEffectOnWidget(icon, LOCK_PICTURE);
            }
        }
        // Called even for a cell whose icon is missing, so that entry N of each marker list still
        // belongs to cell N.
        addMarkers(cell);
    }
    // A separate pass, after the lists are full, because it indexes upgradeButtons and setMarker
    // ignores cells beyond the list's size.
    for (int cell = 0; cell < SKILL_CELL_COUNT; ++cell) {
        Skill* skill = static_cast<Skill*>(skillCells[cell] ? skillCells[cell]->getUserData() : nullptr);
        engine::ui::Button* button = upgradeButtons[cell];
        button->setUserData(skill);
        // The marker button shares its handler with the detail panel's upgrade button; the skill
        // in its user data is what ties a press on it to this cell.
        button->addTouchEventListener(touchHandler(&NewCharacterLayer::skillUpgradeCallback));
        if (skill) {
            setMarker(cell, markerOf(*skill));
        }
    }
    for (int cell = 0; cell < SKILL_CELL_COUNT; ++cell) {
        if (m_ptrCharacter_SkillNames[cell]) {
            m_ptrCharacter_SkillNames[cell]->loadTexture(s_vSteelSageSkillName[cell], PLIST);
        }
    }
    showExperience();
}

// Makes all four markers at the same spot; setMarker later leaves one of them visible. Swapping
// visibility this way avoids creating and removing nodes whenever a skill's state changes.
void NewCharacterLayer::addMarkers(int cell) {
    engine::ui::Button* upgrade = engine::ui::Button::create(UPGRADE_MARKER, "", "", PLIST);
    engine::Sprite* maxLevel = engine::Sprite::createWithSpriteFrameName(MAX_LEVEL_MARKER);
    engine::Sprite* greyUpgrade = engine::Sprite::createWithSpriteFrameName(GREY_UPGRADE_MARKER);
    engine::Sprite* unlock = engine::Sprite::createWithSpriteFrameName(UNLOCK_MARKER);
    engine::ui::TextAtlas* unlockLevel = engine::ui::TextAtlas::create("00", UNLOCK_CHAR_MAP, 20, 20, "0");
    // Anchored at its right edge, so the number ends at x = 21 and a second digit extends to the
    // left instead of running out of the picture.
    unlockLevel->setAnchorPoint({1.f, 0.5f});
    unlockLevel->setPosition({21.f, 20.f});
    unlockLevel->setCharacterOffset(-7.f);
    unlockLevel->setString(Util::TtoS(Skill::s_vUnLockLv[cell]));
    unlock->addChild(unlockLevel);

    engine::Node* markers[] = {upgrade, maxLevel, greyUpgrade, unlock};
    for (engine::Node* marker : markers) {
        marker->setAnchorPoint({0.5f, 0.5f});
        marker->setPosition(MARKER_POSITIONS[cell]);
        if (m_ptrCharacter_HeroPanel) {
            m_ptrCharacter_HeroPanel->addChild(marker);
        }
    }
    // These lists hold plain pointers; the hero panel, as the parent, keeps the nodes alive. The
    // four appends must stay together, since setMarker checks the size of the first list and then
    // indexes all four.
    upgradeButtons.push_back(upgrade);
    maxLvSprites.push_back(maxLevel);
    greyUpgradeSprites.push_back(greyUpgrade);
    unlockSprites.push_back(unlock);
}

// Later tests override earlier ones, so locked beats maximum level, which beats grey. With hero
// level 10 and unlock level 4 the limit is 6: a skill at level 6 may still be upgraded, one at
// level 7 is grey. A maximum-level skill that is also locked shows the unlock marker.
NewCharacterLayer::Marker NewCharacterLayer::markerOf(const Skill& skill) const {
    const Hero* hero = previewHero.get();
    // With the hero gone the level counts as 1, the same fallback showExperience uses.
    const int32_t heroLevel = hero ? hero->level : 1;
    const int32_t unlockLevel = Skill::s_vUnLockLv[static_cast<size_t>(cellOf(skill))];
    Marker marker = Marker::Upgrade;
    if (skill.level > heroLevel - unlockLevel) {
        marker = Marker::GreyUpgrade;
    }
    if (skill.level == MAX_SKILL_LEVEL) {
        marker = Marker::MaxLevel;
    }
    if (!skill.isSkillUnLock(Hero::s_ptrHero)) {
        marker = Marker::Unlock;
    }
    return marker;
}

// Sets the visibility of all four markers on each call, so it needs no knowledge of the previous
// one. A cell outside the lists, including any cell before the markers are made, is ignored.
void NewCharacterLayer::setMarker(int cell, Marker marker) {
    if (cell < 0 || cell >= static_cast<int>(upgradeButtons.size())) {
        return;
    }
    upgradeButtons[cell]->setVisible(marker == Marker::Upgrade);
    greyUpgradeSprites[cell]->setVisible(marker == Marker::GreyUpgrade);
    maxLvSprites[cell]->setVisible(marker == Marker::MaxLevel);
    unlockSprites[cell]->setVisible(marker == Marker::Unlock);
}

// Turns the skill's type into an index that fits the per-cell arrays. A type outside 0 to 7 falls
// back to cell 0, which keeps array access in range but makes such a skill use the first cell's
// values.
int NewCharacterLayer::cellOf(const Skill& skill) const {
    const int type = static_cast<int>(skill.type);
    return type >= 0 && type < SKILL_CELL_COUNT ? type : 0;
}

// HeroData::EXP holds running totals, with entry level - 1 as the start of a level, and the labels
// show progress inside the level. If EXP[4] were 100 and EXP[5] 160, a level 5 hero with 130
// experience would show 30 of 60.
void NewCharacterLayer::showExperience() {
    const Hero* hero = previewHero.get();
    const int32_t level = hero ? hero->level : 1;
    int32_t gained = 0;
    int32_t needed = 0;
    // The upper bound is exclusive because the code reads the entry for the next level; at level
    // 40, or at a level below 1, both numbers stay 0.
    if (level >= 1 && level < MAX_HERO_LEVEL) {
        const int32_t levelStart = HeroData::EXP[static_cast<size_t>(level - 1)];
        gained = Player::getInstance()->m_nHeroExp - levelStart;
        needed = HeroData::EXP[static_cast<size_t>(level)] - levelStart;
    }
    Util::showLevelProgress(m_ptrCharacter_CurrentExpLabel, m_ptrCharacter_NextExpLabel, m_ptrCharacter_ExperienceBar,
                            gained, needed);
}

void NewCharacterLayer::refreshHero() {
    Hero* hero = previewHero.get();
    // Without a ground picture that has a parent there is nowhere to put the hero, so it stays
    // where it is and only its state and numbers are refreshed.
    if (hero && m_ptrCharacter_GroundImage && m_ptrCharacter_GroundImage->getParent()) {
        // Removing the hero from its old parent may drop the last strong reference, and
        // previewHero is only weak. This temporary one keeps the hero alive until the new parent
        // holds it.
        const engine::RefPtr<Hero> keep(hero);
        hero->removeFromParent();
        // The hero becomes a sibling of the ground picture, so the picture's position can be
        // copied as it stands, both being in the same parent's coordinates.
        m_ptrCharacter_GroundImage->getParent()->addChild(hero, HERO_Z_ORDER);
        hero->setPosition(m_ptrCharacter_GroundImage->getPosition());
        hero->setScale(HERO_SCALE);
    }
    if (hero) {
        hero->setState(UnitInterface::UnitStateIdle, "", true);
    }
    // Must run before the numbers are written, because it resets the level label to "00". With no
    // hero the method ends right after it and that placeholder stays.
    initNumLabel();
    if (!hero) {
        return;
    }
    // The three fractions are shown in percent, the products taken in single precision and truncated.
    Util::setNumber(m_ptrCharacter_AttackLabel, hero->getAttack());
    Util::setNumber(m_ptrCharacter_HpLabel, hero->getHP());
    // A fraction of 0.125 becomes 12.5 and shows as 12. The percent sign is a separate picture, so
    // the label gets the bare number.
    Util::setNumber(m_ptrCharacter_AgilityLabel, static_cast<int32_t>(hero->getAgility() * 100.f));
    Util::setNumber(m_ptrCharacter_CritHitLabel, static_cast<int32_t>(hero->getCriticalHit() * 100.f));
    Util::setNumber(m_ptrCharacter_CritRateLabel, static_cast<int32_t>(hero->getCriticalRate() * 100.f));
    Util::setNumber(m_ptrCharacter_DefenseLabel, hero->getDefence());
    Util::setNumber(m_ptrCharacter_LvNumLabel, hero->level);
}

// Resets the look of the number labels: character spacing, placeholder text and the gaps to the
// signs beside them. It runs on every refreshHero, so text in the placeholder labels is lost on
// each tab change, and whoever shows them must write them again.
void NewCharacterLayer::initNumLabel() {
    const std::pair<engine::ui::TextAtlas*, float> offsets[] = {
        {m_ptrCharacter_LvNumLabel, -9.f},          {m_ptrCharacter_AttackLabel, -6.f},
        {m_ptrCharacter_DefenseLabel, -6.f},        {m_ptrCharacter_HpLabel, -6.f},
        {m_ptrCharacter_AgilityLabel, -6.f},        {m_ptrCharacter_CritRateLabel, -6.f},
        {m_ptrCharacter_CritHitLabel, -6.f},        {m_ptrCharacter_CurrentExpLabel, -6.f},
        {m_ptrCharacter_NextExpLabel, -6.f},        {m_ptrCharacter_SkillCurrentLvLabel, -9.f},
        {m_ptrCharacter_SkillNextLvLabel, -9.f},    {m_ptrCharacter_SkillCurrentEffectLabel, -8.f},
        {m_ptrCharacter_SkillNextEffectLabel, -8.f}, {m_ptrCharacter_SkillNeedCoinLabel, -9.f},
        {m_ptrCharacter_CurMirrorCount, -8.f},      {m_ptrCharacter_NextMirrorCount, -8.f},
        {m_ptrCharacter_CurMirrorPer, -8.f},        {m_ptrCharacter_NextMirrorPer, -8.f},
        {m_ptrCharacter_SkillUnlockLvLabel, -8.f},
    };
    for (const auto& [label, offset] : offsets) {
        setOffset(label, offset);
    }
    engine::ui::TextAtlas* placeholders[] = {m_ptrCharacter_LvNumLabel,       m_ptrCharacter_CurMirrorCount,
                                             m_ptrCharacter_NextMirrorCount,  m_ptrCharacter_CurMirrorPer,
                                             m_ptrCharacter_NextMirrorPer,    m_ptrCharacter_SkillUnlockLvLabel};
    for (engine::ui::TextAtlas* label : placeholders) {
        if (label) {
            label->setString("00");
        }
    }
    constexpr int GAP = -3;
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_AgilityLabel, m_ptrCharacter_AgilityPercent, false, GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CritHitLabel, m_ptrCharacter_CritHitPercent, false, GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CritRateLabel, m_ptrCharacter_CritRatePercent, false,
                                           GAP);
    // The slash is the shared partner in this call and the next, which differ in the flag, so the
    // two experience numbers are handled on opposite sides of it.
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CurrentExpLabel, m_ptrCharacter_ExpSlashImage, false,
                                           GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_NextExpLabel, m_ptrCharacter_ExpSlashImage, true, GAP);
}

// --- tabs, the hero, touches

void NewCharacterLayer::tabButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    struct Tab {
        engine::ui::ImageView* notChosen;
        engine::ui::ImageView* chosen;
        engine::ui::Layout* panel;
    };
    const Tab tabs[] = {
        {m_ptrCharacterTab_HeroNoChosen, m_ptrCharacterTab_HeroChosen, m_ptrCharacter_HeroPanel},
        {m_ptrCharacterTab_MentorNoChosen, m_ptrCharacterTab_MentorChosen, m_ptrCharacter_MentorPanel},
        {m_ptrCharacterTab_TalentNoChosen, m_ptrCharacterTab_TalentChosen, m_ptrCharacter_TalentPanel},
    };
    for (const Tab& tab : tabs) {
        // The null test keeps an unbound tab from matching a null sender.
        const bool pressed = tab.notChosen && sender == tab.notChosen;
        if (pressed) {
            Util::playSound(TAB_SOUND);
        }
        engine::Node* looks[] = {tab.notChosen, tab.chosen, tab.panel};
        const bool visible[] = {!pressed, pressed, pressed};
        for (size_t k = 0; k < 3; ++k) {
            if (looks[k]) {
                looks[k]->setVisible(visible[k]);
            }
        }
    }
    // The detail panel does not carry over from one tab to another. Refreshing the hero afterwards
    // also ends any animation started by tapping it.
    hideSkillPanel();
    refreshHero();

    const Player* player = Player::getInstance();
    // The empty test has to come first, since front() on an empty list is undefined behaviour.
    const bool firstMentorUnlocked = !player->m_vMentorInfos.empty() && !player->m_vMentorInfos.front().m_bLock;
    // The mentor lesson waits until the first assisting hero is unlocked, and until then pressing
    // the tab just opens the page. The talent lesson below has no such condition.
    if (!GuideLayer::isStepFinished(MENTOR_TAB_STEP) && sender == m_ptrCharacterTab_MentorNoChosen &&
        firstMentorUnlocked) {
        showTabGuide(MENTOR_TAB_STEP, MENTOR_TAB_STEP_PANEL);
    }
    if (!GuideLayer::isStepFinished(TALENT_STEP) && sender == m_ptrCharacterTab_TalentNoChosen) {
        showTabGuide(TALENT_STEP, TALENT_STEP_PANEL);
    }
}

// Reuses the overlay when it is already at this step, so repeated presses of a tab do not stack
// overlays. An overlay at a different step does not count, and a new one is added beside it.
void NewCharacterLayer::showTabGuide(int step, int panel) {
    GuideLayer* overlay = GuideLayer::overlayOf(this);
    if (!overlay || overlay->step != step) {
        overlay = GuideLayer::createGuideLayer(step);
        if (!overlay) {
            return;
        }
        addChild(overlay, OVERLAY_Z_ORDER);
    }
    overlay->revealPanel(panel);
    // the roster's first assisting hero, which the code places in its grid
    const MentorLayer* roster = mentorPage.get();
    // The mask opens over a button of the roster page, so it needs both the page and at least one
    // avatar. Without them the panel is still revealed, but no mask is opened here.
    if (step == MENTOR_TAB_STEP && roster && !roster->avatarButtons.empty()) {
        overlay->openMaskOver(panel, roster->avatarButtons.front());
    }
}

void NewCharacterLayer::clickHeroButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Hero* hero = previewHero.get();
    if (!hero) {
        return;
    }
    // Idle is the default, so a tap during any state above attack brings the hero back to idle.
    // From a state up to attack, a different plain state is drawn instead.
    int next = UnitInterface::UnitStateIdle;
    if (hero->state <= UnitInterface::UnitStateAttack) {
        next = UnitInterface::drawOtherPlainState(hero->state);
        // Plain attack stands for a family of attacks: the hero swaps it for the one that goes
        // with its current suit.
        if (next == UnitInterface::UnitStateAttack) {
            next = hero->getSuitAttackState();
        }
    }
    // The chosen state doubles as the index into the animation names, so a new state needs an
    // entry in that table too.
    hero->setState(next, Hero::ARMATURE_STATE[static_cast<size_t>(next)], true);
}

// The listener captures this sheet and is registered with the sheet as its node, which ties it to
// the sheet's place in the scene graph.
void NewCharacterLayer::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Treats a touch that reaches the sheet itself as a tap outside the panels and closes them on both
// the hero and mentor tabs. Returning true claims the touch, and as the listener swallows touches,
// it goes no further to what lies beneath.
bool NewCharacterLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    hideSkillPanel();
    if (MentorLayer* page = mentorPage.get()) {
        page->hideSkillPanels();
    }
    return true;
}

void NewCharacterLayer::hideSkillPanel() {
    if (m_ptrCharacter_SkillPropertyBackGround) {
        m_ptrCharacter_SkillPropertyBackGround->setVisible(false);
    }
}

// --- lifecycle

void NewCharacterLayer::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    if (GuideLayer::isStepFinished(SKILL_UPGRADE_STEP)) {
        return;
    }
    if (GuideLayer* overlay = GuideLayer::createGuideLayer(SKILL_UPGRADE_STEP)) {
        addChild(overlay, OVERLAY_Z_ORDER);
        overlay->revealPanel(SKILL_UPGRADE_STEP_PANEL);
        // the first skill's upgrade marker the hero can press; with none the lesson masks nothing
        const auto shown = std::find_if(upgradeButtons.begin(), upgradeButtons.end(),
                                        [](const engine::ui::Button* marker) { return marker->isVisible(); });
        if (shown != upgradeButtons.end()) {
            overlay->openMaskOver(SKILL_UPGRADE_STEP_PANEL, *shown);
        }
    }
}

// Lets go of what should not outlast the sheet: the dialog host, held by a strong reference, and
// the shared pointer. The hero lives on in the main menu, so it is set idle here to keep an attack
// begun on this sheet from carrying over.
void NewCharacterLayer::onExitTransitionDidStart() {
    dialogBox.reset();
    if (s_ptrNewCharacterLayer == this) {
        s_ptrNewCharacterLayer = nullptr;
    }
    if (Hero* hero = previewHero.get()) {
        hero->setState(UnitInterface::UnitStateIdle, "", true);
    }
    LayerInterface::onExitTransitionDidStart();
}
