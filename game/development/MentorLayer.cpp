/*
 * Runs the page that shows one assisting hero at a time, with a grid of avatars, the hero's
 * figure, its numbers, skills and experience. The figures are not made here: they are borrowed
 * from the main menu's previews, which init refreshes before the widgets are built. Touching an
 * avatar sets selectedAvatarButton, and the other buttons find their hero through it. Numbers come
 * from the player's record and the MentorData tables. Level-up and shop screens open on the owning
 * sheet rather than on this page.
 */
#include "game/development/MentorLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/ShopLayer.h"

#include <algorithm>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

// Indexed by kind; the words become part of picture names, so they must match the sprite frames
// letter for letter.
const char* const KIND_WORDS[MentorLayer::KIND_COUNT] = {"BovrakChieftain", "Orvenko", "Theldrin", "Vessaran",
                                                         "Selvyne",         "Elsmere", "Luminar",  "Aldren"};
// Skills per kind 0..7.
constexpr int SKILL_COUNTS[MentorLayer::KIND_COUNT] = {2, 2, 2, 1, 2, 2, 3, 3};

// Skill numbers in the names start at 1: kind 1 with the ending "Des.png" gives
// Orvenko_Skill1Des.png and Orvenko_Skill2Des.png. The kind must be within 0..7, as it is not
// checked here.
std::vector<std::string> skillPictures(int kind, const char* ending) {
    std::vector<std::string> pictures;
    for (int skill = 1; skill <= SKILL_COUNTS[kind]; ++skill) {
        pictures.push_back(std::string(KIND_WORDS[kind]) + "_Skill" + std::to_string(skill) + ending);
    }
    return pictures;
}

// Runs while the program's static objects are being set up. That is sound because it reads just
// the two constant tables above, which are ready before any such code runs.
std::array<std::vector<std::string>, MentorLayer::KIND_COUNT> skillPictureTable(const char* ending) {
    std::array<std::vector<std::string>, MentorLayer::KIND_COUNT> table;
    for (int kind = 0; kind < MentorLayer::KIND_COUNT; ++kind) {
        table[static_cast<size_t>(kind)] = skillPictures(kind, ending);
    }
    return table;
}

constexpr const char* CHOSEN_FRAME = "Character_ChosenFrame.png";
constexpr const char* AVATAR_LOCK_PICTURE = "CommonAvatarIconLock.png";
constexpr const char* SKILL_LOCK_PICTURE = "CommonSkillIconLock.png";
constexpr const char* EMPTY_SKILL_PICTURE = "Character_SkillBG.png";
const engine::Vec2 CHOSEN_FRAME_ANCHOR(0.06f, 0.06f);
constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* BUTTON_SOUND = "Audio/MainMenu/main_button_click";

constexpr Player::GuideStep MENTOR_TAB_STEP = 10;
// The lesson's panel that points at the level-up screen's potion cell.
constexpr int LEVEL_UP_LESSON_PANEL = 5;
// The level-up screen's list scrolls to kind x 25 % for these kinds, to its end for the later ones.
constexpr int LAST_KIND_SCROLLED_BY_PERCENT = 4;

// The avatar grid: three columns 130 apart from x 93, rows 130 apart down from y 441.
constexpr float GRID_LEFT = 93.f;
constexpr float GRID_TOP = 441.f;
constexpr float GRID_STEP = 130.f;
constexpr int GRID_COLUMNS = 3;
// Buttons 6 and 7 (kinds 8 and 9, shown with the avatars of kinds 6 and 7) never take a touch.
constexpr int FIRST_UNTOUCHABLE_AVATAR = 6;

// Returns a pointer into the player's own list, so it must not be kept across a change to that
// list. Null means the player has no record of this kind.
const Mentor::BasicInfo* recordOf(Mentor::MentorType kind) {
    for (const Mentor::BasicInfo& record : Player::getInstance()->m_vMentorInfos) {
        if (record.m_eType == kind) {
            return &record;
        }
    }
    return nullptr;
}

