/*
 * Builds the hero screen's talent page and passes its save and reset presses on to the hero
 * screen's dialog host. Creation copies the hero and the profile's talents into the page first,
 * because init already draws from them. A table of rows then ties layout widgets to fields and
 * touch handlers, and only after that binding are the lookups filled, the talents lit and the
 * buttons and labels refreshed. Tree and place indexes run through the name tables, the widget
 * arrays and the selection alike, so their order must agree everywhere.
 */
#include "game/development/NewTalent.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"

NewTalent* NewTalent::s_ptrNewTalent = nullptr;

// These words become part of widget names and of effect file names, such as "Galaxy_Attack.plist",
// so their spelling has to match the layout and the files on disk.
const std::array<const char*, NewTalent::TREE_COUNT> NewTalent::TREE_WORDS = {"Attack", "Defence", "Mentor"};
const std::array<const char*, NewTalent::TREE_COUNT> NewTalent::COLOUR_WORDS = {"Red", "Blue", "Yellow"};
// The position in a row is the talent's place: the root comes first and the tier 2 talent last.
// Moving a name binds another widget to that place, and so changes which talent the page treats as
// the root.
const std::array<std::array<const char*, NewTalent::TREE_ICON_COUNT>, NewTalent::TREE_COUNT>
    NewTalent::TALENT_NAMES = {{
        {"AttackAdded", "CriticalRateAdded", "CriticalHitAdded", "CriticalHitAddFuryPoint",
         "RecoverHpAfterAttackEnemy", "90PerHpAttackAdded", "RecoverHpPerAfterKillSoldier", "FuryKillTimeAdded"},
        {"HpAdded", "DefAdded", "AutoRecover", "HpRecoverAfterMentorGone", "ReturnAttack2Enemy",
         "Below40PerHpDefAdded", "EnemyAttackMiss", "ReviveSecondsAfterDead"},
        {"DecreaseMentorCD", "MentorHpAdded", "MentorDefAdded", "IncreaseMentorAliveTime", "MentorAttackAdded",
         "MentorAgilityAdded", "DecreaseMentorInitCD", "MentorDismissBombAttack"},
    }};

namespace {

const std::string EFFECT_FOLDER = "UI/MainMenu/NewTalent/";
constexpr const char* BUTTON_SOUND = "Audio/MainMenu/main_button_click";
constexpr int SAVE_PANEL_Z_ORDER = 100;
constexpr int RESET_PANEL_Z_ORDER = 999;
constexpr Player::GuideStep TALENT_STEP = 2;

// The one talent icon whose widget name has no "Image" ending.
constexpr const char* ICON_WITHOUT_IMAGE_ENDING = "90PerHpAttackAdded";

// Tree 0 and place 1 give "Talent_Attack_CriticalRateAdded". The indexes are not checked, so
// callers must keep to 0..2 and 0..7.
std::string talentStem(int tree, int place) {
    return std::string("Talent_") + NewTalent::TREE_WORDS[tree] + "_" + NewTalent::TALENT_NAMES[tree][place];
}

} // namespace

std::string NewTalent::iconName(int tree, int place) {
    // Compared as std::string, so the text counts and not the pointer. Place 0 of the attack tree
    // gives "Talent_Attack_AttackAddedImage", while place 5 gives
    // "Talent_Attack_90PerHpAttackAdded".
    const bool bare = std::string(TALENT_NAMES[tree][place]) == ICON_WITHOUT_IMAGE_ENDING;
    return talentStem(tree, place) + (bare ? "" : "Image");
}

// Frames are numbered from 1 and never carry the "Image" ending: tree 1, place 0, frame 6 gives
// "Talent_Defence_HpAddedFrame6".
std::string NewTalent::frameName(int tree, int place, int frame) {
    return talentStem(tree, place) + "Frame" + std::to_string(frame);
}

NewTalent* NewTalent::createNewTalent(NewCharacterLayer* owner) {
    auto* page = new NewTalent();
    // The hero and the talents must be in place before initAndAutorelease, since init goes on to
    // draw the page from them.
    page->m_ptrHero = Hero::s_ptrHero;
    page->m_vTalentPoints = Player::getInstance()->m_vTalentPoints;
    if (!engine::initAndAutorelease(page)) {
        return nullptr;
    }
    // Set only after init has succeeded, so getOwner and showHeroScreenHost give null for as long
    // as init runs.
    page->m_ptrOwner = owner;
    return page;
}

NewTalent::~NewTalent() {
    // The test matters when a newer page has already registered itself: destroying the older one
    // must not wipe the newer page's pointer.
    if (s_ptrNewTalent == this) {
        s_ptrNewTalent = nullptr;
    }
}

bool NewTalent::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    // Registered before the widgets are built, so code reached from initWidgets can already find
    // the page. When the base init fails, the pointer keeps its earlier value.
    s_ptrNewTalent = this;
    initWidgets();
    return true;
}

