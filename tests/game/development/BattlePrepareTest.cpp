// Battle preparation: the reward preview and its tips, the begin button and the write-back, the lessons
// on entry, the two lists with their chosen slots and the preview stand, and the unlock panels.
#include "game/development/BattlePrepare.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/CartoonScene.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/services/RandomScript.h"
#include "game/services/Util.h"
#include "game/shop/BagConsumableProperty.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using E = Equipment;
using engine::ui::TextAtlas;
using engine::ui::Widget;
using Touch = Widget::TouchEventType;
// Used both as the hero's resource and as the key cached in open(); the two must agree for the
// hero to find its skeleton.
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// Opens the screen over a real map and calls its handlers directly. Two sets of data matter
// throughout: the player's profile, reached through player() and record(), and the working lists
// inside the screen, which are taken from the profile on opening.
class BattlePrepareTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Hero::SPINE_RES = HERO_SKELETON;
        // Every bit set means every lesson is done, so no guide covers the screen unless a test
        // clears bits itself.
        player()->m_nGuideStep2 = ~0u;
        player()->m_vEquipments.clear();
    }
    void TearDown() override {
        // The skeleton cache is static and would otherwise carry over into the next test.
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // The map (its figures made from the profile as it stands), then battle preparation of chapter
    // `chapter` stage `stage` over it.
    BattlePrepare* open(int chapter = 1, int stage = 1) {
        // The map is built once and reused by later calls in the same test; a test that needs a
        // fresh one sets mainMenu to null. The skeletons go into the cache first, because creating
        // the map makes figures that need them.
        if (!mainMenu) {
            UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
            for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
                UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
            }
            mainMenu = MainMenuScene::create();
            scene->addChild(mainMenu);
            runPastMenuEntry();
        }
        // The stage has to be in the profile before create(), which takes no arguments. These
        // fields name the stage to be played; m_nChapter and m_nStage hold how far the player has
        // come.
        player()->m_nCurChapter = chapter;
        player()->m_nCurStage = stage;
        prepare = BattlePrepare::create();
        mainMenu->addChild(prepare);
        runFrames(1);
        return prepare;
    }
    // Takes the screen off without its return button. The slot test relies on this leaving the
    // profile's choices as they were.
    void close() {
        prepare->removeFromParent();
        prepare = nullptr;
        runFrames(1);
    }

    // A missing label yields a readable text, so a comparison fails with a message instead of
    // crashing.
    static std::string text(const TextAtlas* label) { return label ? label->getString() : "<none>"; }
    static bool greyed(const engine::Node* node) { return node->getChildByName("GreyEffect") != nullptr; }
    // The profile's own entry, not the screen's copy in m_vMentorInfos. Tests change it after
    // open() to imitate a purchase made elsewhere in the meantime.
    static Mentor::BasicInfo& record(Mentor::MentorType kind) { return player()->m_vMentorInfos[kind]; }
    // Finds whatever unit is on show by its tag, be it the hero or an assisting hero.
    engine::Node* onStand() const {
        return prepare->m_ptrBattlePrepare_DisplayUnderImage->getParent()->getChildByTag(BattlePrepare::PREVIEW_TAG);
    }
    // The record each chosen-slot picture carries (-1 none), as positions of the working list.
    template <typename Record>
    static std::vector<int> carried(const std::array<engine::ui::ImageView*, 2>& slots, const std::vector<Record>& list) {
        // The position comes from subtracting the start of the list from the stored pointer, so
        // the picture must point into this very list: data equal to list.data() + 3 gives 3. A
        // pointer into the profile's list would give nonsense.
        std::vector<int> positions;
        for (const engine::ui::ImageView* slot : slots) {
            const void* data = slot->getUserData();
            positions.push_back(data ? static_cast<int>(static_cast<const Record*>(data) - list.data()) : -1);
        }
        return positions;
    }
    // A position in the picture list is also the hero's kind, so tests pass either. The frames
    // afterwards let one tap settle before the next is made.
    void tapMentor(size_t position) {
        prepare->mentorImageCallback(prepare->m_vMentorImages[position], Touch::ENDED);
        runFrames(4);
    }

    MainMenuScene* mainMenu = nullptr;
    BattlePrepare* prepare = nullptr;
};

// --- the reward preview and its tips