// The main menu's figure of roster position `position`, none when the menu has none of that kind.
Mentor* previewAt(int position) {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    if (!menu || position < 0 || position >= static_cast<int>(MainMenuScene::PREVIEW_MENTOR_KINDS.size())) {
        return nullptr;
    }
    const Mentor::MentorType kind = MainMenuScene::PREVIEW_MENTOR_KINDS[static_cast<size_t>(position)];
    for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
        if (preview && preview->mentorType == kind) {
            return preview.get();
        }
    }
    return nullptr;
}

// Greys the button and sets whether it takes touches.
void setButtonLive(engine::ui::Button* button, bool live) {
    if (!button) {
        return;
    }
    button->setTouchEnabled(live);
    if (!live) {
        Util::createGreyEffectOnWidget(button, "");
    }
}

} // namespace

// Indexed by kind, like the skill picture tables below.
const std::array<std::string, MentorLayer::KIND_COUNT> MentorLayer::s_vMentorName = {
    "Character_BovrakChieftainName.png", "Character_OrvenkoName.png", "Character_TheldrinName.png",
    "Character_VessaranName.png",        "Character_SelvyneName.png", "Character_ElsmereName.png",
    "Character_LuminarName.png",         "Character_AldrenName.png",
};
const std::array<std::vector<std::string>, MentorLayer::KIND_COUNT> MentorLayer::s_vMentorSkillName =
    skillPictureTable("Name.png");
const std::array<std::vector<std::string>, MentorLayer::KIND_COUNT> MentorLayer::s_vMentorSkillDes =
    skillPictureTable("Des.png");

MentorLayer* MentorLayer::createMentorLayer(NewCharacterLayer* pageOwner) {
    MentorLayer* page = engine::initAndAutorelease(new MentorLayer());
    if (page) {
        // The owner is set after initialisation, so code that runs within init cannot use it yet.
        page->owner = pageOwner;
    }
    return page;
}

MentorLayer::~MentorLayer() = default;

// The menu's units are refreshed first because building the widgets takes the figures from them.
// Updates are scheduled once the layout has loaded, so a failed page gets none.
bool MentorLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->refreshUnits();
    }
    if (!initWidgets()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

// Figures play their attack on this page, and the projectiles belong to the menu, so used ones are
// cleared from here on each frame.
void MentorLayer::update(float) {
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        menu->removeUsedProjectile();
    }
}

void MentorLayer::onExit() {
    chosenFrame.reset();
    // The map may already have gone (its own exit runs first when the whole scene leaves).
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        // Projectiles still in flight are dropped, since this page's update no longer clears them
        // once it has left.
        menu->projectiles.clear();
    }
    LayerInterface::onExit();
}

// Builds the page in a fixed order. The layout comes first, because the steps after it use the
// bound members; the avatars come next, because they set selectedAvatarButton; the number labels
// get placeholders before the first hero's values replace them.
bool MentorLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    if (!initLayout(layout, bindingRows())) {
        return false;
    }
    chosenFrame = engine::Sprite::createWithSpriteFrameName(CHOSEN_FRAME);
    chosenFrame->setAnchorPoint(CHOSEN_FRAME_ANCHOR);
    createCharacterButton();
    initNumLabel();
    initSkillProperty();
    showMentorProperty(previewAt(0));
    removeSkillIconChildren();
    if (selectedAvatarButton) {
        // The frame is a child of the avatar, so it follows the button and is moved by changing
        // its parent.
        selectedAvatarButton->addChild(chosenFrame.get());
    }
    // The first position offers no unlock here, the same rule that setActionButtons applies when
    // an avatar is touched.
    setButtonLive(m_ptrCharacter_UnlockButton, false);
    const Mentor* first = previewAt(0);
    // A set display flag on a figure means the hero is locked; a missing figure also leaves the
    // upgrade button dead.
    setButtonLive(m_ptrCharacter_UpgradeButton, first && !first->display);
    return true;
}

