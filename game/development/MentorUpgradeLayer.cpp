/*
 * Turns a selected profile record, a drug type and the hero's level into a preview of the next
 * feeding, draws it, and commits it when the upgrade button is pressed. previewOf does the
 * arithmetic without touching widgets or the profile, so setMentorInfor can call it for display
 * and levelUpSelected can call it again for the write. The selection is shared as a raw pointer
 * into the player's record vector, so a press edits the profile directly and the vector must not
 * reallocate while the screen is open. Construction has a fixed order: select the record, bind the
 * widgets, put filler in the labels, then show real numbers. After a press the counts, the list
 * levels and the roster page are redrawn from the profile.
 */
#include "game/development/MentorUpgradeLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"

#include <algorithm>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* UPGRADE_SOUND = "Audio/MainMenu/hero_skill_upgrade";
constexpr const char* RETURN_SOUND = "Audio/MainMenu/back_button_click";
constexpr const char* SLOT_PICTURE = "Title_Slot.png";

constexpr Player::GuideStep MENTOR_TAB_STEP = 10;
// the roster's upgrade button shows panel 5 of that lesson; a drug cell moves it on
constexpr int LESSON_PANEL_SHOWN = 5;
constexpr int LESSON_PANEL_NEXT = 6;

// Stands in a label until a refresh writes a real number, so a cell without a record keeps showing
// it.
constexpr const char* FILLER_TEXT = "00";
constexpr float LEVEL_LABEL_OFFSET = -9.f;
constexpr float EXPERIENCE_LABEL_OFFSET = -6.f;
constexpr float COUNT_LABEL_OFFSET = -8.f;
constexpr int CELL_Z_ORDER = 1;
constexpr float ANIMATION_SCALE = 1.43f;
constexpr float ANIMATION_RAISE = 5.f;

// The widget helpers accept null because a layout that could not be read, or that lacks a widget,
// leaves the bound members null.
void setNumber(engine::ui::TextAtlas* label, int32_t value) {
    if (label) {
        label->setString(Util::TtoS(value));
    }
}

void setPercent(engine::ui::LoadingBar* bar, int32_t percent) {
    if (bar) {
        bar->setPercent(static_cast<float>(percent));
    }
}

void setFrame(engine::ui::ImageView* picture, const std::string& frame) {
    if (picture) {
        picture->loadTexture(frame, PLIST);
    }
}

// A zOrder of 0 means the order set by the layout is kept, not that 0 is applied.
void setLabel(engine::ui::TextAtlas* label, float offset, int zOrder = 0) {
    if (!label) {
        return;
    }
    label->setCharacterOffset(offset);
    label->setString(FILLER_TEXT);
    if (zOrder != 0) {
        label->setLocalZOrder(zOrder);
    }
}

// The integer percent of a level's span that `inLevel` fills.
int32_t percentOf(int32_t inLevel, int32_t span) {
    // Multiplying before dividing keeps the fraction: 500 of 2000 gives 50000 / 2000 = 25, while
    // 500 / 2000 first would give 0. The division truncates, so 999 of 1000 shows 99, and 100
    // appears only once the span is full. The product must fit in 32 bits. An empty span gives 0
    // instead of dividing by zero.
    return span > 0 ? 100 * inLevel / span : 0;
}

// The supply a press takes for the chosen drug: the drug for 1, the super drug for any other.
Supply::Type supplyOf(int32_t drugType) {
    // Every unknown value, including the 0 that m_nChosenDrug holds before init finishes, counts
    // as the super drug. The gain, the stock check and the removal all go through this mapping, so
    // they cannot disagree about which drug is meant.
    return drugType == Supply::Drug ? Supply::Drug : Supply::SuperDrug;
}

// The table row of `record`'s kind (the nearest kind with a row for any other).
size_t rowOf(const Mentor::BasicInfo& record) {
    // The clamp keeps table lookups in bounds: kind -1 reads row 0 and kind 9 reads row 7. cellOf
    // treats such kinds differently and returns no cell.
    return static_cast<size_t>(
        std::clamp(static_cast<int>(record.m_eType), 0, MentorUpgradeLayer::KIND_COUNT - 1));
}

} // namespace

