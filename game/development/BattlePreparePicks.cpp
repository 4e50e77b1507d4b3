// Battle preparation's two lists: picking assisting heroes and skills into the chosen slots, the tabs and
// the preview stand.
#include "game/development/BattlePrepare.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;
constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";
constexpr const char* AVATAR_LOCK_PICTURE = "CommonAvatarIconLock.png";
constexpr const char* SKILL_LOCK_PICTURE = "CommonSkillIconLock.png";

// A finished touch on a hero picture in the list ends this lesson, even if that hero turns out to
// be locked.
constexpr Player::GuideStep CHOOSE_MENTOR_STEP = 8;
// Ending this lesson also needs the hero's level to have reached Skill::s_vUnLockLv[2]; until then
// a touch on a skill leaves the lesson open.
constexpr Player::GuideStep CHOOSE_SKILL_STEP = 13;

// The pictures' scales while a finger is on them, and at rest.
constexpr float MENTOR_TOUCH_SCALE = 0.8715f;
constexpr float SKILL_TOUCH_SCALE = 0.8925f;
constexpr float SELECTED_MENTOR_TOUCH_SCALE = 1.05f;
constexpr float SELECTED_MENTOR_SCALE = 1.f;

// The figures the stand shows larger or smaller than their own scale.
constexpr float BOVRAK_STAND_SCALE = 0.9f;
constexpr float THELDRIN_STAND_SCALE = 0.8f;

// Touch began and cancelled only change the picture's scale; true for touch ended, which acts.
bool touchActs(engine::Ref* sender, TouchType type, float touchScale, float restScale) {
    // A null sender, or one that is not a node, fails the cast and the result is false for any
    // touch type. On touch ended the scale is left as it is, so the handler has to call setRest
    // itself.
    auto* picture = dynamic_cast<engine::Node*>(sender);
    if (picture && type == TouchType::BEGAN) {
        picture->setScale(touchScale);
    } else if (picture && type == TouchType::CANCELED) {
        picture->setScale(restScale);
    }
    return picture && type == TouchType::ENDED;
}

void setRest(engine::Ref* sender, float restScale) {
    if (auto* picture = dynamic_cast<engine::Node*>(sender)) {
        picture->setScale(restScale);
    }
}

// The dashboard slot of a record of either list.
int32_t& slotOf(Mentor::BasicInfo& record) {
    // The overloads give both record types one name for their slot number, which lets the pick
    // template write it without knowing the field. The const pair further down returns a copy, for
    // reading the other slot's record.
    return record.m_nDashBoardIndex;
}
int32_t& slotOf(Skill& record) {
    return record.dashBoardIndex;
}
int32_t slotOf(const Mentor::BasicInfo& record) {
    return record.m_nDashBoardIndex;
}
int32_t slotOf(const Skill& record) {
    return record.dashBoardIndex;
}

// The main menu's figure of `kind`, none without the menu or without a figure of that kind.
Mentor* menuFigure(int kind) {
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    if (!menu) {
        return nullptr;
    }
    // Empty entries are skipped and the first figure of the kind wins. The pointer returned is not
    // an owning one, so a caller that keeps it needs a RefPtr.
    for (const engine::RefPtr<Mentor>& figure : menu->mentorPreviews) {
        if (figure && figure->mentorType == kind) {
            return figure.get();
        }
    }
    return nullptr;
}

// Shows, selects and links a check mark, or hides and unlinks it.
void setMark(engine::ui::CheckBox* mark, void* record) {
    if (!mark) {
        return;
    }
    // Visibility, selection and user data change together, so a visible mark has a record and a
    // hidden one has none. pick reads the visibility as "chosen", and the slot callbacks find a
    // mark by its user data, so changing one of the three alone would break them.
    mark->setVisible(record != nullptr);
    mark->setSelected(record != nullptr);
    mark->setUserData(record);
}

void setSlotPicture(engine::ui::ImageView* slot, const std::string& picture, void* record) {
    if (!slot) {
        return;
    }
    slot->loadTexture(picture, PLIST);
    // The user data is what makes a slot taken or free: pick treats a slot with null user data as
    // free, whatever picture it shows.
    slot->setUserData(record);
}

} // namespace