TEST_F(BattlePrepareTest, ThePreviewShowsTheDropOfAFirstClearOrAReplay) {
    struct Case {
        const char* what;
        // The first pair is the stage being opened, the second the player's progress; comparing
        // them decides between a first clear and a replay.
        int chapter, stage, reachedChapter, reachedStage;
        std::string coins, experience;
        bool diamond;
        std::string fragment; // the piece's picture; "-": none, "": not looked at
    };
    // Stage 1-2 appears twice to show the difference: reached but not passed it gives 1200 coins,
    // 100 experience and a diamond, while after 1-3 it gives half of both and no diamond. The
    // first stage has no diamond even for a new player.
    const Case cases[] = {
        {"1-1 of a new player", 1, 1, 1, 1, "1000", "30", false, "RazorSaint_Weapon.png"},
        {"1-2 reached", 1, 2, 1, 2, "1200", "100", true, ""},
        {"1-2 after 1-3", 1, 2, 1, 3, "600", "50", false, ""},
        {"1-3 drops no fragment", 1, 3, 1, 3, "", "", false, "-"},
        {"2-4 reached", 2, 4, 2, 4, "2949", "875", true, E(E::Serial(6), E::Weapon, false, 0, 1, 0, 0).getSpriteResName() + ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player()->m_nChapter = c.reachedChapter;
        player()->m_nStage = c.reachedStage;
        open(c.chapter, c.stage);
        const engine::Vec2 rowAt = prepare->m_ptrBattlePrepare_RewardPanel1->getPosition();
        // Empty coins mean that the amounts and the diamond are not checked for this case.
        if (!c.coins.empty()) {
            EXPECT_EQ(text(prepare->m_ptrRewardCoinNumAtlasLabel), c.coins);
            EXPECT_EQ(text(prepare->m_ptrRewardXPAtlasLabel), c.experience);
            EXPECT_EQ(prepare->m_ptrBattlePrepare_DiamondImage->isVisible(), c.diamond);
            EXPECT_EQ(prepare->m_vPropFrames[0]->isVisible(), c.diamond);
        }
        if (!c.fragment.empty()) {
            EXPECT_EQ(prepare->m_ptrBattlePrepare_EquipFragmentBackground->isVisible(), c.fragment != "-");
        }
        if (!c.fragment.empty() && c.fragment != "-") {
            EXPECT_EQ(prepare->m_ptrBattlePrepare_EquipFragmentImage->getTextureFile(), c.fragment);
        }
        // Opening the same stage again must not move the row further, as it would if each opening
        // added a shift to the place left by the last.
        close();
        open(c.chapter, c.stage);
        EXPECT_EQ(prepare->m_ptrBattlePrepare_RewardPanel1->getPosition(), rowAt) << "the same place each time";
        close();
    }
    player()->m_nChapter = 1;
    player()->m_nStage = 1;
    open(1, 1);
    // Stage 1-1 shows no diamond and 1-2, when just reached, does; the difference between the two
    // places is the room the diamond takes.
    const float withoutDiamond = prepare->m_ptrBattlePrepare_RewardPanel1->getPositionX();
    close();
    player()->m_nStage = 2;
    open(1, 2);
    EXPECT_EQ(prepare->m_ptrBattlePrepare_RewardPanel1->getPositionX() - withoutDiamond, 104.f);
}

TEST_F(BattlePrepareTest, TheTipsDescribeTheConsumablesAndTheDroppedPiece) {
    open(1, 1);
    prepare->rewardTipCallback(prepare->m_vPropFrames[1], Touch::ENDED);
    // The tip panel is one object kept by the screen, so this pointer can be used again below to
    // see that it gets hidden.
    BagConsumableProperty* consumable = prepare->m_ptrConsumableProperty.get();
    EXPECT_TRUE(consumable->isVisible());
    EXPECT_EQ(consumable->getParent(), prepare->m_ptrBattlePrepare_LeftDisplayPanel);
    EXPECT_EQ(consumable->m_ptrBagConsumable_NameImage->getTextureFile(), "Bag_DrugName.png");
    EXPECT_FALSE(consumable->m_ptrBag_ConsumableUseButton->isVisible());

    // The expected texts carry no percent sign; whether a value is a percentage shows only in the
    // separate sign picture next to it, hence the two flags.
    struct Case {
        E piece;
        std::string first, second;
        bool firstPercent, secondPercent;
        std::string secondIcon;
    };
    const Case cases[] = {
        {E(E::Serial(7), E::Weapon, false, 0, 1, 0, 0), "23", "2", false, true, "Shop_EquipCritProbability.png"},
        {E(E::Serial(6), E::Weapon, false, 0, 1, 0, 0), "32", "2", false, true, "Shop_EquipAgility.png"},
    };
    BagEquipedProperty* equipment = prepare->m_ptrEquipedProperty.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Replaces the stage's drop, so the tip can be checked for any piece without finding a
        // stage that gives it.
        prepare->m_previewEquipment = c.piece;
        prepare->rewardTipCallback(prepare->m_ptrBattlePrepare_EquipFragmentBackground, Touch::ENDED);
        EXPECT_TRUE(equipment->isVisible());
        // Opening the piece's tip closes the consumable's, so the two are not on show together.
        EXPECT_FALSE(consumable->isVisible());
        EXPECT_TRUE(prepare->m_ptrBattlePrepare_EquipFragmentMark2->isVisible());
        EXPECT_EQ(text(equipment->m_ptrBag_Property1Label), c.first);
        EXPECT_EQ(text(equipment->m_ptrBag_Property2Label), c.second);
        EXPECT_EQ(text(equipment->m_ptrBag_EnpowerLevelLabel), "0");
        EXPECT_EQ(equipment->m_ptrBagEquiped_Per1_1->isVisible(), c.firstPercent);
        EXPECT_EQ(equipment->m_ptrBagEquiped_Per1_2->isVisible(), c.secondPercent);
        EXPECT_EQ(equipment->m_ptrBag_Equipment_Property1->getTextureFile(), "Shop_EquipAttack.png");
        EXPECT_EQ(equipment->m_ptrBag_Equipment_Property2->getTextureFile(), c.secondIcon);
    }
    // A flag's first value is a fraction, unlike a weapon's attack. It is shown times 100 with the
    // remainder cut off, so 0.25 would read 25, and its percent sign is on.
    const E flag(E::Serial(6), E::Flag, false, 0, 1, 0, 0);
    prepare->m_previewEquipment = flag;
    prepare->rewardTipCallback(prepare->m_ptrBattlePrepare_EquipFragmentBackground, Touch::ENDED);
    EXPECT_EQ(text(equipment->m_ptrBag_Property1Label),
              Util::TtoS(static_cast<int>(flag.m_vBonusValues[0] * 100.f)));
    EXPECT_TRUE(equipment->m_ptrBagEquiped_Per1_1->isVisible());

    // A touch on the screen itself closes the tip and removes the mark from the piece.
    prepare->onTouchBegan(nullptr, nullptr);
    EXPECT_FALSE(equipment->isVisible());
    EXPECT_FALSE(prepare->m_ptrBattlePrepare_EquipFragmentMark2->isVisible());
}