// Pairs the members with their widget names and touch handlers for initLayout. The rows hold
// addresses of members of this page, so the table is good only while the page exists.
LayerInterface::WidgetBindingTable MentorLayer::bindingRows() {
    const TouchCallback none = m_emptyTouchCallback;
    const TouchCallback panelTap = touchHandler(&MentorLayer::skillPropertyBGCallback);
    WidgetBindingTable rows = {
        {&m_ptrCharacter_Panel, "Character_Panel", none},
        {&m_ptrCharacter_Name, "Character_Name", none},
    };
    // Index 0 is widget number 1; the ending follows the number, as in
    // Character_SkillProperty1BackGround.
    const auto numbered = [&rows](auto& members, const std::string& stem, const std::string& ending,
                                  const TouchCallback& handler) {
        for (size_t k = 0; k < members.size(); ++k) {
            rows.emplace_back(&members[k], stem + std::to_string(k + 1) + ending, handler);
        }
    };
    numbered(m_ptrSkillPropertyBackGrounds, "Character_SkillProperty", "BackGround", panelTap);
    rows.emplace_back(&m_ptrCharacter_MentorLvAdded, "Character_MentorLvAdded", none);
    rows.emplace_back(&m_ptrCharacter_MentorPlus, "Character_MentorPlus", none);
    rows.emplace_back(&m_ptrCharacter_LvNumLabel, "Character_LvNumLabel", none);
    rows.emplace_back(&m_ptrCharacter_GroundImage, "Character_GroundImage", none);
    rows.emplace_back(&m_ptrCharacter_ClickButton, "Character_ClickButton",
                      touchHandler(&MentorLayer::clickCharacterButtonCallback));
    numbered(m_ptrCharacter_Skills, "Character_Skill", "", touchHandler(&MentorLayer::skillIconCallback));
    numbered(m_ptrSkillNames, "Character_SkillName", "", none);
    numbered(m_ptrSkillImages, "Character_SkillImage", "", none);
    numbered(m_ptrSkillDeses, "Character_SkillDes", "", none);
    numbered(m_ptrSkillTypeImages, "Character_SkillTypeImage", "", none);
    numbered(m_ptrSkillCurrentLvLabels, "Character_SkillCurrentLvLabel", "", none);
    numbered(m_ptrSkillNextLvLabels, "Character_SkillNextLvLabel", "", none);
    // The first digit is the skill panel and the second the label within it: one label on panel 1,
    // two on panel 2, three on panel 3. Index 3 is therefore Character_SkillCurrentEffectLabel3_1.
    // The arrays that use these endings must not be longer than six.
    const char* const numberEndings[] = {"1", "2_1", "2_2", "3_1", "3_2", "3_3"};
    for (size_t k = 0; k < m_ptrSkillCurrentEffectLabels.size(); ++k) {
        rows.emplace_back(&m_ptrSkillCurrentEffectLabels[k],
                          std::string("Character_SkillCurrentEffectLabel") + numberEndings[k], none);
        rows.emplace_back(&m_ptrSkillNextEffectLabels[k], std::string("Character_SkillNextEffectLabel") + numberEndings[k],
                          none);
    }
    // The hit images take the same endings from the start of the list, as many as there are
    // images.
    for (size_t k = 0; k < m_ptrHitImages.size(); ++k) {
        rows.emplace_back(&m_ptrHitImages[k], std::string("Character_HitImage") + numberEndings[k], none);
    }
    // The percent signs are spread differently from the numbers: two, four and two over the three
    // panels, so they need endings of their own.
    const char* const percentEndings[] = {"1_1", "1_2", "2_1", "2_2", "2_3", "2_4", "3_1", "3_2"};
    for (size_t k = 0; k < m_ptrSkillPers.size(); ++k) {
        rows.emplace_back(&m_ptrSkillPers[k], std::string("Character_SkillPer") + percentEndings[k], none);
    }
    numbered(m_ptrMentorStars, "Character_MentorStar", "", none);
    const WidgetBindingTable tail = {
        {&m_ptrCharacter_CurrentExpLabel, "Character_CurrentExpLabel", none},
        {&m_ptrCharacter_NextExpLabel, "Character_NextExpLabel", none},
        {&m_ptrCharacter_ExpSlashImage, "Character_ExpSlashImage", none},
        {&m_ptrCharacter_AttackLabel, "Character_AttackLabel", none},
        {&m_ptrCharacter_DefenseLabel, "Character_DefenceLabel", none},
        {&m_ptrCharacter_HpLabel, "Character_HpLabel", none},
        {&m_ptrCharacter_AgilityLabel, "Character_AgilityLabel", none},
        {&m_ptrCharacter_CritRateLabel, "Character_CritRateLabel", none},
        {&m_ptrCharacter_CritHitLabel, "Character_CritHitLabel", none},
        {&m_ptrCharacter_AgilityPercent, "Character_AgilityPercent", none},
        {&m_ptrCharacter_CritRatePercent, "Character_CritRatePercent", none},
        {&m_ptrCharacter_CritHitPercent, "Character_CritHitPercent", none},
        {&m_ptrCharacter_ExperienceBar, "Character_ExperienceBar", none},
        {&m_ptrCharacter_DefenseLabel, "Character_DefenseLabel", none},
        {&m_ptrCharacter_UpgradeButton, "Character_UpgradeButton", touchHandler(&MentorLayer::upgradeCallback)},
        {&m_ptrCharacter_UnlockButton, "Character_UnlockButton", touchHandler(&MentorLayer::unlockCallback)},
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Creates the avatars in position order and ties them to the menu's figures. It appends to
// avatarButtons, so it is to run once per page; a second run would shift the indexes that figureOf
// relies on.
void MentorLayer::createCharacterButton() {
    const TouchCallback tap = touchHandler(&MentorLayer::characterButtonCallback);
    for (int position = 0; position < AVATAR_COUNT; ++position) {
        const std::string& avatar = Mentor::s_vMentorAvatar4MainMenu[static_cast<size_t>(position)];
        engine::ui::Button* button = engine::ui::Button::create(avatar, avatar, "", PLIST);
        // The index in avatarButtons is the position and also the index in avatarFigures; figureOf
        // finds the hero by this match.
        avatarButtons.push_back(button);
        const int column = position % GRID_COLUMNS;
        const int row = position / GRID_COLUMNS;
        // Position 4 is column 1, row 1, which gives x 93 + 130 = 223 and y 441 - 130 = 311.
        button->setPosition({GRID_LEFT + GRID_STEP * static_cast<float>(column),
                             GRID_TOP - GRID_STEP * static_cast<float>(row)});
        if (m_ptrCharacter_Panel) {
            m_ptrCharacter_Panel->addChild(button);
        }
        button->addTouchEventListener(tap);
        Mentor* preview = previewAt(position);
        button->setUserData(preview);
        avatarFigures[static_cast<size_t>(position)] = preview;
        // A locked hero looks the same as a missing one, but its button below still takes touches,
        // so it can be selected and unlocked.
        if (!preview || preview->display) {
            Util::createGreyEffectOnWidget(button, AVATAR_LOCK_PICTURE);
        }
        // a position without a figure is left grey and takes no touch
        button->setTouchEnabled(preview && position < FIRST_UNTOUCHABLE_AVATAR);
    }
    if (m_ptrCharacter_UpgradeButton) {
        // Starting values only: initWidgets sets both action buttons again at its end, according
        // to the first hero.
        m_ptrCharacter_UpgradeButton->setTouchEnabled(true);
    }
    if (m_ptrCharacter_UnlockButton) {
        m_ptrCharacter_UnlockButton->setTouchEnabled(false);
    }
    selectedAvatarButton = avatarButtons.front();
}

// Sets letter spacing, placeholder texts and spacing around the percent and slash signs once;
// later updates change the digits alone. The label lists may hold null entries, which the loops
// skip.
void MentorLayer::initNumLabel() {
    std::vector<std::pair<engine::ui::TextAtlas*, float>> offsets = {
        {m_ptrCharacter_LvNumLabel, -9.f},     {m_ptrCharacter_MentorLvAdded, -9.f},
        {m_ptrCharacter_AttackLabel, -6.f},    {m_ptrCharacter_DefenseLabel, -6.f},
        {m_ptrCharacter_HpLabel, -6.f},        {m_ptrCharacter_AgilityLabel, -6.f},
        {m_ptrCharacter_CritRateLabel, -6.f},  {m_ptrCharacter_CritHitLabel, -6.f},
        {m_ptrCharacter_CurrentExpLabel, -6.f}, {m_ptrCharacter_NextExpLabel, -6.f},
    };
    std::vector<engine::ui::TextAtlas*> placeholders = {m_ptrCharacter_LvNumLabel, m_ptrCharacter_MentorLvAdded};
    for (size_t k = 0; k < SKILL_PANEL_COUNT; ++k) {
        for (engine::ui::TextAtlas* label : {m_ptrSkillCurrentLvLabels[k], m_ptrSkillNextLvLabels[k]}) {
            offsets.emplace_back(label, -9.f);
            placeholders.push_back(label);
        }
    }
    // Current and next labels are paired by index, so both arrays need the same length.
    for (size_t k = 0; k < m_ptrSkillCurrentEffectLabels.size(); ++k) {
        offsets.emplace_back(m_ptrSkillCurrentEffectLabels[k], -8.f);
        offsets.emplace_back(m_ptrSkillNextEffectLabels[k], -8.f);
    }
    for (const auto& [label, offset] : offsets) {
        if (label) {
            label->setCharacterOffset(offset);
        }
    }
    for (engine::ui::TextAtlas* label : placeholders) {
        if (label) {
            label->setString("00");
        }
    }
    for (engine::Node* bonus : std::initializer_list<engine::Node*>{m_ptrCharacter_MentorLvAdded,
                                                                    m_ptrCharacter_MentorPlus}) {
        if (bonus) {
            bonus->setColor(engine::Color3B::GREEN);
        }
    }
    constexpr int GAP = -3;
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_AgilityLabel, m_ptrCharacter_AgilityPercent, false, GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CritHitLabel, m_ptrCharacter_CritHitPercent, false, GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CritRateLabel, m_ptrCharacter_CritRatePercent, false,
                                           GAP);
    // The slash is the reference for both experience numbers: the two calls differ in their side
    // flag, which puts the current value and the needed value on opposite sides of it.
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_CurrentExpLabel, m_ptrCharacter_ExpSlashImage, false,
                                           GAP);
    resetWidgetPositionAccording2LeftRight(m_ptrCharacter_NextExpLabel, m_ptrCharacter_ExpSlashImage, true, GAP);
}

