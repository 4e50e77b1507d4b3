// The main menu's previews (the hero and the assisting heroes the menu screens show), the equipment
// screens' data-pack animation, and the menu's sounds and resources.
#include "game/menu/MainMenuScene.h"

#include "engine/actions/Actions.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

// loadEffectSoundInMainMenu copies this list into the scene's own m_vMenuSounds and gives that
// copy to the loader, so a sound added here is loaded with the rest.
const std::vector<std::string> MainMenuScene::MENU_SOUNDS = {
    "Audio/MainMenu/back_button_click",
    "Audio/MainMenu/main_button_click",
    "Audio/MainMenu/hero_skill_upgrade",
    "Audio/MainMenu/tab_click",
    "Audio/MainMenu/equip_all",
    "Audio/MainMenu/dialog_button",
    "Audio/MainMenu/item_select",
    "Audio/MainMenu/equip_star_upgrade",
    "Audio/MainMenu/equip_lv_upgrade",
    "Audio/MainMenu/change_talent_point",
    "Audio/MainMenu/get_diamond",
    "Audio/MainMenu/get_coin",
    "Audio/MainMenu/unequip",
    "Audio/MainMenu/equip_decoration",
    "Audio/MainMenu/equip_weapon",
    "Audio/MainMenu/equip_upper",
    "Audio/MainMenu/equip_lower",
    "Audio/MainMenu/equip_flag",
};

// Kinds 6 and 7 have no figure on the menus.
const std::array<Mentor::MentorType, 8> MainMenuScene::PREVIEW_MENTOR_KINDS = {
    Mentor::BovrakChieftain2, Mentor::Orvenko2, Mentor::Theldrin2,     Mentor::Vessaran2,
    Mentor::Selvyne,          Mentor::Elsmere,  Mentor::TheldrinBear2, Mentor::VessaranDemon2,
};

namespace {

// The data-pack animation: its pictures, their time, and the second sprite's turn.
constexpr const char* DATA_PACK_PREFIX = "Bag_PropertyAnimation";
constexpr int32_t DATA_PACK_FRAMES = 14;
// At a fourteenth of a second per picture, the 14 pictures take one second for a full pass.
constexpr float DATA_PACK_FRAME_SECONDS = 1.f / 14.f;
// The turn has to be a timed action to stand in a sequence; a thousandth of a second makes it look
// immediate.
constexpr float DATA_PACK_TURN_SECONDS = 0.001f;
constexpr float DATA_PACK_TURN = 180.f;

// Builds a preview from the player's saved record of that kind, so the menu shows its real level,
// experience and lock. A kind without a record is made as a locked one at level 1 with 0
// experience.
Mentor* makeMentorPreview(Mentor::MentorType kind) {
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    const auto record = std::find_if(records.begin(), records.end(),
                                     [kind](const Mentor::BasicInfo& info) { return info.m_eType == kind; });
    if (record == records.end()) {
        return Mentor::createMentor(kind, 1, 0, true, nullptr, false, false);
    }
    return Mentor::createMentor(kind, record->m_nLv, record->m_nExp, record->m_bLock, nullptr, false, false);
}

} // namespace

// The hero is published in Hero::s_ptrHero only after a successful init, because the character
// screen is later opened with that pointer. A failed hero is given up through its reference count,
// and s_ptrHero keeps its former value.
void MainMenuScene::initCharacter() {
    auto* hero = new Hero();
    if (hero->init()) {
        m_ptrHeroPreview = engine::autoreleased(hero);
        Hero::s_ptrHero = hero;
    } else {
        hero->release();
    }
    for (Mentor::MentorType kind : PREVIEW_MENTOR_KINDS) {
        // A kind that yields no preview is skipped, so positions in mentorPreviews need not match
        // those in PREVIEW_MENTOR_KINDS.
        if (Mentor* preview = makeMentorPreview(kind)) {
            mentorPreviews.emplace_back(preview);
        }
    }
}

void MainMenuScene::refreshUnits() {
    for (const engine::RefPtr<Mentor>& preview : mentorPreviews) {
        preview->resetInMainMenu();
    }
    if (m_ptrHeroPreview) {
        m_ptrHeroPreview->resetInMainMenu();
    }
}

// The first sprite plays the pictures forward while the second, turned half round, plays them
// backward; both hide at the end. They are shown again at the start because the previous run left
// them hidden.
void MainMenuScene::runDataPackAnimation(engine::Sprite* first, engine::Sprite* second) {
    if (!first || !second) {
        return;
    }
    first->setVisible(true);
    second->setVisible(true);
    engine::FiniteTimeAction* pictures =
        Util::CreateAnimationAction(DATA_PACK_FRAMES, DATA_PACK_PREFIX, DATA_PACK_FRAME_SECONDS, false);
    first->runAction(engine::Sequence::create(pictures, engine::Hide::create()));
    // An action drives one node at a time, so the second sprite gets the separate action that
    // reverse() makes instead of sharing the first one's.
    second->runAction(
        engine::Sequence::create(engine::RotateTo::create(DATA_PACK_TURN_SECONDS, DATA_PACK_TURN),
                                 pictures->reverse(), engine::Hide::create()));
}

void MainMenuScene::loadEffectSoundInMainMenu() {
    m_vMenuSounds = MENU_SOUNDS;
    Util::loadSound(m_vMenuSounds);
}

// Drops the menu's sprite sheets but keeps those the battle also lists, which would otherwise have
// to be loaded again. The comparison is by listed picture name; sheetOf turns the name into the
// sheet's file only for the removal.
void MainMenuScene::unLoadRes() {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(BOAT_ARMATURE_FILE);
    UnitInterface::clearSpineCache(true);
    const std::vector<std::string>& battleSheets = LoadingScene::s_vBattleResource;
    for (const std::string& picture : LoadingScene::s_vMainMenuResource) {
        if (std::find(battleSheets.begin(), battleSheets.end(), picture) == battleSheets.end()) {
            engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
                LoadingScene::sheetOf(picture));
        }
    }
}