MentorUpgradeLayer* MentorUpgradeLayer::s_ptrMentorUpgradeLayer = nullptr;

// Indexed by kind, so the order has to match the avatar list and the MentorData tables that are
// read with the same index.
const std::array<std::string, MentorUpgradeLayer::KIND_COUNT> MentorUpgradeLayer::s_vMentorName = {
    "MentorUpgrade_BovrakChieftainName.png", "MentorUpgrade_OrvenkoName.png",
    "MentorUpgrade_TheldrinName.png",        "MentorUpgrade_VessaranName.png",
    "MentorUpgrade_SelvyneName.png",         "MentorUpgrade_ElsmereName.png",
    "MentorUpgrade_LuminarName.png",         "MentorUpgrade_AldrenName.png",
};

// --- the preview

int32_t MentorUpgradeLayer::gainOf(int32_t drugType) {
    return supplyOf(drugType) == Supply::Drug ? DRUG_EXPERIENCE : SUPER_DRUG_EXPERIENCE;
}

int32_t MentorUpgradeLayer::heroLevel() {
    return Hero::s_ptrHero ? Hero::s_ptrHero->level : Player::getInstance()->m_nHeroLv;
}

MentorUpgradeLayer::Preview MentorUpgradeLayer::previewOf(const Mentor::BasicInfo& record, int32_t gain,
                                                          int32_t heroLevel) {
    // Entries are cumulative: level n runs from E[n - 1] up to, but not including, E[n]. Level 40
    // therefore starts at E[39], the highest entry this method reads.
    const std::vector<int32_t>& E = MentorData::EXP[rowOf(record)];
    const auto threshold = [&E](int32_t index) { return E[static_cast<size_t>(index)]; };
    // Clamping keeps both threshold indexes valid for a damaged record: level 0 is handled as 1
    // and level 55 as 40.
    const int32_t level = std::clamp(record.m_nLv, 1, MAX_LEVEL);
    const int32_t h = std::clamp(heroLevel, 1, MAX_LEVEL);
    const int32_t x = record.m_nExp;
    const int32_t top = threshold(MAX_LEVEL - 1);

    Preview shown;
    // Level 40 has no next threshold, so it returns before threshold(level) could ask for index
    // 40. Both sides show a full bar with the top value as experience and as span.
    if (level == MAX_LEVEL) {
        shown.currentLevel = shown.nextLevel = MAX_LEVEL;
        shown.currentExperience = shown.currentSpan = shown.nextExperience = shown.nextSpan = top;
        shown.currentPercent = shown.nextPercent = 100;
        shown.previewLevel = MAX_LEVEL;
        shown.previewExperience = top;
        shown.upgradable = false;
        return shown;
    }

    const int32_t levelStart = threshold(level - 1);
    const int32_t levelEnd = threshold(level);
    shown.currentLevel = level;
    // With thresholds 0, 1000, 3000, 6000, 10000, a level 2 record holding 1500 shows 500 of 2000,
    // or 25 percent.
    shown.currentExperience = x - levelStart;
    shown.currentSpan = levelEnd - levelStart;
    shown.currentPercent = percentOf(shown.currentExperience, shown.currentSpan);
    // At the hero's level with its threshold reached, or past it (an older or edited save), a press would
    // only lower the record or spend for nothing.
    shown.upgradable = !record.m_bLock && (level < h || (level == h && x < levelEnd));

    const int32_t fed = x + gain;
    // The plain sum is the value to write unless a branch below cuts it to the top threshold or to
    // the hero's limit.
    shown.previewExperience = fed;
    // The drug does not finish the level, so the level and its span stay and only the experience
    // moves.
    if (fed < levelEnd) {
        shown.previewLevel = shown.nextLevel = level;
        shown.nextExperience = fed - levelStart;
        shown.nextSpan = shown.currentSpan;
        shown.nextPercent = percentOf(shown.nextExperience, shown.nextSpan);
    } else if (fed >= top) {
        // Experience beyond the top threshold is dropped. The hero's level is not consulted in
        // this branch, so the preview can show 40 for a lower hero; levelUpSelected applies that
        // limit before writing.
        shown.previewLevel = shown.nextLevel = MAX_LEVEL;
        shown.previewExperience = shown.nextExperience = shown.nextSpan = top;
        shown.nextPercent = 100;
    } else {
        // Level + 1 is already certain, because fed has passed levelEnd. The loop needs no bound
        // of its own: fed is below E[39] here, so it stops at 39 at the latest. With thresholds 0,
        // 1000, 3000, 6000, 10000, a level 2 record at 1500 fed 5000 has 6500, passes 6000 and
        // stops at level 4.
        int32_t reached = level + 1;
        while (fed >= threshold(reached)) {
            ++reached;
        }
        if (reached <= h) {
            shown.previewLevel = shown.nextLevel = reached;
            // Continuing those numbers, level 4 shows 6500 - 6000 = 500 of a span of 4000, which
            // is 12 percent.
            shown.nextExperience = fed - threshold(reached - 1);
            shown.nextSpan = threshold(reached) - threshold(reached - 1);
            shown.nextPercent = percentOf(shown.nextExperience, shown.nextSpan);
        } else {
            // The hero's level stops the climb, and the experience is cut to the end of that
            // level. With the same numbers and a level 3 hero, the result is level 3 with 6000
            // experience, shown as 3000 of 3000. The record then stands at its limit, so the next
            // preview turns the button off.
            shown.previewLevel = shown.nextLevel = h;
            shown.previewExperience = threshold(h);
            shown.nextExperience = shown.nextSpan = threshold(h) - threshold(h - 1);
            shown.nextPercent = 100;
        }
    }
    return shown;
}