// --- the hero shown

Mentor* MentorLayer::selectedMentor() const {
    return figureOf(selectedAvatarButton);
}

// Goes through the button's index rather than its user data. Null comes back for a null button,
// for one that is not an avatar, and for an avatar whose figure was missing when the grid was
// built.
Mentor* MentorLayer::figureOf(const engine::ui::Button* button) const {
    const auto found = std::find(avatarButtons.begin(), avatarButtons.end(), button);
    if (!button || found == avatarButtons.end()) {
        return nullptr;
    }
    return avatarFigures[static_cast<size_t>(found - avatarButtons.begin())].get();
}

// Shows everything about one hero. The checks come before the first change, so a missing figure, a
// kind outside the tables or a hero without a record leaves the page showing the previous one.
void MentorLayer::showMentorProperty(Mentor* mentor) {
    if (!mentor) {
        return;
    }
    const int kind = static_cast<int>(mentor->mentorType);
    const Mentor::BasicInfo* record = recordOf(mentor->mentorType);
    if (kind < 0 || kind >= KIND_COUNT || !record) {
        return;
    }
    const int32_t level = record->m_nLv;
    // Levels count from 1 and the tables from 0, so level 1 reads entry 0. The three closing zeros
    // are defence, critical hit and critical rate.
    showUnit(mentor, s_vMentorName[static_cast<size_t>(kind)],
             MentorData::at(MentorData::ATTACK[static_cast<size_t>(kind)], level - 1),
             MentorData::at(MentorData::HP[static_cast<size_t>(kind)], level - 1), shownAgility(), 0, 0, 0);

    for (size_t star = 0; star < m_ptrMentorStars.size(); ++star) {
        if (m_ptrMentorStars[star]) {
            // Star indexes start at 0, so a rating of 3 shows stars 0, 1 and 2 and hides the rest.
            m_ptrMentorStars[star]->setVisible(static_cast<int>(star) < Mentor::MENTOR_STAR[static_cast<size_t>(kind)]);
        }
    }

    shownFigure = mentor;
    skillIcons.assign(m_ptrCharacter_Skills.begin(), m_ptrCharacter_Skills.end());
    const std::vector<std::string>& icons = Mentor::s_vMentorSkillIcon[static_cast<size_t>(kind)];
    for (size_t k = 0; k < skillIcons.size(); ++k) {
        engine::ui::ImageView* icon = skillIcons[k];
        if (!icon) {
            continue;
        }
        // Takes off the grey left by the hero shown before; without this an unlocked hero would
        // inherit the lock of a locked one.
        icon->removeChildByName(Util::GREY_EFFECT_NAME);
        // Kinds have different numbers of skills. A slot beyond the hero's last skill gets the
        // empty picture, no figure and no touch, so a tap there cannot open a skill panel.
        const bool hasSkill = k < icons.size();
        icon->loadTexture(hasSkill ? icons[k] : EMPTY_SKILL_PICTURE, PLIST);
        icon->setUserData(hasSkill ? mentor : nullptr);
        icon->setTouchEnabled(hasSkill);
        if (hasSkill && record->m_bLock) {
            Util::createGreyEffectOnWidget(icon, SKILL_LOCK_PICTURE);
        }
    }

    Util::setNumber(m_ptrCharacter_LvNumLabel, level);
    // The bonus is shown for an unlocked hero with a bonus above zero; otherwise the number and
    // its plus sign are hidden together.
    const bool bonusShown = record->m_nBonusLv > 0 && !record->m_bLock;
    if (bonusShown) {
        Util::setNumber(m_ptrCharacter_MentorLvAdded, record->m_nBonusLv);
    }
    for (engine::Node* bonus : std::initializer_list<engine::Node*>{m_ptrCharacter_MentorLvAdded,
                                                                    m_ptrCharacter_MentorPlus}) {
        if (bonus) {
            bonus->setVisible(bonusShown);
        }
    }
    showExperience(kind, level, record->m_nExp);
}