// Adds one row per widget: the address of the member to fill, the widget's name and its touch
// handler. The rows hold addresses inside this object, so they must not be used after it is gone.
void BattlePrepare::addListRows(WidgetBindingTable& rows) {
    const TouchCallback none = m_emptyTouchCallback;
    // Names count from 1 and the arrays from 0, so m_vMentorImages[0] goes with "Image_Mentor1"
    // and m_vMentorImages[1] with "Image_Mentor2". The members parameter is generic because the
    // arrays differ in widget type and length.
    const auto numbered = [&rows](auto& members, const std::string& stem, const TouchCallback& handler) {
        for (size_t k = 0; k < members.size(); ++k) {
            rows.emplace_back(&members[k], stem + std::to_string(k + 1), handler);
        }
    };
    numbered(m_vMentorImages, "Image_Mentor", touchHandler(&BattlePrepare::mentorImageCallback));
    // The check marks get the empty callback: they only display a choice, which is made by
    // touching the picture beside them.
    numbered(m_vMentorCheckBoxes, "BattlePrepare_Mentor_CheckBox", none);
    numbered(m_vSelectedMentorImages, "Image_SelectMentor", touchHandler(&BattlePrepare::selectedMentorImageCallback));
    numbered(m_vSkillImages, "Image_Skill", touchHandler(&BattlePrepare::skillImageCallback));
    numbered(m_vSkillCheckBoxes, "BattlePrepare_SkillCheckBox", none);
    numbered(m_vSelectedSkillImages, "Image_SelectSkill", touchHandler(&BattlePrepare::selectedSkillImageCallback));
    const WidgetBindingTable others = {
        {&m_ptrImage_SelectMentor2Lock4Android, "Image_SelectMentor2Lock4Android", none},
        {&m_ptrImage_SelectSkill2Lock4Android, "Image_SelectSkill2Lock4Android", none},
        {&m_ptrBattlePrepare_MentorPanel, "BattlePrepare_MentorPanel", none},
        {&m_ptrBattlePrepare_SkillPanel, "BattlePrepare_SkillPanel", none},
        {&m_ptrBattlePrepare_MentorChosenImage, "BattlePrepare_MentorChosenImage", none},
        {&m_ptrBattlePrepare_MentorNoChosenImage, "BattlePrepare_MentorNoChosenImage",
         touchHandler(&BattlePrepare::BattlePrepare_MentorNoChosenCallback)},
        {&m_ptrBattlePrepare_SkillChosenImage, "BattlePrepare_SkillChosenImage", none},
        {&m_ptrBattlePrepare_SkillNoChosenImage, "BattlePrepare_SkillNoChosenImage",
         touchHandler(&BattlePrepare::BattlePrepare_SkillNoChosenCallback)},
        {&m_ptrBattlePrepare_DisplayUnderImage, "BattlePrepare_DisplayUnderImage", none},
        {&m_ptrBattlePrepare_ClickButton, "BattlePrepare_ClickButton", touchHandler(&BattlePrepare::characterBGCallback)},
        {&m_ptrBattlePrepare_AgilityLabel, "BattlePrepare_AgilityLabel", none},
        {&m_ptrBattlePrepare_AttackLabel, "BattlePrepare_AttackLabel", none},
        {&m_ptrBattlePrepare_DefenseLabel, "BattlePrepare_DefenseLabel", none},
        {&m_ptrBattlePrepare_HPLabel, "BattlePrepare_HPLabel", none},
        {&m_ptrBattlePrepare_CriticalRateLabel, "BattlePrepare_CriticalRateLabel", none},
        {&m_ptrBattlePrepare_CriticalHitLabel, "BattlePrepare_CriticalHitLabel", none},
    };
    rows.insert(rows.end(), others.begin(), others.end());
}