void NewTalent::onExitTransitionDidStart() {
    // Cleared as soon as the exit starts, because the page object can live on through the
    // transition. Only init sets the pointer, so a page that has left is not registered again by
    // being shown again.
    if (s_ptrNewTalent == this) {
        s_ptrNewTalent = nullptr;
    }
    LayerInterface::onExitTransitionDidStart();
}

// Each row holds the address of a widget field, the widget's name in the layout and its touch
// handler; widgets that are only displayed get the empty handler. A tree's tab picture and its tab
// icon share one handler, so either of them chooses the tree.
LayerInterface::WidgetBindingTable NewTalent::bindingRows() {
    const TouchCallback none = m_emptyTouchCallback;
    WidgetBindingTable rows = {
        {&m_ptrTalentPointDistributionPanel, "TalentPointDistributionPanel", none},
        {&m_ptrMainMenuTalentPanel1, "MainMenuTalentPanel1", none},
        {&m_ptrTalent_AttackPanel, "Talent_AttackPanel", none},
        {&m_ptrTalent_DefencePanel, "Talent_DefencePanel", none},
        {&m_ptrTalent_MentorPanel, "Talent_MentorPanel", none},
        {&m_ptrTalent_AttackPointAtlasLabel, "Talent_AttackPointAtlasLabel", none},
        {&m_ptrTalent_DefencePointAtlasLabel, "Talent_DefencePointAtlasLabel", none},
        {&m_ptrTalent_MentorPointAtlasLabel, "Talent_MentorPointAtlasLabel", none},
        {&m_ptrTalent_UsablePointAtlasLabel, "Talent_UsablePointAtlasLabel", none},
        {&m_ptrTalent_CurrentPointAtlasLabel, "Talent_CurrentPointAtlasLabel", none},
        {&m_ptrTalent_ToAddPointAtlasLabel, "Talent_ToAddPointAtlasLabel", none},
        {&m_ptrTalent_ChosenAtlasLabel, "Talent_ChosenAtlasLabel", none},
        {&m_ptrTalent_ChosenTalentInstructionImage, "Talent_ChosenTalentInstructionImage", none},
        {&m_ptrTalent_SecondSymbol, "Talent_SecondSymbol", none},
        {&m_ptrTalent_PercentSymbol, "Talent_PercentSymbol", none},
        {&m_ptrTalent_CurrentPointText, "Talent_CurrentPointText", none},
        {&m_ptrTalent_MinusSignButton, "Talent_MinusSignButton",
         touchHandler(&NewTalent::Talent_MinusSignButtonCallback)},
        {&m_ptrTalent_PlusSignButton, "Talent_PlusSignButton", touchHandler(&NewTalent::Talent_PlusSignButtonCallback)},
        {&m_ptrResetTalentPointButton, "ResetTalentPointButton",
         touchHandler(&NewTalent::resetTalentPointButtonCallback)},
        {&m_ptrSaveTalentPointButton, "SaveTalentPointButton", touchHandler(&NewTalent::saveTalentPointButtonCallback)},
        {&m_ptrMainMenuTalentBackgroundImage, "MainMenuTalentBackgroundImage", none},
        {&m_ptrTalent_AttackChosenImage, "Talent_AttackChosenImage", none},
        {&m_ptrTalent_DefenceChosenImage, "Talent_DefenceChosenImage", none},
        {&m_ptrTalent_MentorChosenImage, "Talent_MentorChosenImage", none},
        {&m_ptrTalent_AttackNoChosenImage, "Talent_AttackNoChosenImage",
         touchHandler(&NewTalent::Talent_AttackNoChosenCallback)},
        {&m_ptrTalent_DefenceNoChosenImage, "Talent_DefenceNoChosenImage",
         touchHandler(&NewTalent::Talent_DefenceNoChosenCallback)},
        {&m_ptrTalent_MentorNoChosenImage, "Talent_MentorNoChosenImage",
         touchHandler(&NewTalent::Talent_MentorNoChosenCallback)},
        {&m_ptrTalent_AttackChosenLightImage, "Talent_AttackChosenLightImage", none},
        {&m_ptrTalent_DefChosenLightImage, "Talent_DefChosenLightImage", none},
        {&m_ptrTalent_MentorChosenLightImage, "Talent_MentorChosenLightImage", none},
        {&m_ptrTalent_AttackIcon, "Talent_AttackIcon", touchHandler(&NewTalent::Talent_AttackNoChosenCallback)},
        {&m_ptrTalent_DefenceIcon, "Talent_DefenceIcon", touchHandler(&NewTalent::Talent_DefenceNoChosenCallback)},
        {&m_ptrTalent_MentorIcon, "Talent_MentorIcon", touchHandler(&NewTalent::Talent_MentorNoChosenCallback)},
        {&m_ptrTalent_IconChosenLight, "Talent_IconChosenLight", none},
        {&m_ptrTalent_DotImage, "Talent_DotImage", none},
    };
    // All 24 icons, eight in each of three trees, go to one handler, which has to work out the
    // talent from its sender.
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        for (int place = 0; place < TREE_ICON_COUNT; ++place) {
            rows.emplace_back(&m_ptrTalentIcons[tree][place], iconName(tree, place),
                              touchHandler(&NewTalent::Talent_IconCallback));
        }
    }
    // Each tree adds 7 lights, 7 circles and 8 times 6 frames, 62 rows in all.
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        const std::string colour = std::string("Talent_") + COLOUR_WORDS[tree];
        for (int k = 0; k < CONNECTOR_COUNT; ++k) {
            // Layout names count from 1 and the arrays from 0, so "Talent_RedLightImage1" lands in
            // m_ptrLightImages[0][0].
            rows.emplace_back(&m_ptrLightImages[tree][k], colour + "LightImage" + std::to_string(k + 1), none);
        }
        for (int k = 0; k < CONNECTOR_COUNT; ++k) {
            rows.emplace_back(&m_ptrCircleImages[tree][k], colour + "CircleImage" + std::to_string(k + 1), none);
        }
        for (int place = 0; place < TREE_ICON_COUNT; ++place) {
            for (int frame = 0; frame < FRAME_COUNT; ++frame) {
                rows.emplace_back(&m_ptrFrameImages[tree][place][frame], frameName(tree, place, frame + 1), none);
            }
        }
    }
    return rows;
}