// Puts a unit on the stage and writes its numbers. Mind the order of the arguments: HP comes
// before agility and defence, and critical hit before critical rate; all are plain integers, so a
// swap would compile.
void MentorLayer::showUnit(Mentor* unit, const std::string& namePicture, int attack, int hp, int agility,
                           int defence, int criticalHit, int criticalRate) {
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        // The previews are taken off whatever parent they have, so the hero shown before leaves
        // the stage.
        for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
            if (preview) {
                preview->removeFromParent();
            }
        }
    }
    engine::Node* stage = m_ptrCharacter_GroundImage ? m_ptrCharacter_GroundImage->getParent() : nullptr;
    if (stage && unit) {
        stage->removeChildByName(Mentor::MAINMENU_MIRROR_NAME);
        // Holds the unit across the move: without it, leaving a parent that had the last reference
        // would destroy the unit before it is added again.
        const engine::RefPtr<Mentor> keep(unit);
        unit->removeFromParent();
        stage->addChild(unit);
        unit->setVisible(true);
        // The ground picture and the unit share a parent, so the position can be copied as it is.
        unit->setPosition(m_ptrCharacter_GroundImage->getPosition());
    }
    if (m_ptrCharacter_Name) {
        m_ptrCharacter_Name->loadTexture(namePicture, PLIST);
    }
    Util::setNumber(m_ptrCharacter_AttackLabel, attack);
    Util::setNumber(m_ptrCharacter_HpLabel, hp);
    Util::setNumber(m_ptrCharacter_AgilityLabel, agility);
    Util::setNumber(m_ptrCharacter_DefenseLabel, defence);
    Util::setNumber(m_ptrCharacter_CritHitLabel, criticalHit);
    Util::setNumber(m_ptrCharacter_CritRateLabel, criticalRate);
}