// --- lifecycle

MentorUpgradeLayer* MentorUpgradeLayer::createMentorUpgradeLayer(const Mentor* mentor) {
    auto* layer = new MentorUpgradeLayer();
    const bool hasCell = mentor && mentor->mentorType >= 0 && mentor->mentorType < KIND_COUNT;
    if (hasCell) {
        std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
        const auto record =
            std::find_if(records.begin(), records.end(), [mentor](const Mentor::BasicInfo& own) {
                return own.m_eType == mentor->mentorType;
            });
        // Points at the vector element itself rather than a copy, so that upgrades land in the
        // profile.
        layer->m_ptrSelectedRecord = record == records.end() ? nullptr : &*record;
    }
    // Runs after the record is chosen because initWidgets shows the selected record straight away.
    layer->init();
    return engine::autoreleased(layer);
}

MentorUpgradeLayer::~MentorUpgradeLayer() {
    // Covers a screen destroyed without ever leaving the scene, for example one created but never
    // added. The comparison keeps an old screen from clearing the pointer of a newer one that has
    // since been published.
    if (s_ptrMentorUpgradeLayer == this) {
        s_ptrMentorUpgradeLayer = nullptr;
    }
}

void MentorUpgradeLayer::onExit() {
    chosenFrame.reset();
    LayerInterface::onExit();
}

void MentorUpgradeLayer::onExitTransitionDidStart() {
    dialogBox.reset();
    if (s_ptrMentorUpgradeLayer == this) {
        s_ptrMentorUpgradeLayer = nullptr;
    }
    LayerInterface::onExitTransitionDidStart();
}

bool MentorUpgradeLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrMentorUpgradeLayer = this;
    // Made here but not attached; showTip adds it to the screen when a tip is first needed.
    dialogBox = DialogBoxLayer::createDialogBoxLayer(this);
    initWidgets();
    return true;
}