// Rebuilds both lists and the chosen slots from the records' saved slot numbers. The widgets must
// be bound and both record lists filled before this runs. Marks and slots keep raw pointers to the
// records, so neither list may move its elements afterwards.
void BattlePrepare::initLists() {
    // The slots are emptied first because the loops below write only those slots that a record
    // claims; a slot nobody claims would otherwise keep its old picture and record.
    for (size_t k = 0; k < CHOSEN_SLOT_COUNT; ++k) {
        setSlotPicture(m_vSelectedMentorImages[k], MENTOR_FRAME_RES, nullptr);
        setSlotPicture(m_vSelectedSkillImages[k], SKILL_FRAME_RES, nullptr);
    }
    for (size_t i = 0; i < LIST_SIZE && i < m_vMentorInfos.size(); ++i) {
        Mentor::BasicInfo& record = m_vMentorInfos[i];
        if (m_vMentorImages[i]) {
            // The list picture is taken by position, while the slot picture below is taken by the
            // record's kind. The two agree only as long as record i is of kind i, which
            // mentorImageCallback also relies on when it passes the position to showMentor.
            m_vMentorImages[i]->loadTexture(Mentor::s_vMentorAvatar4MainMenu[i], PLIST);
        }
        setMark(m_vMentorCheckBoxes[i], nullptr);
        // A locked hero is greyed and skipped, so a slot number left in its record has no effect.
        // Its picture stays touchable, since touching it is how the unlock panel is opened.
        if (record.m_bLock) {
            Util::createGreyEffectOnWidget(m_vMentorImages[i], AVATAR_LOCK_PICTURE);
            continue;
        }
        const int32_t slot = record.m_nDashBoardIndex;
        // Slot numbers are 1 and 2, and the array index is one less: slot 2 fills
        // m_vSelectedMentorImages[1]. Other values, such as the -1 written on removal, mean the
        // hero is not chosen.
        if (slot == 1 || slot == 2) {
            // Just the first chosen hero goes on the stand. With heroes 3 and 5 chosen, hero 3 is
            // shown and sets the flag, and hero 5 gets its mark and slot without replacing him.
            if (!m_bMentorPreviewed) {
                showMentor(record.m_eType);
            }
            m_bMentorPreviewed = true;
            setMark(m_vMentorCheckBoxes[i], &record);
            setSlotPicture(m_vSelectedMentorImages[static_cast<size_t>(slot - 1)],
                           Mentor::s_vMentorAvatar4MainMenu[static_cast<size_t>(record.m_eType)], &record);
        }
    }
    for (size_t i = 0; i < LIST_SIZE && i < m_vSkills.size(); ++i) {
        Skill& skill = m_vSkills[i];
        engine::ui::ImageView* picture = m_vSkillImages[i];
        if (picture) {
            picture->loadTexture(Skill::s_vSkillResNames[i], PLIST);
        }
        setMark(m_vSkillCheckBoxes[i], nullptr);
        // Unlike a hero's stored lock flag, a skill's lock is worked out from the current hero
        // each time it is asked for.
        if (!skill.isSkillUnLock(Hero::s_ptrHero)) {
            if (picture) {
                picture->setTouchEnabled(false);
                Util::createGreyEffectOnWidget(picture, SKILL_LOCK_PICTURE);
                // This looks for the grey cover among the picture's children by name, so it has to
                // come after the grey effect has been put on.
                disableLockImage(picture, false);
            }
            continue;
        }
        const int32_t slot = skill.dashBoardIndex;
        if (slot == 1 || slot == 2) {
            setMark(m_vSkillCheckBoxes[i], &skill);
            setSlotPicture(m_vSelectedSkillImages[static_cast<size_t>(slot - 1)],
                           Skill::s_vSkillResNames[static_cast<size_t>(skill.type)], &skill);
        }
    }
}

// Toggles a record: a chosen one is taken off its slot, another is put on the first free slot. The
// record's slot number, the slot's user data and the check mark are updated together, so that all
// three tell the same story. The list callbacks for heroes and skills share it and differ in the
// arrays and pictures they pass.
template <typename Record>
void BattlePrepare::pick(Record& record, std::array<engine::ui::CheckBox*, LIST_SIZE>& marks, size_t position,
                         std::array<engine::ui::ImageView*, CHOSEN_SLOT_COUNT>& slots, bool secondSlotOpen,
                         const std::string& frame, const std::string& picture) {
    engine::ui::CheckBox* mark = marks[position];
    const bool chosen = mark && mark->isVisible();
    // While the second slot is closed, both the search for the record and the search for a free
    // slot stop after slots[0].
    const size_t usable = secondSlotOpen ? CHOSEN_SLOT_COUNT : 1;
    if (chosen) {
        slotOf(record) = -1;
        for (size_t k = 0; k < usable; ++k) {
            if (slots[k] && slots[k]->getUserData() == &record) {
                setSlotPicture(slots[k], frame, nullptr);
            }
        }
        setMark(mark, nullptr);
        return;
    }
    // A slot widget that was not bound is passed over, so the pointer found here can be used
    // without a null check.
    const auto free = std::find_if(slots.begin(), slots.begin() + static_cast<long>(usable),
                                   [](const engine::ui::ImageView* slot) { return slot && !slot->getUserData(); });
    // With no free slot the touch changes nothing: an earlier choice is not pushed out, and the
    // player has to clear a slot first.
    if (free == slots.begin() + static_cast<long>(usable)) {
        return;
    }
    int32_t slot = 1;
    // The number comes from what the other slot's record holds, not from the position of the free
    // slot, so the two records cannot share a number. If slots[0] holds a record numbered 1, the
    // new one in slots[1] gets 2. If slots[0] was cleared and slots[1] holds number 2, the new one
    // gets 1. With both slots empty it gets 1.
    if (secondSlotOpen) {
        const engine::ui::ImageView* other = *free == slots[0] ? slots[1] : slots[0];
        const auto* otherRecord = static_cast<const Record*>(other ? other->getUserData() : nullptr);
        slot = otherRecord && slotOf(*otherRecord) == 1 ? 2 : 1;
    }
    slotOf(record) = slot;
    setSlotPicture(*free, picture, &record);
    setMark(mark, &record);
}