int MentorLayer::shownAgility() {
    const float agilityBonus = Hero::s_ptrHero ? Hero::s_ptrHero->talentMentorAgility : 0.f;
    // the bonus in percent in single precision, then 100 added in double and cut
    return static_cast<int>(100.0 + static_cast<double>(agilityBonus * 100.f));
}

// Updates level and experience without restaging the figure; attack and HP keep their shown
// values.
void MentorLayer::refreshMentorLvExp(const Mentor::BasicInfo& record) {
    Util::setNumber(m_ptrCharacter_LvNumLabel, record.m_nLv);
    showExperience(static_cast<int>(record.m_eType), record.m_nLv, record.m_nExp);
}

// The table holds running totals, and the bar shows progress within the present level. If level 3
// starts at 300 and level 4 at 600, an experience of 450 gives 150 gained of 300 needed. At the
// highest level, or for a kind outside the table, both stay 0.
void MentorLayer::showExperience(int kind, int level, int experience) {
    int gained = 0;
    int needed = 0;
    if (level != MAX_LEVEL && kind >= 0 && kind < KIND_COUNT) {
        const std::vector<int32_t>& table = MentorData::EXP[static_cast<size_t>(kind)];
        // Entry level - 1 is where the present level starts, and entry level is where the next one
        // starts.
        const int32_t levelStart = MentorData::at(table, level - 1);
        gained = experience - levelStart;
        needed = MentorData::at(table, level) - levelStart;
    }
    Util::showLevelProgress(m_ptrCharacter_CurrentExpLabel, m_ptrCharacter_NextExpLabel, m_ptrCharacter_ExperienceBar,
                            gained, needed);
}