// Pairs the address of each widget member with its name in the layout and its touch handler. Rows
// carrying the empty callback are for widgets that are only drawn or looked up.
LayerInterface::WidgetBindingTable MentorUpgradeLayer::bindingRows() {
    const TouchCallback none = m_emptyTouchCallback;
    WidgetBindingTable rows = {
        {&m_ptrShade, "MentorUpgrade_BGPanel", none},
        {&m_ptrMentorUpgrade_Panel, "MentorUpgrade_Panel", none},
        {&m_ptrMentorUpgrade_ScrollView, "MentorUpgrade_ScrollView", none},
        {&m_ptrMentorUpgrade_DrugTick, "MentorUpgrade_DrugTick", none},
        {&m_ptrMentorUpgrade_DrugCircle, "MentorUpgrade_DrugCircle", none},
        {&m_ptrMentorUpgrade_SuperDrugTick, "MentorUpgrade_SuperDrugTick", none},
        {&m_ptrMentorUpgrade_SuperDrugCircle, "MentorUpgrade_SuperDrugCircle", none},
        {&m_ptrMentorUpgrade_DrugCellFrame, "MentorUpgrade_DrugCellFrame",
         touchHandler(&MentorUpgradeLayer::drugCellCallback)},
        {&m_ptrMentorUpgrade_SuperDrugCellFrame, "MentorUpgrade_SuperDrugCellFrame",
         touchHandler(&MentorUpgradeLayer::superdrugCellCallback)},
        {&m_ptrMentorUpgrade_MentorImage, "MentorUpgrade_MentorImage", none},
        {&m_ptrMentorUpgrade_MentorNameImage, "MentorUpgrade_MentorNameImage", none},
        {&m_ptrMentorUpgrade_CurrentLvLabel, "MentorUpgrade_CurrentLvLabel", none},
        {&m_ptrMentorUpgrade_NextLvLabel, "MentorUpgrade_NextLvLabel", none},
        {&m_ptrMentorUpgrade_CurrentLvLabel1, "MentorUpgrade_CurrentLvLabel1", none},
        {&m_ptrMentorUpgrade_CurrentExpLabel, "MentorUpgrade_CurrentExpLabel", none},
        {&m_ptrMentorUpgrade_CurrentExpLabel1, "MentorUpgrade_CurrentExpLabel1", none},
        {&m_ptrMentorUpgrade_NextExpLabel, "MentorUpgrade_NextExpLabel", none},
        {&m_ptrMentorUpgrade_NextExpLabel1, "MentorUpgrade_NextExpLabel1", none},
        {&m_ptrMentorUpgrade_BigExpNum, "MentorUpgrade_BigExpNum", none},
        {&m_ptrMentorUpgrade_SmallExpNum, "MentorUpgrade_SmallExpNum", none},
        {&m_ptrMentorUpgrade_CurrentExpBar, "MentorUpgrade_CurrentExpBar", none},
        {&m_ptrMentorUpgrade_NextExpBar, "MentorUpgrade_NextExpBar", none},
    };
    // Layout names count from 1 and the arrays from 0, so element 0 of m_ptrMentorBGs is bound to
    // MentorUpgrade_MentorBG1 and element 7 to MentorUpgrade_MentorBG8.
    const auto numbered = [&rows](auto& members, const char* stem, const TouchCallback& handler) {
        for (size_t k = 0; k < members.size(); ++k) {
            rows.emplace_back(&members[k], stem + std::to_string(k + 1), handler);
        }
    };
    numbered(m_ptrMentorBGs, "MentorUpgrade_MentorBG", touchHandler(&MentorUpgradeLayer::mentorCallback));
    numbered(m_ptrMentorImages, "MentorUpgrade_MentorImage", none);
    numbered(m_ptrMentorNames, "MentorUpgrade_MentorName", none);
    numbered(m_ptrMentorLvLabels, "MentorUpgrade_MentorLvLabel", none);
    rows.emplace_back(&m_ptrMentorUpgrade_Button, "MentorUpgrade_Button",
                      touchHandler(&MentorUpgradeLayer::upgradeCallback));
    rows.emplace_back(&m_ptrMentorUpgrade_ReturnButton, "MentorUpgrade_ReturnButton",
                      touchHandler(&MentorUpgradeLayer::returnCallback));
    return rows;
}