// --- the begin button and the way back

TEST_F(BattlePrepareTest, TheBeginButtonWarnsOfAFullBagOnceThenStarts) {
    // The pairs kind / 5 and kind % 5 make 17 different pieces, from (0, 0) to (3, 1), so no two
    // are the same. The assertion below confirms that they fill the bag exactly.
    for (int kind = 0; kind < 17; ++kind) {
        player()->m_vFragments.push_back(E(E::Serial(kind / 5), E::Type(kind % 5), true, 0, 1, 0, 0));
    }
    ASSERT_EQ(Player::getSupplyBagUsedSize(), Player::SUPPLY_BAG_SIZE);
    open(2, 5);
    // Discards the calls recorded while opening, so what is read afterwards comes from the button
    // alone.
    takeJavaCalls();
    prepare->battleBeginButtonCallback(prepare->m_ptrBattlePrepare_BeginBattleButton, Touch::ENDED);
    EXPECT_TRUE(prepare->m_ptrDialogBoxLayer->m_ptrBuyBagTipPanel->isVisible());
    EXPECT_TRUE(takeJavaCalls().empty());
    runFrames(4);
    // The same tap now passes, with the bag still full: the warning is given once and does not
    // block the start.
    prepare->battleBeginButtonCallback(prepare->m_ptrBattlePrepare_BeginBattleButton, Touch::ENDED);
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"startLevel \"2-5\""}));
    EXPECT_FALSE(prepare->getTitleLayer()->m_ptrChapterLabel->isVisible());
    player()->m_vFragments.clear();
}

// Begin with skill 0 on `skillSlot` of the screen, while a hero was bought in the shop meanwhile.
struct BeginCase {
    int chapter, stage;
    // The slot set in the screen's working list before the tap; -1 leaves the skill unchosen.
    int skillSlot;
    // How many times the profile is saved by the tap: 1 when the choice differs from the stored
    // one, otherwise 0.
    int saves;
    int savedSlot;
    bool comic;
};

class BattlePrepareBeginTest : public BattlePrepareTest {
protected:
    // The order matters: progress is set before the screen opens, while the skill's slot and the
    // purchase come after it. The screen's copy therefore still has the hero locked when it writes
    // its choices back, and that must not undo the purchase.
    void begin(const BeginCase& c) {
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        open(c.chapter, c.stage);
        prepare->m_vSkills[0].dashBoardIndex = c.skillSlot;
        record(Mentor::Orvenko2).m_bLock = false;
        // Reset only now, so that saves made while opening are not counted.
        saves = 0;
        prepare->battleBeginButtonCallback(prepare->m_ptrBattlePrepare_BeginBattleButton, Touch::ENDED);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(player()->m_vSkills[0].dashBoardIndex, c.savedSlot);
        EXPECT_FALSE(record(Mentor::Orvenko2).m_bLock) << "the bought hero stays bought";
        runFrames(1);
        // The start replaces the running scene, and the first child tells which one came up. The
        // comic and loading checks are opposites, so each case demands one and excludes the other.
        engine::Node* shown = director->getRunningScene()->getChildren().front();
        EXPECT_EQ(dynamic_cast<CartoonScene*>(shown) != nullptr, c.comic);
        EXPECT_EQ(dynamic_cast<LoadingScene*>(shown) != nullptr, !c.comic);
        EXPECT_EQ(BattlePrepare::s_ptrBattlePrepareLayer, nullptr);
    }
};