void MentorLayer::removeSkillIconChildren() {
    for (engine::ui::ImageView* icon : m_ptrCharacter_Skills) {
        if (icon) {
            icon->removeAllChildren();
        }
    }
}

// --- avatars and buttons

void MentorLayer::characterButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(SELECT_SOUND);
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    Mentor* mentor = figureOf(button);
    if (!mentor) {
        return;
    }
    selectedAvatarButton = button;
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get()) {
        for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
            if (preview) {
                // The menu's figures return to idle before the chosen one starts its attack, so
                // the hero selected before does not go on attacking.
                preview->setState(UnitInterface::UnitStateIdle, "", true);
            }
        }
    }
    // Must precede setActionButtons, which adds grey to a dead button but leaves a live one as it
    // finds it.
    Util::removeGreyEffect(m_ptrCharacter_UpgradeButton);
    Util::removeGreyEffect(m_ptrCharacter_UnlockButton);
    setActionButtons(mentor, mentor == previewAt(0));
    showMentorProperty(mentor);
    // Set after showMentorProperty has put the figure on the stage, and after the idle loop, which
    // would otherwise cancel the attack.
    mentor->setState(UnitInterface::UnitStateAttack, "", true);
    removeSkillIconChildren();
    if (chosenFrame) {
        // The frame can have one parent, so it leaves the old avatar first; the page's own
        // reference keeps it alive in between.
        chosenFrame->removeFromParent();
        button->addChild(chosenFrame.get());
        chosenFrame->setAnchorPoint(CHOSEN_FRAME_ANCHOR);
    }
    hideSkillPanels();

    const Player* player = Player::getInstance();
    const bool firstUnlocked = !player->m_vMentorInfos.empty() && !player->m_vMentorInfos.front().m_bLock;
    GuideLayer* lesson = GuideLayer::s_ptrGuideLayer.get();
    // The lesson moves on from panel 3 to 4 if the step is unfinished, the first hero is unlocked
    // and a lesson is open. The empty test guards the front() call.
    if (!GuideLayer::isStepFinished(MENTOR_TAB_STEP) && firstUnlocked && lesson) {
        lesson->hidePanel(3);
        lesson->showPanel(4);
    }
}

// For positions after the first, one of the two buttons is live at a time: unlock for a locked
// hero, upgrade for an unlocked one. The first position keeps unlock dead in both cases. The
// mentor must not be null.
void MentorLayer::setActionButtons(const Mentor* mentor, bool firstPosition) {
    const bool locked = mentor->display;
    if (firstPosition) {
        setButtonLive(m_ptrCharacter_UnlockButton, false);
        setButtonLive(m_ptrCharacter_UpgradeButton, !locked);
    } else {
        setButtonLive(m_ptrCharacter_UnlockButton, locked);
        setButtonLive(m_ptrCharacter_UpgradeButton, !locked);
    }
}