void MentorUpgradeLayer::initWidgets() {
    // A layout that cannot be read has been logged by the reader; the screen stays empty.
    initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows());
    // Has to come before the selected record is shown, since it writes filler into the same detail
    // labels and would wipe the real numbers.
    initLayer();
    chosenFrame = Util::createFrameSprite(CHOSEN_FRAME);
    if (chosenFrame) {
        chosenFrame->setAnchorPoint({0.f, 0.f});
    }
    // m_nChosenDrug is still 0 at this point, which gainOf reads as the super drug, so this first
    // preview already matches the choice made at the end of this method.
    if (m_ptrSelectedRecord) {
        setMentorInfor(cellOf(*m_ptrSelectedRecord), *m_ptrSelectedRecord);
    }
    // The super drug is the starting choice, so the other drug's tick must not show.
    if (m_ptrMentorUpgrade_DrugTick) {
        m_ptrMentorUpgrade_DrugTick->setVisible(false);
    }
    for (engine::ui::Widget* cell :
         {m_ptrMentorUpgrade_DrugCellFrame, m_ptrMentorUpgrade_SuperDrugCellFrame}) {
        if (cell) {
            cell->setTouchEnabled(true);
        }
    }
    m_nChosenDrug = Supply::SuperDrug;
}

void MentorUpgradeLayer::initLayer() {
    std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    for (size_t k = 0; k < KIND_COUNT; ++k) {
        setFrame(m_ptrMentorImages[k], Mentor::s_vMentorAvatar4MainMenu[k]);
        setFrame(m_ptrMentorNames[k], s_vMentorName[k]);
        for (engine::Node* picture : {static_cast<engine::Node*>(m_ptrMentorImages[k]),
                                      static_cast<engine::Node*>(m_ptrMentorNames[k])}) {
            if (picture) {
                picture->setLocalZOrder(CELL_Z_ORDER);
            }
        }
        setLabel(m_ptrMentorLvLabels[k], LEVEL_LABEL_OFFSET, CELL_Z_ORDER);
        if (engine::ui::ImageView* cell = m_ptrMentorBGs[k]) {
            cell->setTouchEnabled(true);
            // Cells are tied to records by position, while cellOf finds a cell by kind, so the
            // list is expected to be in kind order. A cell beyond the end of the list gets null,
            // which mentorCallback takes as nothing to select.
            cell->setUserData(k < records.size() ? &records[k] : nullptr);
        }
    }
    // Follows the loop because setLabel would otherwise overwrite the levels with filler; the drug
    // counts below are written after their labels for the same reason.
    refreshMentorLevel();

    for (engine::ui::TextAtlas* label :
         {m_ptrMentorUpgrade_CurrentLvLabel, m_ptrMentorUpgrade_CurrentLvLabel1,
          m_ptrMentorUpgrade_NextLvLabel}) {
        setLabel(label, LEVEL_LABEL_OFFSET);
    }
    for (engine::ui::TextAtlas* label :
         {m_ptrMentorUpgrade_CurrentExpLabel, m_ptrMentorUpgrade_CurrentExpLabel1,
          m_ptrMentorUpgrade_NextExpLabel, m_ptrMentorUpgrade_NextExpLabel1}) {
        setLabel(label, EXPERIENCE_LABEL_OFFSET);
    }
    for (engine::ui::TextAtlas* label : {m_ptrMentorUpgrade_BigExpNum, m_ptrMentorUpgrade_SmallExpNum}) {
        setLabel(label, COUNT_LABEL_OFFSET);
    }
    refreshDrugNum();
    // Without a header bar only the horizontal centring takes effect.
    layerOffsetAdjustment(m_ptrMentorUpgrade_Panel, "", SLOT_PICTURE);
}

// --- showing a record

engine::ui::Widget* MentorUpgradeLayer::cellOf(const Mentor::BasicInfo& record) const {
    const int kind = static_cast<int>(record.m_eType);
    // A kind outside 0..7 gives null, so the chosen frame stays where it is.
    return kind >= 0 && kind < KIND_COUNT ? m_ptrMentorBGs[static_cast<size_t>(kind)] : nullptr;
}