void BattlePrepare::mentorImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // The reward tip is hidden on any touch phase, before the phase is looked at, so it goes as
    // soon as a finger comes down.
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (!touchActs(sender, type, MENTOR_TOUCH_SCALE, MENTOR_SCALE)) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    Util::handleButtonCallBack(sender);
    if (GuideLayer* lesson = lessonOf(CHOOSE_MENTOR_STEP)) {
        lesson->removeFromParent();
        GuideLayer::finishStep(CHOOSE_MENTOR_STEP);
    }
    // The sender is matched by address, and its position in the array picks the record. A sender
    // that is not in the list gives end(), and a picture without a record behind it fails the size
    // check.
    const auto picture = std::find(m_vMentorImages.begin(), m_vMentorImages.end(), sender);
    const size_t position = static_cast<size_t>(picture - m_vMentorImages.begin());
    if (picture == m_vMentorImages.end() || position >= m_vMentorInfos.size()) {
        return;
    }
    Mentor::BasicInfo& record = m_vMentorInfos[position];
    // A hero bought elsewhere (the shop over this screen) is unlocked in the profile: show it so, and
    // never ask for its price again.
    const Player* player = Player::getInstance();
    if (record.m_bLock && position < player->m_vMentorInfos.size() && !player->m_vMentorInfos[position].m_bLock) {
        showUnlocked(record.m_eType);
    }
    // The lock is read again after showUnlocked, so a hero whose lock that call clears goes on to
    // be shown and picked by this same touch.
    if (record.m_bLock) {
        m_eUnlockMentorType = record.m_eType;
        // The panel opens just for kinds from Orvenko2 to Elsmere, both included. For another
        // locked kind m_eUnlockMentorType is still set, but no panel is shown.
        if (record.m_eType >= Mentor::Orvenko2 && record.m_eType <= Mentor::Elsmere) {
            showUnlockMentorPanel(record.m_eType);
        }
        setRest(sender, MENTOR_SCALE);
        return;
    }
    showMentor(static_cast<int>(position));
    pick(record, m_vMentorCheckBoxes, position, m_vSelectedMentorImages, player->m_bMentorSlot2UnLock,
         MENTOR_FRAME_RES, Mentor::s_vMentorAvatar4MainMenu[static_cast<size_t>(record.m_eType)]);
    setRest(sender, MENTOR_SCALE);
}

void BattlePrepare::skillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (!touchActs(sender, type, SKILL_TOUCH_SCALE, SKILL_SCALE)) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    Util::handleButtonCallBack(sender);
    // The first lesson moves from panel 3 to panel 4 here; selectedSkillImageCallback makes the
    // step before it, from 2 to 3.
    if (GuideLayer* first = lessonOf(GuideLayer::FIRST_ENTER_STEP)) {
        first->hidePanel(3);
        first->revealPanel(4);
    }
    if (GuideLayer* lesson = lessonOf(CHOOSE_SKILL_STEP);
        lesson && Hero::s_ptrHero && Hero::s_ptrHero->level >= Skill::s_vUnLockLv[2]) {
        lesson->removeFromParent();
        GuideLayer::finishStep(CHOOSE_SKILL_STEP);
    }
    const auto picture = std::find(m_vSkillImages.begin(), m_vSkillImages.end(), sender);
    const size_t position = static_cast<size_t>(picture - m_vSkillImages.begin());
    if (picture == m_vSkillImages.end() || position >= m_vSkills.size()) {
        return;
    }
    Skill& skill = m_vSkills[position];
    // The lock is asked for again at the time of the touch, so a locked skill cannot reach pick
    // even if its picture receives touches.
    if (!skill.isSkillUnLock(Hero::s_ptrHero)) {
        return;
    }
    showHeroSkill(static_cast<int>(position));
    pick(skill, m_vSkillCheckBoxes, position, m_vSelectedSkillImages, Player::getInstance()->m_bSkillSlot2Unlock,
         SKILL_FRAME_RES, Skill::s_vSkillResNames[static_cast<size_t>(skill.type)]);
    setRest(sender, SKILL_SCALE);
}