void MentorLayer::clickCharacterButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Mentor* mentor = selectedMentor();
    if (!mentor) {
        return;
    }
    // A figure in a state beyond attack is brought back to idle; otherwise drawOtherPlainState
    // picks from the present state. The result also indexes ARMATURE_STATE, so it must be a valid
    // state number.
    const int next = mentor->state > UnitInterface::UnitStateAttack ? static_cast<int>(UnitInterface::UnitStateIdle)
                                                                     : UnitInterface::drawOtherPlainState(mentor->state);
    mentor->setState(next, Mentor::ARMATURE_STATE[static_cast<size_t>(next)], true);
}

// Opens the level-up screen for the selected hero on the owning sheet. The lesson, if its step is
// unfinished, goes to its next panel first, because the visibility test further down decides
// whether to open the mask.
void MentorLayer::upgradeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(BUTTON_SOUND);
    GuideLayer* lesson = GuideLayer::s_ptrGuideLayer.get();
    if (!GuideLayer::isStepFinished(MENTOR_TAB_STEP) && lesson) {
        lesson->hidePanel(4);
        lesson->showPanel(LEVEL_UP_LESSON_PANEL);
    }
    const Mentor* mentor = selectedMentor();
    NewCharacterLayer* sheet = owner.get();
    MentorUpgradeLayer* levelUp = MentorUpgradeLayer::createMentorUpgradeLayer(mentor);
    if (!sheet || !levelUp) {
        return;
    }
    sheet->addChild(levelUp);
    if (lesson && lesson->isPanelVisible(LEVEL_UP_LESSON_PANEL)) {
        // Done after the level-up screen is on the sheet, since the mask is opened over a cell of
        // that screen.
        lesson->openMaskOver(LEVEL_UP_LESSON_PANEL, levelUp->m_ptrMentorUpgrade_DrugCellFrame);
    }
    if (engine::ui::ScrollView* list = levelUp->m_ptrMentorUpgrade_ScrollView; list && mentor) {
        const int kind = static_cast<int>(mentor->mentorType);
        if (kind <= LAST_KIND_SCROLLED_BY_PERCENT) {
            // The factors come to 25 per kind, so kind 2 scrolls to 50 percent and kind 4 to 100.
            list->jumpToPercentVertical(static_cast<float>(kind) * 200.f * 0.125f);
        } else {
            list->jumpToBottom();
        }
    }
}

// Opens the shop on the owning sheet and brings it to the selected hero by calling the shop's own
// touch handlers with ENDED, as if the player had tapped the tab and then the cell. The tab comes
// first so that the hero page is open when its cell is chosen.
void MentorLayer::unlockCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    const Mentor* mentor = selectedMentor();
    Util::playSound(BUTTON_SOUND);
    NewCharacterLayer* sheet = owner.get();
    ShopLayer* shop = ShopLayer::create();
    if (!mentor || !sheet || !shop) {
        return;
    }
    sheet->addChild(shop);
    shop->shopTabCallback(shop->m_ptrShop_MentorNoChosenButton, ENDED);
    // The shop's cells run against the kind numbers: kind 5 is cell 0 and kind 1 is cell 4. Kinds
    // above 5 give a negative index and no cell is tapped.
    const int cell = 5 - static_cast<int>(mentor->mentorType);
    if (cell >= 0 && cell < static_cast<int>(shop->m_vMentorCells.size())) {
        shop->shopMentorBGCallback(shop->m_vMentorCells[static_cast<size_t>(cell)], ENDED);
    }
    if (shop->m_ptrShop_MentorScrollView) {
        // Twenty percent per cell: cell 2 scrolls to 40.
        shop->m_ptrShop_MentorScrollView->jumpToPercentHorizontal(static_cast<float>(cell * 20));
    }
}

// Closes the panels without asking which is open; selecting another avatar calls this so that the
// former hero's skill text does not stay up.
void MentorLayer::hideSkillPanels() {
    for (engine::ui::Layout* panel : m_ptrSkillPropertyBackGrounds) {
        if (panel) {
            panel->setVisible(false);
        }
    }
}