engine::ui::Widget* MentorUpgradeLayer::shownCell() const {
    if (selectedCell) {
        return selectedCell;
    }
    return m_ptrSelectedRecord ? cellOf(*m_ptrSelectedRecord) : nullptr;
}

void MentorUpgradeLayer::setMentorInfor(engine::ui::Widget* cell, Mentor::BasicInfo record) {
    // Enabling first strips any grey cover left by an earlier record, so the disable at the end
    // adds just one instead of stacking another on each call.
    setUpgradeLive(true);
    if (chosenFrame && cell) {
        // The frame has to leave its old cell before it can join the new one; the reference held
        // in chosenFrame keeps it alive in between.
        chosenFrame->removeFromParent();
        cell->addChild(chosenFrame.get());
    }
    const size_t kind = rowOf(record);
    setFrame(m_ptrMentorUpgrade_MentorImage, Mentor::s_vMentorAvatar4MainMenu[kind]);
    setFrame(m_ptrMentorUpgrade_MentorNameImage, s_vMentorName[kind]);

    const Preview preview = previewOf(record, gainOf(m_nChosenDrug), heroLevel());
    // Keeps the values beside the drawn preview; levelUpSelected works them out afresh rather than
    // relying on these.
    previewLevel = preview.previewLevel;
    previewExperience = preview.previewExperience;
    showPreview(preview);
    if (!preview.upgradable) {
        setUpgradeLive(false);
    }
}

void MentorUpgradeLayer::showPreview(const Preview& preview) {
    setNumber(m_ptrMentorUpgrade_CurrentLvLabel, preview.currentLevel);
    setNumber(m_ptrMentorUpgrade_CurrentLvLabel1, preview.currentLevel);
    setNumber(m_ptrMentorUpgrade_CurrentExpLabel, preview.currentExperience);
    setNumber(m_ptrMentorUpgrade_CurrentExpLabel1, preview.currentSpan);
    setPercent(m_ptrMentorUpgrade_CurrentExpBar, preview.currentPercent);
    setNumber(m_ptrMentorUpgrade_NextLvLabel, preview.nextLevel);
    setNumber(m_ptrMentorUpgrade_NextExpLabel, preview.nextExperience);
    setNumber(m_ptrMentorUpgrade_NextExpLabel1, preview.nextSpan);
    setPercent(m_ptrMentorUpgrade_NextExpBar, preview.nextPercent);
}

// A disabled button takes no touch and wears one grey cover; enabling takes every cover off.
void MentorUpgradeLayer::setUpgradeLive(bool live) {
    engine::ui::Button* button = m_ptrMentorUpgrade_Button;
    if (!button) {
        return;
    }
    button->setTouchEnabled(live);
    if (live) {
        while (button->getChildByName(Util::GREY_EFFECT_NAME)) {
            button->removeChildByName(Util::GREY_EFFECT_NAME);
        }
    } else {
        Util::createGreyEffectOnWidget(button, "");
    }
}

void MentorUpgradeLayer::selectDrugType(int32_t drugType) {
    if (drugType != Supply::Drug && drugType != Supply::SuperDrug) {
        return;
    }
    if (m_ptrMentorUpgrade_DrugTick) {
        m_ptrMentorUpgrade_DrugTick->setVisible(drugType == Supply::Drug);
    }
    if (m_ptrMentorUpgrade_SuperDrugTick) {
        m_ptrMentorUpgrade_SuperDrugTick->setVisible(drugType == Supply::SuperDrug);
    }
    // Stored before the redraw, because setMentorInfor reads the chosen drug to compute the gain.
    m_nChosenDrug = drugType;
    if (m_ptrSelectedRecord) {
        setMentorInfor(shownCell(), *m_ptrSelectedRecord);
    }
}

void MentorUpgradeLayer::refreshDrugNum() {
    const std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    setNumber(m_ptrMentorUpgrade_BigExpNum, Supply::countOf(supplies, Supply::SuperDrug));
    setNumber(m_ptrMentorUpgrade_SmallExpNum, Supply::countOf(supplies, Supply::Drug));
}