// Touching a filled slot clears it and shows the hero who was in it; touching an empty one just
// opens the hero tab.
void BattlePrepare::selectedMentorImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (!touchActs(sender, type, SELECTED_MENTOR_TOUCH_SCALE, SELECTED_MENTOR_SCALE)) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    Util::handleButtonCallBack(sender);
    auto* slot = dynamic_cast<engine::ui::ImageView*>(sender);
    if (auto* record = static_cast<Mentor::BasicInfo*>(slot ? slot->getUserData() : nullptr)) {
        // The hero is shown before the slot is cleared. This also stores his figure in
        // m_ptrPreviewMentor, which the tab call at the end uses to show the same hero again.
        showMentor(record->m_eType);
        record->m_nDashBoardIndex = -1;
        setSlotPicture(slot, MENTOR_FRAME_RES, nullptr);
        for (engine::ui::CheckBox* mark : m_vMentorCheckBoxes) {
            // The slot and the mark point to the same record, so comparing addresses finds the
            // mark without knowing the list position.
            if (mark && mark->getUserData() == record) {
                setMark(mark, nullptr);
            }
        }
    }
    setRest(sender, SELECTED_MENTOR_SCALE);
    // A null sender means the call comes from code and not from a finger: the tab opens without
    // its click sound.
    BattlePrepare_MentorNoChosenCallback(nullptr, TouchType::ENDED);
}

void BattlePrepare::selectedSkillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (!touchActs(sender, type, SKILL_TOUCH_SCALE, SKILL_SCALE)) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    Util::handleButtonCallBack(sender);
    auto* slot = dynamic_cast<engine::ui::ImageView*>(sender);
    if (auto* record = static_cast<Skill*>(slot ? slot->getUserData() : nullptr)) {
        // The hero takes up the pose of the skill being removed. The tab call at the end leaves
        // him alone, because it replaces the stand's occupant only if that is a Mentor.
        showHeroSkill(static_cast<int>(record->type));
        record->dashBoardIndex = -1;
        setSlotPicture(slot, SKILL_FRAME_RES, nullptr);
        for (engine::ui::CheckBox* mark : m_vSkillCheckBoxes) {
            if (mark && mark->getUserData() == record) {
                setMark(mark, nullptr);
            }
        }
    }
    setRest(sender, SKILL_SCALE);
    if (GuideLayer* first = lessonOf(GuideLayer::FIRST_ENTER_STEP)) {
        first->hidePanel(2);
        first->revealPanel(3);
    }
    // This lesson moves on to its panel 3 but is not finished here; choosing a skill from the list
    // finishes it.
    if (GuideLayer* lesson = lessonOf(CHOOSE_SKILL_STEP)) {
        lesson->hidePanel(2);
        lesson->showPanel(3);
    }
    BattlePrepare_SkillNoChosenCallback(nullptr, TouchType::ENDED);
}

// --- tabs

void BattlePrepare::showListPage(bool mentors) {
    // A page consists of its own lit tab, the other tab's unlit picture and its panel. The unlit
    // pictures are the ones bound to touch handlers, so the tab that can be touched is the one
    // that is not open.
    Util::setShown({m_ptrBattlePrepare_MentorChosenImage, m_ptrBattlePrepare_SkillNoChosenImage,
                    m_ptrBattlePrepare_MentorPanel},
                   mentors);
    Util::setShown({m_ptrBattlePrepare_MentorNoChosenImage, m_ptrBattlePrepare_SkillChosenImage,
                    m_ptrBattlePrepare_SkillPanel},
                   !mentors);
}