TEST_F(BattlePrepareBeginTest, ALoneSkillInSlot2IsSavedInSlot1AndAComicStageGoesToTheComic) {
    // The skill is put in slot 2 with slot 1 empty. Writing back closes the gap, so the profile
    // holds slot 1 after a single save.
    begin({1, 2, 2, 1, 1, true});
}

TEST_F(BattlePrepareBeginTest, UnchangedChoicesAreNotSavedAndAPlainStageGoesToTheLoading) {
    // With the skill left at -1, the working list equals the profile and the tap starts the battle
    // without a save.
    begin({1, 3, -1, 0, -1, false});
}

TEST_F(BattlePrepareTest, TheReturnKeepsAHeroBoughtMeanwhile) {
    open(1, 1);
    // The purchase goes into the profile and the slot below into the screen's copy. The return has
    // to merge them: the lock is kept from the profile, the slot is taken from the screen.
    record(Mentor::Vessaran2).m_bLock = false;
    prepare->m_vMentorInfos[0].m_nDashBoardIndex = 1;
    tapWidget(prepare->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    EXPECT_EQ(BattlePrepare::s_ptrBattlePrepareLayer, nullptr);
    EXPECT_FALSE(record(Mentor::Vessaran2).m_bLock);
    EXPECT_EQ(record(Mentor::BovrakChieftain2).m_nDashBoardIndex, 1);
}

// --- the lessons on entry

TEST_F(BattlePrepareTest, TheFirstLessonThatAppliesOpensOnEntry) {
    struct Case {
        const char* what;
        int chapter, stage;
        // Bits of the lessons still to be taught. Several may be open at once, and the case then
        // shows which one wins.
        std::vector<int> clearBits;
        int heroLevel;
        int step; // -1: none
        int panel;
    };
    // In the first two rows bit 8 is open as well, yet the lesson of the stage's own slot is
    // chosen. On 1-3 bit 8 is the only one open and gets its turn.
    const Case cases[] = {
        {"3-4 with the slot locked", 3, 4, {4, 8}, 1, 4, 4},
        {"4-10 with the slot locked", 4, 10, {5, 8}, 1, 5, 5},
        {"1-3 chooses an assisting hero", 1, 3, {8}, 1, 8, 1},
        {"hero level 5 on 1-2 chooses a skill", 1, 2, {13}, 5, 13, 2},
        {"every lesson done", 4, 10, {}, 5, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from all lessons done and then clears the listed bits; clearing 4 and 8 leaves
        // every bit set except those two.
        player()->m_nGuideStep2 = ~0u;
        for (int bit : c.clearBits) {
            player()->m_nGuideStep2 &= ~(1u << bit);
        }
        player()->m_nHeroLv = c.heroLevel;
        open(c.chapter, c.stage);
        GuideLayer* overlay = GuideLayer::overlayOf(prepare);
        if (c.step < 0) {
            EXPECT_EQ(overlay, nullptr);
        } else {
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->step, c.step);
            EXPECT_TRUE(overlay->isPanelVisible(c.panel));
            EXPECT_EQ(overlay->getLocalZOrder(), BattlePrepare::OVERLAY_Z_ORDER);
        }
        close();
        // Removes the map as well, so the next open() builds a new one from the profile changed
        // for that case.
        mainMenu->removeFromParent();
        mainMenu = nullptr;
    }
}

TEST_F(BattlePrepareTest, LeavingForgetsTheScreenAndReleasesWhatItHeld) {
    open(1, 1);
    // Weak references do not keep their objects alive, so they turn null only if the screen was
    // the last to hold them. The assertion before closing makes sure the hero existed, or a null
    // afterwards would prove nothing.
    const engine::WeakRef<Hero> hero(prepare->m_ptrDisplayedHero.get());
    const engine::WeakRef<DialogBoxLayer> host(prepare->m_ptrDialogBoxLayer.get());
    ASSERT_NE(hero.get(), nullptr);
    close();
    EXPECT_EQ(BattlePrepare::s_ptrBattlePrepareLayer, nullptr);
    EXPECT_EQ(hero.get(), nullptr);
    EXPECT_EQ(host.get(), nullptr);
}

// --- the lists and the stand

TEST_F(BattlePrepareTest, TheSlotRulesChooseAndFreeAssistingHeroes) {
    // Frees and unlocks every hero in the profile before the screen copies it, so each case starts
    // with no one chosen.
    for (Mentor::BasicInfo& each : player()->m_vMentorInfos) {
        each.m_bLock = false;
        each.m_nDashBoardIndex = -1;
    }
    struct Case {
        const char* what;
        bool secondSlot;
        std::vector<size_t> taps;
        // The slot number of each hero, -1 for none. The next field looks at the same choice from
        // the other side: which hero each slot holds.
        std::vector<int> slots;   // of positions 0..3 of the working list
        std::vector<int> carried; // by the two slot pictures
    };
    // In the fourth row hero 0 takes slot 1 and hero 1 takes slot 2; the second tap on 0 frees
    // slot 1 and hero 3 moves into it. That leaves {-1, 2, -1, 1} by hero and {3, 1} by slot.
    const Case cases[] = {
        {"slot 2 locked: a second pick only previews", false, {0, 1}, {1, -1, -1, -1}, {0, -1}},
        {"the chosen one tapped again frees its slot", false, {0, 0}, {-1, -1, -1, -1}, {-1, -1}},
        {"both filled: a third pick previews only", true, {0, 1, 2}, {1, 2, -1, -1}, {0, 1}},
        {"free 1 while 2 is filled, pick again: slot 1", true, {0, 1, 0, 3}, {-1, 2, -1, 1}, {3, 1}},
        {"free 2 and pick: slot 2", true, {0, 1, 1, 3}, {1, -1, -1, 2}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player()->m_bMentorSlot2UnLock = c.secondSlot;
        open(1, 1);
        for (size_t tap : c.taps) {
            tapMentor(tap);
        }
        std::vector<int> slots;
        for (size_t i = 0; i < 4; ++i) {
            slots.push_back(prepare->m_vMentorInfos[i].m_nDashBoardIndex);
            // The check mark belongs to the chosen state alone: a hero that was only previewed, or
            // freed again, shows none.
            EXPECT_EQ(prepare->m_vMentorCheckBoxes[i]->isVisible(), slots.back() != -1);
            EXPECT_EQ(prepare->m_vMentorCheckBoxes[i]->isSelected(), slots.back() != -1);
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(carried(prepare->m_vSelectedMentorImages, prepare->m_vMentorInfos), c.carried);
        // The stand follows the tap, not the choice, so it shows the hero even when the tap freed
        // its slot or found no slot empty.
        EXPECT_EQ(dynamic_cast<Mentor*>(onStand())->mentorType, static_cast<int>(c.taps.back()))
            << "the last tapped is on the stand";
        close();
    }
}

TEST_F(BattlePrepareTest, ASkillAboveTheHeroLevelIsGreyAndNeverChosen) {
    open(1, 1);
    engine::ui::ImageView* locked = prepare->m_vSkillImages[Skill::HayCutter];
    EXPECT_TRUE(greyed(locked));
    EXPECT_FALSE(locked->isTouchEnabled());
    // Called directly although the picture takes no touches, to show that the handler itself also
    // refuses a locked skill.
    prepare->skillImageCallback(locked, Touch::ENDED);
    EXPECT_EQ(prepare->m_vSkills[Skill::HayCutter].dashBoardIndex, -1);

    // Choosing a skill does two things: it takes the first free slot and sets the displayed hero
    // to the state listed for that skill.
    prepare->skillImageCallback(prepare->m_vSkillImages[0], Touch::ENDED);
    EXPECT_EQ(prepare->m_vSkills[0].dashBoardIndex, 1);
    Hero* hero = prepare->m_ptrDisplayedHero.get();
    EXPECT_EQ(onStand(), hero);
    EXPECT_EQ(hero->state, Skill::s_vHeroState[0]);
    prepare->BattlePrepare_SkillNoChosenCallback(prepare->m_ptrBattlePrepare_SkillNoChosenImage, Touch::ENDED);
    EXPECT_EQ(hero->state, Skill::s_vHeroState[0]) << "the skill tab keeps the hero's animation";
    EXPECT_TRUE(prepare->m_ptrBattlePrepare_SkillPanel->isVisible());
    EXPECT_FALSE(prepare->m_ptrBattlePrepare_MentorPanel->isVisible());
}

TEST_F(BattlePrepareTest, TheStandShowsTheNumbersOfTheHeroOrOfTheAssistingHero) {
    open(1, 1);
    // Reads the six labels in a fixed order: agility, attack, defense, health, critical rate,
    // critical hit. The expected lists below follow it.
    const auto numbers = [this] {
        return std::vector<std::string>{text(prepare->m_ptrBattlePrepare_AgilityLabel),
                                        text(prepare->m_ptrBattlePrepare_AttackLabel),
                                        text(prepare->m_ptrBattlePrepare_DefenseLabel),
                                        text(prepare->m_ptrBattlePrepare_HPLabel),
                                        text(prepare->m_ptrBattlePrepare_CriticalRateLabel),
                                        text(prepare->m_ptrBattlePrepare_CriticalHitLabel)};
    };
    EXPECT_EQ(numbers(), (std::vector<std::string>{"100", "66", "100", "2497", "1", "200"}));
    prepare->showMentor(Mentor::BovrakChieftain2);
    // An assisting hero has no defense or critical values, and the labels must fall to 0 instead
    // of keeping the hero's 100, 1 and 200.
    EXPECT_EQ(numbers(), (std::vector<std::string>{"100", "69", "0", "2750", "0", "0"}));
    EXPECT_FLOAT_EQ(onStand()->getScale(), 0.9f);
    // The talent sits on the displayed hero, even while an assisting hero is on the stand, and is
    // applied when the numbers are written. It must be set before showMentor.
    prepare->m_ptrDisplayedHero->talentMentorAgility = 0.1f;
    prepare->showMentor(Mentor::Theldrin2);
    EXPECT_EQ(text(prepare->m_ptrBattlePrepare_AgilityLabel), "110");
    EXPECT_FLOAT_EQ(onStand()->getScale(), 0.8f);
    int units = 0;
    // Three units have been shown by now, so a count of 1 proves that each one took the former off
    // the stand.
    for (const engine::Node* child : prepare->m_ptrBattlePrepare_DisplayUnderImage->getParent()->getChildren()) {
        units += child->getTag() == BattlePrepare::PREVIEW_TAG ? 1 : 0;
    }
    EXPECT_EQ(units, 1) << "one unit on the stand at a time";
}

TEST_F(BattlePrepareTest, APictureGrowsUnderTheFingerAndComesBackToRest) {
    open(1, 1);
    // The handlers share one signature, so one loop can run them through a member pointer, each
    // with its own picture and resting size.
    struct Case {
        Widget* picture;
        void (BattlePrepare::*handler)(engine::Ref*, Touch);
        float touched, rest;
    };
    // The touched size is the resting size times 1.05: 0.83 gives 0.8715 and 0.85 gives 0.8925.
    // The resting size differs by list, so a handler cannot simply return to 1.
    const Case cases[] = {
        {prepare->m_vMentorImages[6], &BattlePrepare::mentorImageCallback, 0.8715f, 0.83f},
        {prepare->m_vSkillImages[0], &BattlePrepare::skillImageCallback, 0.8925f, 0.85f},
        {prepare->m_vSelectedMentorImages[0], &BattlePrepare::selectedMentorImageCallback, 1.05f, 1.f},
        {prepare->m_vSelectedSkillImages[0], &BattlePrepare::selectedSkillImageCallback, 0.8925f, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture->getName());
        std::invoke(c.handler, prepare, c.picture, Touch::BEGAN);
        EXPECT_FLOAT_EQ(c.picture->getScale(), c.touched);
        // A cancelled touch must restore the size just as a finished one does, or the picture
        // would stay enlarged when the finger slides off.
        std::invoke(c.handler, prepare, c.picture, Touch::CANCELED);
        EXPECT_FLOAT_EQ(c.picture->getScale(), c.rest);
        std::invoke(c.handler, prepare, c.picture, Touch::BEGAN);
        std::invoke(c.handler, prepare, c.picture, Touch::ENDED);
        EXPECT_FLOAT_EQ(c.picture->getScale(), c.rest);
        runFrames(4);
    }
}

TEST_F(BattlePrepareTest, TheTapAreaMovesTheHeroAloneUntilAnAssistingHeroWasShown) {
    open(1, 1);
    Hero* hero = prepare->m_ptrDisplayedHero.get();
    // The outcome depends on the present state as well as on the draw, so the unit is put to idle
    // before the scripted draw.
    hero->setState(UnitInterface::UnitStateIdle, "", true);
    Util::scriptRandom({1});
    prepare->characterBGCallback(prepare->m_ptrBattlePrepare_ClickButton, Touch::ENDED);
    EXPECT_EQ(hero->state, UnitInterface::UnitStateRun) << "from idle: attack or run";
    runFrames(4);

    prepare->showMentor(Mentor::BovrakChieftain2);
    Mentor* figure = dynamic_cast<Mentor*>(onStand());
    ASSERT_NE(figure, nullptr);
    figure->setState(UnitInterface::UnitStateIdle, "", true);
    // The figure draws first and takes attack with 0. The hero then picks from what is left, idle
    // and run, and its 0 gives idle. Both numbers are needed because the hero still moves while it
    // is off the stand.
    Util::scriptRandom({0, 0});
    prepare->characterBGCallback(prepare->m_ptrBattlePrepare_ClickButton, Touch::ENDED);
    EXPECT_EQ(figure->state, UnitInterface::UnitStateAttack);
    EXPECT_EQ(hero->state, UnitInterface::UnitStateIdle) << "the hero draws from the two the figure left";
}

// --- unlocking

TEST_F(BattlePrepareTest, TheUnlockPanelComparesWithTheChosenHeroes) {
    // Only these two are unlocked, so the tap on Orvenko2 below opens an unlock panel instead of
    // choosing it.
    record(Mentor::BovrakChieftain2).m_bLock = false;
    record(Mentor::Vessaran2).m_bLock = false;
    struct Case {
        const char* what;
        // Slot numbers of the two unlocked heroes, with -1 for a hero not chosen.
        std::vector<int> slots; // of kinds 0 and 3
        int panel;
        std::vector<std::string> attackLabels; // the panel's heroes, in order
    };
    // Attack is 50 for kind 0, 70 for kind 3 and 60 for the hero on sale, which comes last in
    // every row. The panel number equals the number of heroes chosen.
    const Case cases[] = {
        {"none chosen", {-1, -1}, 0, {"60"}},
        {"slot 1 only", {1, -1}, 1, {"50", "60"}},
        {"slot 2 only: that hero first", {-1, 2}, 1, {"70", "60"}},
        {"both", {1, 2}, 2, {"50", "70", "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(1, 10);
        // Written into the screen's copy, since that is where the panel looks up the chosen
        // heroes.
        prepare->m_vMentorInfos[0].m_nDashBoardIndex = c.slots[0];
        prepare->m_vMentorInfos[3].m_nDashBoardIndex = c.slots[1];
        tapMentor(Mentor::Orvenko2);
        for (int k = 0; k < BattlePrepare::UNLOCK_PANEL_COUNT; ++k) {
            EXPECT_EQ(prepare->m_vBuyMentorPanels[static_cast<size_t>(k)]->isVisible(), k == c.panel);
        }
        // The labels of the three panels lie in one list: panel 0 has entry 0, panel 1 entries 1
        // and 2, panel 2 entries 3 to 5. With both chosen, the three texts are therefore read from
        // 3 on.
        const size_t first = c.panel == 0 ? 0 : (c.panel == 1 ? 1 : 3);
        for (size_t k = 0; k < c.attackLabels.size(); ++k) {
            EXPECT_EQ(text(prepare->m_vAttackLabels[first + k]), c.attackLabels[k]);
        }
        close();
    }
    open(1, 10);
    prepare->m_vMentorInfos[0].m_nDashBoardIndex = 1;
    // Comparing a hero with itself gives equal values, which count as an improvement and show the
    // upward arrow.
    prepare->setUnlcokPanelInfo2(Mentor::Orvenko2, Mentor::Orvenko2);
    EXPECT_EQ(prepare->m_vBuyMentorArrows[0][0]->getTextureFile(), "BPBuyMentor_PropertyUp.png") << "equal values";
    prepare->setUnlcokPanelInfo2(Mentor::Elsmere, Mentor::Orvenko2);
    EXPECT_EQ(prepare->m_vBuyMentorArrows[0][0]->getTextureFile(), "BPBuyMentor_PropertyDown.png");
}

TEST_F(BattlePrepareTest, ATipNamesTheStageToWinBeforeAHeroIsSoldHere) {
    struct Case {
        Mentor::MentorType kind;
        int chapter, stage;
        bool tip;
    };
    // The pairs sit on either side of the limit: the tip is gone at 1-10 for Orvenko2, at 3-2 for
    // Selvyne and at 2-5 for Elsmere. Theldrin2 is for sale from 1-1.
    const Case cases[] = {
        {Mentor::Orvenko2, 1, 9, true},  {Mentor::Orvenko2, 1, 10, false}, {Mentor::Selvyne, 3, 1, true},
        {Mentor::Selvyne, 3, 2, false},  {Mentor::Elsmere, 2, 4, true},    {Mentor::Elsmere, 2, 5, false},
        {Mentor::Theldrin2, 1, 1, false},
    };
    // One screen serves all the cases, because the panel reads the player's progress each time it
    // is filled.
    open(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.chapter) + "-" + std::to_string(c.stage));
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        prepare->setUnlcokPanelInfo1(c.kind);
        EXPECT_EQ(prepare->m_vUnlockTipBGs[0]->isVisible(), c.tip);
        // The tip takes the place of the button, so a hero that is not yet for sale cannot be
        // bought from the panel.
        EXPECT_EQ(prepare->m_vBuyMentorUnlockButtons[0]->isVisible(), !c.tip);
    }
}

TEST_F(BattlePrepareTest, AnUnlockPaysOnceSavesOnceAndShowsAtOnce) {
    struct Case {
        const char* what;
        Mentor::MentorType kind;
        int coins;
        int coinsAfter;
        bool unlocked;
    };
    // 70000 coins buy exactly one Orvenko2, leaving 0; with 69999 nothing is taken and the hero
    // stays locked.
    const Case cases[] = {
        {"exactly the price", Mentor::Orvenko2, 70000, 0, true},
        {"one short", Mentor::Orvenko2, 69999, 69999, false},
        {"kind 2 with its second form", Mentor::Theldrin2, 150000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress beyond the stages that gate these heroes, so only the coins decide.
        player()->m_nChapter = 2;
        player()->m_nStage = 10;
        player()->m_nCoin = c.coins;
        open(1, 1);
        tapMentor(static_cast<size_t>(c.kind));
        std::vector<int> saved;
        // Copies the profile at the moment of saving. Checking it only after the tap would miss a
        // save made between the payment and the unlock, which would store coins gone and no hero.
        onSave = [this, &saved, &c] {
            saved = {player()->m_nCoin, record(c.kind).m_bLock ? 1 : 0,
                     player()->m_vAchievements[Achievement::SPEND_COIN_SLOT].m_nCount};
        };
        saves = 0;
        takeJavaCalls();
        prepare->unlockMentorCallback(prepare->m_vBuyMentorUnlockButtons[0], Touch::ENDED);
        // The callback refers to variables of this loop pass, so it has to be dropped before they
        // go out of scope.
        onSave = nullptr;
        EXPECT_EQ(player()->m_nCoin, c.coinsAfter);
        EXPECT_EQ(!record(c.kind).m_bLock, c.unlocked);
        EXPECT_EQ(saves, c.unlocked ? 1 : 0);
        if (c.unlocked) {
            EXPECT_EQ(saved, (std::vector<int>{0, 0, c.coins})) << "one save holds the payment, the unlock and the count";
            EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"eventLog \"" + Mentor::MENTOR_EN_NAMES[c.kind] + "\""}));
            EXPECT_FALSE(greyed(prepare->m_vMentorImages[static_cast<size_t>(c.kind)]));
            // Price tags start with kind 1, hence the index one lower than the kind.
            EXPECT_FALSE(prepare->m_vMentorPriceBGs[static_cast<size_t>(c.kind - 1)]->isVisible());
            // The screen's copy must change along with the profile, or the next tap would still
            // treat the hero as locked.
            EXPECT_FALSE(prepare->m_vMentorInfos[static_cast<size_t>(c.kind)].m_bLock);
        } else {
            EXPECT_TRUE(prepare->m_ptrDialogBoxLayer->m_ptrCoinTipPanel->isVisible());
        }
        if (c.kind == Mentor::Theldrin2) {
            EXPECT_FALSE(player()->m_vMentorInfos[Mentor::TheldrinBear2].m_bLock) << "the second form with it";
        }
        close();
        // Locks the hero again and clears the spending count, so the next case can buy the same
        // hero and compare the count with its own coins.
        record(c.kind).m_bLock = true;
        player()->m_vAchievements[Achievement::SPEND_COIN_SLOT].m_nCount = 0;
    }
}

TEST_F(BattlePrepareTest, AHeroBoughtMeanwhileIsPickedWithoutASecondPayment) {
    player()->m_nCoin = 70000;
    open(1, 1);
    // Changed after opening, so the screen's copy still says locked; the tap has to consult the
    // profile as well.
    record(Mentor::Orvenko2).m_bLock = false; // the shop over this screen sold it
    saves = 0;
    tapMentor(Mentor::Orvenko2);
    EXPECT_FALSE(prepare->m_vBuyMentorPanels[0]->isVisible()) << "no unlock panel";
    EXPECT_EQ(prepare->m_vMentorInfos[Mentor::Orvenko2].m_nDashBoardIndex, 1) << "picked as an unlocked hero";
    EXPECT_FALSE(greyed(prepare->m_vMentorImages[Mentor::Orvenko2]));
    // The coins would exactly cover the price of 70000, so an unchanged amount shows that nothing
    // was charged, not that the player could not pay.
    EXPECT_EQ(player()->m_nCoin, 70000);
    EXPECT_EQ(saves, 0);
}

TEST_F(BattlePrepareTest, AnEarlyPurchaseMarksTheHandbook) {
    struct Case {
        int chapter, stage;
        bool mentorMark, soldierMark;
    };
    // The marks are set at 2-1 and no longer at 2-2, so the limit lies between these two stages.
    for (const Case& c : {Case{2, 1, true, true}, Case{2, 2, false, false}}) {
        SCOPED_TRACE(c.stage);
        // Cleared for each case, or the marks set at 2-1 would still be there at 2-2.
        player()->BookNewMarks = {};
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        open(1, 1);
        // Called on its own, without coins or a panel, to look only at what follows a completed
        // purchase.
        prepare->buyMentorSuccessAction(Mentor::Elsmere);
        EXPECT_EQ(player()->BookNewMarks[1], c.mentorMark);
        EXPECT_EQ(player()->BookNewMarks[3], c.soldierMark);
        close();
    }
}

} // namespace