void MentorUpgradeLayer::refreshMentorLevel() {
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    // Bounded by both sizes, so a short list leaves the remaining labels untouched and a longer
    // one does not run past the cells.
    for (size_t k = 0; k < KIND_COUNT && k < records.size(); ++k) {
        setNumber(m_ptrMentorLvLabels[k], records[k].m_nLv);
    }
}

// --- handlers

void MentorUpgradeLayer::mentorCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(SELECT_SOUND);
    auto* cell = dynamic_cast<engine::ui::Widget*>(sender);
    // The cast relies on initLayer having stored a Mentor::BasicInfo pointer in the cell; storing
    // another type there would break it.
    auto* record = static_cast<Mentor::BasicInfo*>(cell ? cell->getUserData() : nullptr);
    if (!record) {
        return;
    }
    // Cell and record change together, so a later drug choice redraws the frame on the tapped
    // cell. A cell without a record returns above and leaves the earlier selection in place.
    selectedCell = cell;
    m_ptrSelectedRecord = record;
    setMentorInfor(cell, *record);
}

void MentorUpgradeLayer::drugCellCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(SELECT_SOUND);
    GuideLayer* lesson = GuideLayer::s_ptrGuideLayer.get();
    // The tutorial moves on only while the hero sheet exists, its step is unfinished and a guide
    // is open; otherwise the tap just picks the drug.
    if (NewCharacterLayer::s_ptrNewCharacterLayer && !GuideLayer::isStepFinished(MENTOR_TAB_STEP) && lesson) {
        lesson->hidePanel(LESSON_PANEL_SHOWN);
        lesson->showPanel(LESSON_PANEL_NEXT);
    }
    selectDrugType(Supply::Drug);
}

void MentorUpgradeLayer::superdrugCellCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(SELECT_SOUND);
    selectDrugType(Supply::SuperDrug);
}

void MentorUpgradeLayer::upgradeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    const Supply::Type drug = supplyOf(m_nChosenDrug);
    // Stock is checked before the record, so an empty supply shows the tip even when nothing is
    // selected or the record could not be upgraded.
    if (Supply::countOf(Player::getInstance()->m_vSupplies, drug) == 0) {
        if (DialogBoxLayer* host = dialogBox.get()) {
            showTip(drug == Supply::Drug ? host->m_ptrDrugNonePanel : host->m_ptrSuperDrugNonePanel);
        }
    } else if (m_ptrSelectedRecord) {
        levelUpSelected();
    }
    // These run after a refused press too, where they rewrite the current values.
    refreshDrugNum();
    refreshMentorLevel();
    refreshRosterPage();
}

void MentorUpgradeLayer::levelUpSelected() {
    Mentor::BasicInfo& record = *m_ptrSelectedRecord;
    // The preview of the drug actually taken: a preset or a record changed since it was shown cannot make
    // the press write another drug's experience.
    const Preview preview = previewOf(record, gainOf(m_nChosenDrug), heroLevel());
    // What the button refuses a press does not do either: a record that is locked, at 40, or at or past
    // the hero-level cap is never written down and costs no drug.
    if (!preview.upgradable) {
        return;
    }
    const int32_t h = std::clamp(heroLevel(), 1, MAX_LEVEL);
    // True only when the drug reaches the top threshold while the hero is below 40, since
    // previewOf limits its other results itself. For a level 38 hero a preview of 40 becomes level
    // 38 with experience E[38], the end of that level.
    const bool capped = preview.previewLevel > h;
    previewLevel = capped ? h : preview.previewLevel;
    previewExperience =
        capped ? MentorData::at(MentorData::EXP[rowOf(record)], h) : preview.previewExperience;

    Util::playSound(UPGRADE_SOUND);
    // Both values must be written before setMentorInfor runs, as it replaces previewLevel and
    // previewExperience with the preview of the following press.
    record.m_nLv = previewLevel;
    record.m_nExp = previewExperience;
    if (capped) {
        if (DialogBoxLayer* host = dialogBox.get()) {
            showTip(host->m_ptrMentorUpGradePanel);
        }
    }
    // Redraws from the updated record, which also turns the button off once the record reaches its
    // limit.
    setMentorInfor(cellOf(record), record);

    const Supply::Type drug = supplyOf(m_nChosenDrug);
    std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    // Only the first matching entry is erased, so one press costs one drug however many are held.
    const auto taken = std::find_if(supplies.begin(), supplies.end(),
                                    [drug](const Supply& supply) { return supply.m_eType == drug; });
    if (taken != supplies.end()) {
        supplies.erase(taken);
    }
    playUpgradeAnimation();
    // Counted before the save, so the count is stored with the level that earned it.
    if (Achievement* achievement = Achievement::ofProfile(Achievement::ELSMERE_MAX_SLOT)) {
        achievement->elsmereToMaxLvAchievement(record);
    }
    // Saving last stores the new level and the reduced supply list together.
    Player::getInstance()->save2Flash();
}