void BattlePrepare::BattlePrepare_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (type != TouchType::ENDED) {
        return;
    }
    if (sender) {
        Util::playSound(TAB_SOUND);
    }
    showListPage(true);
    // Once an assisting hero has been previewed, the tab brings back the last figure, and with no
    // figure left the stand stays as it is. Before that the hero himself is put there, with his
    // own numbers.
    if (m_bMentorPreviewed) {
        if (const Mentor* figure = m_ptrPreviewMentor.get()) {
            showMentor(figure->mentorType);
        }
    } else {
        if (m_ptrDisplayedHero) {
            m_ptrDisplayedHero->removeFromParent();
        }
        showHeroSkill(NO_SKILL);
    }
}

void BattlePrepare::BattlePrepare_SkillNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (type != TouchType::ENDED) {
        return;
    }
    if (sender) {
        Util::playSound(TAB_SOUND);
    }
    showListPage(false);
    engine::Node* stage = m_ptrBattlePrepare_DisplayUnderImage ? m_ptrBattlePrepare_DisplayUnderImage->getParent() : nullptr;
    // The hero is put back only when an assisting hero occupies the stand. If he is there already,
    // his current animation and the numbers are left untouched.
    if (stage && dynamic_cast<Mentor*>(stage->getChildByTag(PREVIEW_TAG))) {
        if (m_ptrDisplayedHero) {
            m_ptrDisplayedHero->removeFromParent();
        }
        showHeroSkill(NO_SKILL);
    }
}

// --- the preview stand

void BattlePrepare::placeOnStand(engine::Node* unit) {
    engine::ui::ImageView* stand = m_ptrBattlePrepare_DisplayUnderImage;
    engine::Node* stage = stand ? stand->getParent() : nullptr;
    if (!stage || !unit) {
        return;
    }
    // Either removal below can drop the last reference to the unit, for example when it is already
    // the one on the stand. This reference keeps it alive until addChild has taken it.
    const engine::RefPtr<engine::Node> keep(unit);
    stage->removeChildByTag(PREVIEW_TAG);
    // A figure can still hang elsewhere, such as in the main menu, and a node must leave its old
    // parent before it is added to a new one.
    unit->removeFromParent();
    stage->addChild(unit, stand->getLocalZOrder() + 1, PREVIEW_TAG);
    // Unit and stand share a parent, so the stand's position can be used as it is, without
    // converting coordinates.
    unit->setPosition(stand->getPosition());
}

// Searches the player's profile, not this screen's own m_vMentorInfos, and matches by kind instead
// of position. The pointer leads into the profile's list and is null when the kind is absent.
Mentor::BasicInfo* BattlePrepare::profileRecord(int kind) {
    for (Mentor::BasicInfo& record : Player::getInstance()->m_vMentorInfos) {
        if (record.m_eType == kind) {
            return &record;
        }
    }
    return nullptr;
}

void BattlePrepare::showMentor(int kind) {
    const Mentor::BasicInfo* record = profileRecord(kind);
    Mentor* figure = menuFigure(kind);
    // Stored even when it is null, so a kind without a figure also clears the previous one, and
    // characterBGCallback then moves just the hero.
    m_ptrPreviewMentor = figure;
    const float agilityTalent = m_ptrDisplayedHero ? m_ptrDisplayedHero->talentMentorAgility : 0.f;
    // The label is a percentage on a base of 100: a talent of 0.25 shows 125, and no displayed
    // hero gives 100. The fraction is cut off, not rounded.
    Util::setNumber(m_ptrBattlePrepare_AgilityLabel, static_cast<int32_t>(agilityTalent * 100.f + 100.f));
    if (record && kind >= 0 && kind < static_cast<int>(MentorData::ATTACK.size())) {
        // Levels count from 1 and the tables from 0, so level 1 reads entry 0. The kind is checked
        // against the ATTACK table alone, so the HP table must have at least as many kinds.
        Util::setNumber(m_ptrBattlePrepare_AttackLabel, MentorData::at(MentorData::ATTACK[static_cast<size_t>(kind)],
                                                                 record->m_nLv - 1));
        Util::setNumber(m_ptrBattlePrepare_HPLabel, MentorData::at(MentorData::HP[static_cast<size_t>(kind)], record->m_nLv - 1));
    }
    // These three labels are shared with the hero's page, so they are set to 0 here; otherwise the
    // hero's values would stay beside an assisting hero.
    for (engine::ui::TextAtlas* zero :
         {m_ptrBattlePrepare_DefenseLabel, m_ptrBattlePrepare_CriticalRateLabel, m_ptrBattlePrepare_CriticalHitLabel}) {
        if (zero) {
            zero->setString("0");
        }
    }
    // The numbers above are already up to date at this point; without a figure just the stand
    // keeps its former occupant.
    if (!figure) {
        return;
    }
    placeOnStand(figure);
    if (kind == Mentor::BovrakChieftain2) {
        figure->setScale(BOVRAK_STAND_SCALE);
    } else if (kind == Mentor::Theldrin2) {
        figure->setScale(THELDRIN_STAND_SCALE);
    }
}