// The order matters: binding fills the widget pointers, initTalentMap builds lookups from them,
// and configeTalentMapStatus lights talents through those lookups.
void NewTalent::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    initLayout(layout, bindingRows());
    // A new page starts with no unsaved edit, so no point counts as one that the minus button
    // could take back.
    m_vAddedTalentPoints.clear();
    initTalentMap();
    configeTalentMapStatus();
    setTalentPointLabel();
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        const std::string word = TREE_WORDS[tree];
        // Only the last icon of each tree, the tier 2 talent at place 7, gets the running and
        // click effects. The effect names contain the tree word, as in "TalentAttackIconEffect",
        // so the three trees stay apart.
        initTalentIconSelectedEffect(m_ptrTalentIcons[tree][TREE_ICON_COUNT - 1],
                                     EFFECT_FOLDER + "Galaxy_" + word + ".plist", "Talent" + word + "IconEffect",
                                     EFFECT_FOLDER + word + "_Clicked.plist", "Talent" + word + "ClickedIconEffect");
    }
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        // chosenIcon returns a reference to the tree's own field, so this assignment stores the
        // root as the first selection. It must come before the refreshes below, which would
        // otherwise be handed a null m_ptrAttackChosenIcon.
        chosenIcon(tree) = m_ptrTalentIcons[tree][0];
    }
    refreshGreyLock();
    refreshTalent_MinusSignButton(m_ptrAttackChosenIcon);
    refreshTalent_PlusSignButton(m_ptrAttackChosenIcon);
    refreshTalent_AddPointLabel(m_ptrAttackChosenIcon);
    adjustInstructionTextPostion(m_ptrAttackChosenIcon);
}

DialogBoxLayer* NewTalent::showHeroScreenHost(int zOrder) {
    NewCharacterLayer* heroScreen = m_ptrOwner.get();
    // The owner is held weakly and may be gone, and it may have no dialog host; in both cases the
    // press shows no dialog.
    if (!heroScreen || !heroScreen->dialogBox) {
        return nullptr;
    }
    // This local reference keeps the host alive while removeFromParent gives up the parent's hold
    // on it. Removing it first also lets it be added again at the new z-order wherever it was
    // before.
    const engine::RefPtr<DialogBoxLayer> host = heroScreen->dialogBox;
    host->removeFromParent();
    heroScreen->addChild(host.get(), zOrder);
    return host.get();
}

// Only asks for confirmation and writes nothing to the profile itself.
void NewTalent::saveTalentPointButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound(BUTTON_SOUND);
    if (DialogBoxLayer* host = showHeroScreenHost(SAVE_PANEL_Z_ORDER); host && host->m_ptrTalent_ConfirmSavePanel) {
        host->m_ptrTalent_ConfirmSavePanel->setVisible(true);
    }
    // The lesson ends with the press, whatever the answer.
    if (!GuideLayer::isStepFinished(TALENT_STEP)) {
        // The overlay may already be gone, but the step is still marked as finished.
        if (GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get()) {
            overlay->removeFromParent();
        }
        GuideLayer::finishStep(TALENT_STEP);
    }
}

// Points stay as they are until the dialog is answered. Unlike the save press, this one leaves the
// guide alone.
void NewTalent::resetTalentPointButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound(BUTTON_SOUND);
    if (DialogBoxLayer* host = showHeroScreenHost(RESET_PANEL_Z_ORDER); host && host->m_ptrTalent_ConfirmResetPanel) {
        host->m_ptrTalent_ConfirmResetPanel->setVisible(true);
    }
}