void MentorUpgradeLayer::playUpgradeAnimation() {
    engine::ui::ImageView* picture = m_ptrMentorUpgrade_MentorImage;
    engine::Sprite* effect = picture ? engine::Sprite::create() : nullptr;
    if (!effect) {
        return;
    }
    const engine::Size size = picture->getContentSize();
    // Centred on the picture and raised by 5: a picture of 100 by 80 puts the effect at (50, 45).
    effect->setPosition({size.width * 0.5f, size.height * 0.5f + ANIMATION_RAISE});
    effect->setScale(ANIMATION_SCALE);
    picture->addChild(effect);
    // The effect removes itself when the animation ends, so repeated presses do not pile up
    // finished sprites on the picture.
    effect->runAction(engine::Sequence::create(
        Util::CreateAnimationAction(UPGRADE_ANIMATION_FRAMES, UPGRADE_ANIMATION_PREFIX,
                                    UPGRADE_ANIMATION_FRAME_SECONDS, false),
        engine::RemoveSelf::create(), nullptr));
}

void MentorUpgradeLayer::showTip(engine::ui::Widget* panel) {
    DialogBoxLayer* host = dialogBox.get();
    if (!host || !panel) {
        return;
    }
    // Attached only if it is not already a child, so a second tip reuses the host where it is.
    // dialogBox holds a reference, so detaching it from another parent does not destroy it.
    if (host->getParent() != this) {
        host->removeFromParent();
        addChild(host, DIALOG_Z_ORDER);
    }
    panel->setVisible(true);
}

// The page shows one hero: another hero's numbers would stand under its figure, so only the page
// showing the levelled record's kind is refreshed.
void MentorUpgradeLayer::refreshRosterPage() const {
    // Each step may be null: this screen can be open without the hero sheet, or with a page that
    // has no hero selected.
    NewCharacterLayer* sheet = NewCharacterLayer::s_ptrNewCharacterLayer;
    MentorLayer* page = sheet ? sheet->mentorPage.get() : nullptr;
    const Mentor* shown = page ? page->selectedMentor() : nullptr;
    if (!m_ptrSelectedRecord || !shown || shown->mentorType != m_ptrSelectedRecord->m_eType) {
        return;
    }
    const Mentor::BasicInfo& record = *m_ptrSelectedRecord;
    page->refreshMentorLvExp(record);
    const size_t kind = rowOf(record);
    // Stat rows begin with level 1 at index 0, so a record at level 12 reads index 11.
    setNumber(page->m_ptrCharacter_AttackLabel, MentorData::at(MentorData::ATTACK[kind], record.m_nLv - 1));
    setNumber(page->m_ptrCharacter_HpLabel, MentorData::at(MentorData::HP[kind], record.m_nLv - 1));
    setNumber(page->m_ptrCharacter_AgilityLabel, MentorLayer::shownAgility());
}

void MentorUpgradeLayer::returnCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(RETURN_SOUND);
    // Removal from the parent may drop the last reference to this screen; the local one keeps the
    // object alive until the handler has returned.
    const engine::RefPtr<MentorUpgradeLayer> keep(this);
    removeFromParent();
}