// Shows the hero's own numbers and puts him on the stand, then plays the skill's pose if there is
// one. Without a displayed hero nothing changes, not even the labels.
void BattlePrepare::showHeroSkill(int skillKind) {
    Hero* hero = m_ptrDisplayedHero.get();
    if (!hero) {
        return;
    }
    Util::setNumber(m_ptrBattlePrepare_AgilityLabel, static_cast<int32_t>(hero->getAgility() * 100.f));
    Util::setNumber(m_ptrBattlePrepare_AttackLabel, hero->getAttack());
    Util::setNumber(m_ptrBattlePrepare_DefenseLabel, hero->getDefence());
    Util::setNumber(m_ptrBattlePrepare_HPLabel, hero->getHP());
    Util::setNumber(m_ptrBattlePrepare_CriticalRateLabel, static_cast<int32_t>(hero->getCriticalRate() * 100.f));
    Util::setNumber(m_ptrBattlePrepare_CriticalHitLabel, static_cast<int32_t>(hero->getCriticalHit() * 100.f));
    placeOnStand(hero);
    // A kind outside the table, negative ones included, leaves the hero in the state he is in.
    // Otherwise the kind gives a state, and the state in turn gives the animation's name.
    if (skillKind >= 0 && static_cast<size_t>(skillKind) < Skill::s_vHeroState.size()) {
        const int state = Skill::s_vHeroState[static_cast<size_t>(skillKind)];
        hero->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
    }
}

void BattlePrepare::characterBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    hideRewardTipCallback(nullptr, TouchType::ENDED);
    if (type != TouchType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Hero* hero = m_ptrDisplayedHero.get();
    Mentor* figure = m_ptrPreviewMentor.get();
    // Before any assisting hero was on the stand only the hero moves, away from what it plays.
    int heroAvoids = hero ? hero->state : UnitInterface::UnitStateIdle;
    if (figure) {
        const int figureState = UnitInterface::drawOtherPlainState(figure->state);
        figure->setState(figureState, Mentor::ARMATURE_STATE[static_cast<size_t>(figureState)], true);
        // With a figure on the stand, the state just drawn for it replaces the hero's own as the
        // one his draw is given.
        heroAvoids = figureState;
    }
    if (!hero) {
        return;
    }
    int heroState = UnitInterface::drawOtherPlainState(heroAvoids);
    // The plain attack is swapped for the attack state that the hero's suit supplies, and the
    // animation name is then looked up by the swapped state.
    if (heroState == UnitInterface::UnitStateAttack) {
        heroState = hero->getSuitAttackState();
    }
    hero->setState(heroState, Hero::ARMATURE_STATE[static_cast<size_t>(heroState)], true);
}

void BattlePrepare::disableLockImage(engine::ui::ImageView* picture, bool) {
    engine::Node* cover = picture ? picture->getChildByName(Util::GREY_EFFECT_NAME) : nullptr;
    if (!cover) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Without swallowing, a touch claimed by the cover still goes on to the listeners behind it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [cover](engine::Touch* touch, engine::Event*) {
        // The touch is turned into the cover's own coordinates, so its position and scale on
        // screen do not matter. The edges count as inside: on a cover 80 wide, x = 80 is a hit and
        // x = 81 is not.
        const engine::Vec2 local = cover->convertToNodeSpace(touch->getLocation());
        const engine::Size size = cover->getContentSize();
        return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
    };
    // The listener is tied to the cover, the same node the lambda holds by raw pointer, so the
    // cover has to live for as long as the listener can be called.
    cover->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cover);
}
