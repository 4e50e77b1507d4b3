// The hero sheet: the hero on its ground with its statistics and experience, the skill cells' markers,
// the skill detail panel, the upgrades and what they charge and save, the tabs and their lessons.
#include "game/development/NewCharacterLayer.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewTalent.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/services/RandomScript.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ui::TextAtlas;
using engine::ui::Widget;
using Marker = NewCharacterLayer::Marker;
constexpr auto ENDED = Widget::TouchEventType::ENDED;
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// The tests open the sheet over a real main menu, because the menu creates the hero that the sheet
// shows. Most input goes through taps on widgets, so visibility, the touch state and whatever lies
// on top count as they do in play. A few tests call a callback directly where they need the
// handler itself.
class NewCharacterLayerTest : public testsupport::MenuFixture {
protected:
    // The base has to run first, as it provides the profile that the later lines change. The
    // skeleton must be in the cache before the main menu builds its hero in openSheet.
    void SetUp() override {
        MenuFixture::SetUp();
        Hero::SPINE_RES = HERO_SKELETON;
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        // A hero without add-ons, and every lesson behind the player unless a test brings one back.
        player()->m_vEquipments.clear();
        player()->m_vTalentPoints.clear();
        player()->m_nGuideStep2 = ~0u;
        // A test that needs another level writes it after this and before it opens the sheet.
        resetSkills();
    }
    void TearDown() override {
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // The map with its hero at `heroLevel`, then the hero sheet over it.
    NewCharacterLayer* openSheet(int heroLevel = 1) {
        // The level is written before the menu is made, so that the hero and then the sheet are
        // both built from it. The coins, the experience and the skill levels have to be in the
        // profile by now for the same reason.
        player()->m_nHeroLv = heroLevel;
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
        sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        // The sheet is a child of the menu. Removing mainMenu therefore ends both, which the table
        // tests do after each row.
        mainMenu->addChild(sheet);
        runFrames(1);
        return sheet;
    }

    // Every skill back at level 1, for the next case of a table.
    static void resetSkills() {
        for (Skill& each : player()->m_vSkills) {
            each.level = 1;
        }
    }

    // The value of the skill type is also the index of the skill in the profile and of its cell on
    // the sheet, so the three must keep the same order.
    Skill& skill(Skill::SkillType type) { return player()->m_vSkills[static_cast<size_t>(type)]; }

    // The one marker cell `cell` shows; fails when not exactly one shows.
    Marker shownMarker(int cell) const {
        std::vector<Marker> shown;
        if (sheet->upgradeButtons[cell]->isVisible()) {
            shown.push_back(Marker::Upgrade);
        }
        if (sheet->greyUpgradeSprites[cell]->isVisible()) {
            shown.push_back(Marker::GreyUpgrade);
        }
        if (sheet->maxLvSprites[cell]->isVisible()) {
            shown.push_back(Marker::MaxLevel);
        }
        if (sheet->unlockSprites[cell]->isVisible()) {
            shown.push_back(Marker::Unlock);
        }
        EXPECT_EQ(shown.size(), 1u) << "cell " << cell;
        return shown.empty() ? Marker::Upgrade : shown.front();
    }

    static std::string text(const TextAtlas* label) { return label ? label->getString() : "<none>"; }
    static bool greyed(const engine::Node* node) { return node->getChildByName("GreyEffect") != nullptr; }
    // A second copy on the same node would escape a lookup by name, so the copies are counted
    // where repeated greying is tested.
    static int greyCopies(const engine::Node* node) {
        int copies = 0;
        for (const engine::Node* child : node->getChildren()) {
            copies += child->getName() == "GreyEffect" ? 1 : 0;
        }
        return copies;
    }

    // This is a real tap at the cell's place and not a call of its callback, so two taps in a row
    // need some frames between them to get past the double-tap guard.
    void openPanel(Skill::SkillType type) { tapWidget(sheet->skillCells[static_cast<size_t>(type)]); }
    void pressPanelUpgrade() { tapWidget(sheet->m_ptrCharacter_SkillUpgradeButton); }

    MainMenuScene* mainMenu = nullptr;
    NewCharacterLayer* sheet = nullptr;
};

TEST_F(NewCharacterLayerTest, EachCellShowsTheOneMarkerItsLevelAndTheHeroLevelGive) {
    struct Case {
        const char* name;
        int heroLevel;
        Skill::SkillType type;
        int level;
        Marker expected;
    };
    // For WhirlWind the limit is the hero's level: at hero 5, level 4 can rise and level 5 cannot.
    // Level 20 shows the maximum even though the hero is at 5, so the maximum is looked at before
    // the hero's level. RushKill is already grey at level 1 with the same hero, so the room a hero
    // level gives differs between skills.
    const Case cases[] = {
        {"new hero, WhirlWind at 1 is not yet upgradable", 1, Skill::WhirlWind, 1, Marker::GreyUpgrade},
        {"new hero, MirrorMaster is locked", 1, Skill::MirrorMaster, 1, Marker::Unlock},
        {"new hero, HayCutter is locked", 1, Skill::HayCutter, 1, Marker::Unlock},
        {"hero 5, WhirlWind at 4", 5, Skill::WhirlWind, 4, Marker::Upgrade},
        {"hero 5, WhirlWind at 5", 5, Skill::WhirlWind, 5, Marker::GreyUpgrade},
        {"hero 5, WhirlWind at 20", 5, Skill::WhirlWind, 20, Marker::MaxLevel},
        {"hero 5, RushKill at 1", 5, Skill::RushKill, 1, Marker::GreyUpgrade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSkills();
        // The level is set before the sheet opens, so the marker checked is the one the sheet
        // shows on entry.
        skill(c.type).level = c.level;
        openSheet(c.heroLevel);
        EXPECT_EQ(shownMarker(c.type), c.expected);
        mainMenu->removeFromParent();
    }
}

TEST_F(NewCharacterLayerTest, ANewHeroSeesTheUnlockLevelsAndLockedIconsOfItsSevenLockedSkills) {
    openSheet(1);
    // The list begins with cell 1, because cell 0 is open from the start. Cell n therefore finds
    // its level at n - 1.
    const std::vector<std::string> unlockLevels = {"3", "5", "7", "10", "13", "16", "20"};
    EXPECT_FALSE(greyed(sheet->skillCells[0])) << "WhirlWind is unlocked";
    for (int cell = 1; cell < NewCharacterLayer::SKILL_CELL_COUNT; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(shownMarker(cell), Marker::Unlock);
        // The lock picture sits on the grey copy and not on the cell itself, so one copy must
        // exist before its children are looked at.
        ASSERT_EQ(greyCopies(sheet->skillCells[cell]), 1) << "one grey copy under the lock";
        const engine::Node* cover = sheet->skillCells[cell]->getChildByName("GreyEffect");
        ASSERT_FALSE(cover->getChildren().empty()) << "the lock picture over the copy";
        // The label with the required level is the first child of the unlock marker. The cast and
        // the assert after it catch another node in that place before its text is read.
        const engine::Node* labelNode = sheet->unlockSprites[cell]->getChildren().at(0);
        const auto* label = dynamic_cast<const TextAtlas*>(labelNode);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), unlockLevels[cell - 1]);
        EXPECT_EQ(label->getPosition(), engine::Vec2(21, 20));
        // The unlock marker takes the place of the upgrade button, so the two must share a
        // position and only one of them may be visible.
        EXPECT_EQ(sheet->unlockSprites[cell]->getPosition(), sheet->upgradeButtons[cell]->getPosition());
    }
    EXPECT_EQ(sheet->upgradeButtons[4]->getPosition(), engine::Vec2(523, 78));
    // The number in a picture's name does not follow the cell order here: cell 2 shows number 4
    // and cell 3 number 3. Building the names from the cell index would swap the two.
    EXPECT_EQ(sheet->m_ptrCharacter_SkillNames[2]->getTextureFile(), "SteelSage_Skill4Name.png");
    EXPECT_EQ(sheet->m_ptrCharacter_SkillNames[3]->getTextureFile(), "SteelSage_Skill3Name.png");
}

TEST_F(NewCharacterLayerTest, TheStatisticsAndExperienceFollowTheHeroLevel) {
    struct Case {
        int heroLevel;
        int experience;
        std::vector<std::string> stats; // attack, hp, agility, critical hit, critical rate, defence, level
        std::string gained;
        std::string needed;
        float bar;
    };
    // At level 10 the hero has 527 of the 1347 that the level needs. That is 39.1 percent, cut to
    // 39. At level 40 there is no next level, so both numbers and the bar read 0 however large the
    // stored experience is.
    const Case cases[] = {
        {1, 0, {"66", "2497", "100", "200", "1", "100", "1"}, "0", "18", 0.f},
        {10, 5000, {}, "527", "1347", 39.f},
        {40, 999999, {}, "0", "0", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroLevel);
        player()->m_nHeroExp = c.experience;
        openSheet(c.heroLevel);
        // An empty list means that the row looks at the experience alone.
        if (!c.stats.empty()) {
            const std::vector<std::string> shown = {
                text(sheet->m_ptrCharacter_AttackLabel),   text(sheet->m_ptrCharacter_HpLabel),
                text(sheet->m_ptrCharacter_AgilityLabel),  text(sheet->m_ptrCharacter_CritHitLabel),
                text(sheet->m_ptrCharacter_CritRateLabel), text(sheet->m_ptrCharacter_DefenseLabel),
                text(sheet->m_ptrCharacter_LvNumLabel)};
            EXPECT_EQ(shown, c.stats);
        }
        EXPECT_EQ(text(sheet->m_ptrCharacter_CurrentExpLabel), c.gained);
        EXPECT_EQ(text(sheet->m_ptrCharacter_NextExpLabel), c.needed);
        EXPECT_EQ(sheet->m_ptrCharacter_ExperienceBar->getPercent(), c.bar);
        mainMenu->removeFromParent();
    }
}

TEST_F(NewCharacterLayerTest, TheHeroStandsIdleOnTheGroundPictureAndGoesBackIdleWhenTheSheetCloses) {
    openSheet(1);
    Hero* hero = Hero::s_ptrHero;
    ASSERT_NE(hero, nullptr);
    // The sheet does not make a hero of its own. It borrows the main menu's and moves it under its
    // panel, so there is one hero with one state for both.
    EXPECT_EQ(hero->getParent(), sheet->m_ptrCharacter_HeroPanel);
    EXPECT_EQ(hero->getPosition(), sheet->m_ptrCharacter_GroundImage->getPosition());
    EXPECT_EQ(hero->getScale(), NewCharacterLayer::HERO_SCALE);
    EXPECT_EQ(hero->getLocalZOrder(), NewCharacterLayer::HERO_Z_ORDER);

    openPanel(Skill::WhirlWind);
    EXPECT_EQ(hero->state, Skill::s_vHeroState[0]) << "the cell plays its skill on the hero";
    // Only the sheet is removed and the menu stays, as when a player closes it. The hero must
    // outlive the sheet, leave the skill's animation and be idle again, since the map goes on
    // using the same object.
    sheet->removeFromParent();
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr);
    EXPECT_EQ(hero->state, UnitInterface::UnitStateIdle);
    EXPECT_EQ(Hero::s_ptrHero, hero) << "the main menu keeps its hero";
}

TEST_F(NewCharacterLayerTest, TappingTheHeroPicksItsNextAnimationFromWhatItPlays) {
    openSheet(1);
    Hero* hero = Hero::s_ptrHero;
    ASSERT_NE(hero, nullptr);
    struct Case {
        const char* name;
        int state;
        int draw;
        int expected;
    };
    // A tap picks between two animations, and the one now playing is not among them: idle offers
    // attack or run, and running offers attack or idle. A skill animation goes back to idle
    // without a draw, which the -1 stands for.
    const Case cases[] = {
        {"a skill animation goes back to idle", Hero::HeroStateWhirlWind, -1, UnitInterface::UnitStateIdle},
        {"idle, first pick: the suit's attack", UnitInterface::UnitStateIdle, 0, hero->getSuitAttackState()},
        {"idle, second pick: run", UnitInterface::UnitStateIdle, 1, UnitInterface::UnitStateRun},
        {"running, first pick: the suit's attack", UnitInterface::UnitStateRun, 0, hero->getSuitAttackState()},
        {"running, second pick: idle", UnitInterface::UnitStateRun, 1, UnitInterface::UnitStateIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row sets its own starting state, so no row depends on what the tap before it
        // picked. The state is also the index of its animation's name.
        hero->setState(c.state, Hero::ARMATURE_STATE[static_cast<size_t>(c.state)], true);
        // The script holds exactly the draw the row expects, or none, which makes the random pick
        // repeatable.
        Util::scriptRandom(c.draw < 0 ? std::vector<int>{} : std::vector<int>{c.draw});
        sheet->clickHeroButtonCallback(sheet->m_ptrCharacter_ClickButton, ENDED);
        EXPECT_EQ(hero->state, c.expected);
        // A draw left over would mean that the tap picked without asking for a random number, even
        // if the state happened to match.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
        runFrames(4); // past the double-tap guard
    }
}

TEST_F(NewCharacterLayerTest, TheDetailPanelShowsTheSkillsLevelEffectPriceAndTips) {
    struct Case {
        const char* name;
        int heroLevel;
        Skill::SkillType type;
        int level;
        // current level, next level, current effect, next effect, price ("-": hidden, "": not looked at)
        std::vector<std::string> labels;
        std::string priceIcon;
        bool maxTip;
        std::string unlockLevel; // empty: no unlock tip
    };
    // At level 20 the next level, the next effect and the price are all hidden and the maximum tip
    // takes over. A locked skill still shows levels 1 and 2 but no price, and it names the hero
    // level that opens it.
    const Case cases[] = {
        {"WhirlWind at 1", 1, Skill::WhirlWind, 1, {"1", "2", "221", "280", "154"}, "Character_Coin.png", false, ""},
        {"WhirlWind at 20", 20, Skill::WhirlWind, 20, {"20", "-", "", "-", "-"}, "", true, ""},
        {"a locked VORNASKE", 1, Skill::VORNASKE, 1, {"1", "2", "", "", "-"}, "", false, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skill(c.type).level = c.level;
        openSheet(c.heroLevel);
        openPanel(c.type);
        ASSERT_TRUE(sheet->m_ptrCharacter_SkillPropertyBackGround->isVisible());
        // This array follows the order of the labels in a row: current level, next level, current
        // effect, next effect, price. The loop pairs them by index, so a change in one order needs
        // the same change in the other.
        const TextAtlas* labels[] = {sheet->m_ptrCharacter_SkillCurrentLvLabel, sheet->m_ptrCharacter_SkillNextLvLabel,
                                     sheet->m_ptrCharacter_SkillCurrentEffectLabel,
                                     sheet->m_ptrCharacter_SkillNextEffectLabel,
                                     sheet->m_ptrCharacter_SkillNeedCoinLabel};
        for (size_t k = 0; k < c.labels.size(); ++k) {
            if (c.labels[k] == "-") {
                EXPECT_FALSE(labels[k]->isVisible()) << "label " << k;
            } else if (!c.labels[k].empty()) {
                EXPECT_TRUE(labels[k]->isVisible()) << "label " << k;
                EXPECT_EQ(labels[k]->getString(), c.labels[k]) << "label " << k;
            }
        }
        // Both directions are checked here and for the two tips below: an empty value in the row
        // requires the widget to be hidden, so nothing may remain visible by accident.
        EXPECT_EQ(sheet->m_ptrCharacter_SkillPriceIcon->isVisible(), !c.priceIcon.empty());
        if (!c.priceIcon.empty()) {
            EXPECT_EQ(sheet->m_ptrCharacter_SkillPriceIcon->getTextureFile(), c.priceIcon);
        }
        EXPECT_EQ(sheet->m_ptrCharacter_SkillMaxLvTip->isVisible(), c.maxTip);
        EXPECT_EQ(sheet->m_ptrCharacter_SkillUnlockTip->isVisible(), !c.unlockLevel.empty());
        if (!c.unlockLevel.empty()) {
            EXPECT_EQ(text(sheet->m_ptrCharacter_SkillUnlockLvLabel), c.unlockLevel);
        }
        EXPECT_EQ(sheet->m_ptrCharacter_SkillName->getTextureFile(),
                  NewCharacterLayer::s_vSteelSageSkillName[static_cast<size_t>(c.type)]);
        EXPECT_EQ(sheet->m_ptrCharacter_SkillImage->getTextureFile(),
                  Skill::s_vSkillResNames[static_cast<size_t>(c.type)]);
        mainMenu->removeFromParent();
        // The next row may set another skill, so this one's level must not stay behind in the
        // profile.
        resetSkills();
    }
}

TEST_F(NewCharacterLayerTest, MirrorMasterShowsItsCloneRowsAndTheOtherKindsTheirPictures) {
    openSheet(5);
    openPanel(Skill::MirrorMaster);
    // At level 1 the skill makes one clone and level 2 adds none, while the strength rises from 30
    // to 40. The two rows are separate labels for that reason.
    EXPECT_EQ(text(sheet->m_ptrCharacter_CurMirrorCount), "1");
    EXPECT_EQ(text(sheet->m_ptrCharacter_NextMirrorCount), "1");
    EXPECT_EQ(text(sheet->m_ptrCharacter_CurMirrorPer), "30");
    EXPECT_EQ(text(sheet->m_ptrCharacter_NextMirrorPer), "40");
    // The widgets are of different classes, so they are cast to their common base to form one
    // list.
    for (const Widget* shown : {static_cast<const Widget*>(sheet->m_ptrCharacter_CurMirrorPer),
                                static_cast<const Widget*>(sheet->m_ptrCharacter_MirrorPercent2),
                                static_cast<const Widget*>(sheet->m_ptrCharacter_HitImage_1),
                                static_cast<const Widget*>(sheet->m_ptrCharacter_MirrorSlashImage2)}) {
        EXPECT_TRUE(shown->isVisible()) << shown->getName();
    }
    // The clone rows take the place of the ordinary effect label and its picture. If those stayed
    // visible, the two displays would lie over each other.
    for (const Widget* hidden : {static_cast<const Widget*>(sheet->m_ptrCharacter_SkillCurrentEffectLabel),
                                 static_cast<const Widget*>(sheet->m_ptrCharacter_HitImage),
                                 static_cast<const Widget*>(sheet->m_ptrCharacter_MirrorSlashImage3)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->getName();
    }
    // a strength narrower than 40 has its percent sign 14 to its right
    const TextAtlas* strength = sheet->m_ptrCharacter_CurMirrorPer;
    // The distance of 14 applies to a narrow number only, so the width is made certain before the
    // position is checked.
    ASSERT_LT(strength->getContentSize().width, 40.f);
    EXPECT_EQ(sheet->m_ptrCharacter_MirrorPercent1->getPositionX(),
              strength->getPositionX() + strength->getContentSize().width + 14);
    EXPECT_EQ(sheet->m_ptrCharacter_SkillTypeImage->getTextureFile(), "Character_SkillType1.png");

    // The same panel is used for each kind in turn. After the totem has put its own picture into
    // the effect image, RushKill must bring the ordinary one back, so the order of these rows
    // shows that the picture is set anew on each opening.
    const std::pair<Skill::SkillType, std::pair<const char*, const char*>> pictures[] = {
        {Skill::HpTotem, {"HpTotemEffect.png", "Character_SkillType1.png"}},
        {Skill::RushKill, {"Character_HitImage.png", "Character_SkillType1.png"}},
        {Skill::WhirlWind, {"Character_HitImage.png", "Character_SkillType2.png"}},
    };
    for (const auto& [type, expected] : pictures) {
        SCOPED_TRACE(type);
        // The frames let the guard against double taps run out. Without them the tap on the next
        // cell could be ignored and the panel would still show the kind before it.
        runFrames(4);
        openPanel(type);
        EXPECT_EQ(sheet->m_ptrCharacter_HitImage->getTextureFile(), expected.first);
        EXPECT_EQ(sheet->m_ptrCharacter_SkillTypeImage->getTextureFile(), expected.second);
    }
}

TEST_F(NewCharacterLayerTest, AMaxedSkillGreysTheButtonOnceHoweverOftenItIsShown) {
    skill(Skill::WhirlWind).level = 20;
    openSheet(20);
    // Each round both opens the panel and presses the button, so either action would leave extra
    // grey copies by the third round if it added one every time.
    for (int open = 0; open < 3; ++open) {
        openPanel(Skill::WhirlWind);
        runFrames(4);
        pressPanelUpgrade();
        runFrames(4);
    }
    // A press on a skill at its highest level must not raise it, whatever the hero's level allows.
    EXPECT_EQ(skill(Skill::WhirlWind).level, 20);
    EXPECT_EQ(greyCopies(sheet->m_ptrCharacter_SkillUpgradeButton), 1);
    EXPECT_EQ(shownMarker(0), Marker::MaxLevel);
}

TEST_F(NewCharacterLayerTest, AnUpgradeChargesItsPriceOnceWithinTheHeroLevelAndSavesWhatItChanged) {
    struct Case {
        const char* name;
        int heroLevel;
        Skill::SkillType type;
        int level;
        int coins;
        int diamonds;
        int levelAfter;
        int coinsAfter;
        int diamondsAfter;
        const char* tip; // the dialog host's panel shown, or null
    };
    // The price is compared with what the player has, and an equal amount is enough: 400 coins pay
    // for 400 and leave 0, while 399 leave everything as it was and show the tip. MirrorMaster
    // from 15 to 16 is paid in diamonds, so the currency depends on the level as well as the
    // skill.
    const Case cases[] = {
        {"WhirlWind 4 to 5 for 400 coins", 5, Skill::WhirlWind, 4, 1000, 0, 5, 600, 0, nullptr},
        {"exactly the price leaves nothing", 5, Skill::WhirlWind, 4, 400, 0, 5, 0, 0, nullptr},
        {"one coin short shows the coin tip", 5, Skill::WhirlWind, 4, 399, 0, 4, 399, 0, "CoinTipPanel"},
        {"MirrorMaster 15 to 16 for 10 diamonds", 18, Skill::MirrorMaster, 15, 0, 10, 16, 0, 0, nullptr},
        {"a diamond short shows the diamond tip", 18, Skill::MirrorMaster, 15, 0, 9, 15, 0, 9, "DiamondTipPanel"},
        {"above the hero level nothing is charged", 5, Skill::WhirlWind, 5, 1000, 0, 5, 1000, 0, nullptr},
        {"a locked skill is refused", 1, Skill::HayCutter, 1, 1000, 100, 1, 1000, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSkills();
        skill(c.type).level = c.level;
        // Both currencies are set in every row, because the profile keeps what the row before it
        // left over.
        player()->m_nCoin = c.coins;
        player()->m_nDiamond = c.diamonds;
        openSheet(c.heroLevel);
        openPanel(c.type);
        const int savesBefore = saves;
        // Opening the sheet and the panel may have made calls of their own. Taking them here
        // leaves the later list with those of the presses alone.
        takeJavaCalls();
        pressPanelUpgrade();
        runFrames(4);
        // After 4 to 5 the skill stands at the hero's level, so the second press finds no room and
        // the other 600 coins stay. In the diamond row the second press comes with no diamonds
        // left and still no tip appears, so a level without room is refused before the price is
        // looked at.
        pressPanelUpgrade(); // a second press pays again only where the first left room
        EXPECT_EQ(skill(c.type).level, c.levelAfter);
        EXPECT_EQ(player()->m_nCoin, c.coinsAfter);
        EXPECT_EQ(player()->m_nDiamond, c.diamondsAfter);
        const bool paid = c.levelAfter != c.level;
        // One save and one logged event belong to a paid upgrade. A refused press must cause
        // neither, even where it shows a tip.
        EXPECT_EQ(saves - savesBefore, paid ? 1 : 0);
        const std::vector<std::string> calls = takeJavaCalls();
        EXPECT_EQ(calls.size(), paid ? 1u : 0u);
        DialogBoxLayer* host = sheet->dialogBox.get();
        // The dialog host exists in every row, so being a child of the sheet is what tells that a
        // tip is shown.
        EXPECT_EQ(host->getParent() == sheet, c.tip != nullptr);
        if (c.tip) {
            const Widget* tip = std::string(c.tip) == "CoinTipPanel" ? host->m_ptrCoinTipPanel
                                                                      : host->m_ptrDiamondTipPanel;
            EXPECT_TRUE(tip->isVisible());
        }
        mainMenu->removeFromParent();
    }
}

TEST_F(NewCharacterLayerTest, TheSaveOfAnUpgradeHoldsTheCoinsTheLevelAndTheSpendingCount) {
    skill(Skill::WhirlWind).level = 1;
    player()->m_nCoin = 1000;
    openSheet(5);
    openPanel(Skill::WhirlWind);
    takeJavaCalls();
    std::vector<int> saved;
    // The values are copied at the moment of the save, not after the press. The coins, the level
    // and the spending count must all be changed by then, or a game closed right afterwards would
    // come back with a part of the upgrade.
    onSave = [this, &saved] {
        saved = {player()->m_nCoin, skill(Skill::WhirlWind).level,
                 player()->m_vAchievements[Achievement::SPEND_COIN_SLOT].m_nCount};
    };
    pressPanelUpgrade();
    // The hook refers to the local list and is cleared as soon as the press is done, so that a
    // later save cannot reach it.
    onSave = nullptr;
    // The price at level 1 is 154, so 1000 coins become 846, and the spending count grows by the
    // same 154.
    EXPECT_EQ(saved, (std::vector<int>{846, 2, 154}));
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"eventLog \"WhirlWind_Upgrade\""}));
    EXPECT_EQ(text(sheet->m_ptrCharacter_SkillCurrentLvLabel), "2");
    bool effect = false;
    // The effect has no member to look it up by here, so it is found by its type among the hero's
    // children.
    for (const engine::Node* child : Hero::s_ptrHero->getChildren()) {
        effect = effect || dynamic_cast<const engine::ParticleSystem*>(child) != nullptr;
    }
    EXPECT_TRUE(effect) << "the upgrade effect plays on the hero";
    // At sixty frames a second this is a little over 2 s, enough for the effect to end and remove
    // itself from the hero.
    runFrames(130);
    for (const engine::Node* child : Hero::s_ptrHero->getChildren()) {
        EXPECT_EQ(dynamic_cast<const engine::ParticleSystem*>(child), nullptr) << "gone after 2 s";
    }
}

TEST_F(NewCharacterLayerTest, ACellsOwnButtonUpgradesWithThePanelClosedAndTheMarkerFollows) {
    skill(Skill::WhirlWind).level = 3;
    player()->m_nCoin = 100000;
    openSheet(5);
    // Another skill's panel is opened first on purpose. The button pressed next belongs to cell 0,
    // so the upgrade must go to that cell's skill and not to the selected one.
    openPanel(Skill::RushKill);
    ASSERT_NE(sheet->selectedSkillCell, nullptr);
    runFrames(4);
    tapWidget(sheet->upgradeButtons[0]);
    EXPECT_EQ(skill(Skill::WhirlWind).level, 4);
    EXPECT_FALSE(sheet->m_ptrCharacter_SkillPropertyBackGround->isVisible());
    // A press on a cell's own button clears the selection along with closing the panel, unlike a
    // touch elsewhere, which leaves the selection in place.
    EXPECT_EQ(sheet->selectedSkillCell, nullptr);
    EXPECT_EQ(shownMarker(0), Marker::Upgrade) << "4 is still within hero level 5 - 1";
    runFrames(4);
    // The second press raises 4 to 5, which uses up the room that hero level 5 gives, so the
    // marker changes from the button to its grey form.
    tapWidget(sheet->upgradeButtons[0]);
    EXPECT_EQ(skill(Skill::WhirlWind).level, 5);
    EXPECT_EQ(shownMarker(0), Marker::GreyUpgrade);
}

TEST_F(NewCharacterLayerTest, TheFirstUpgradePressEndsTheUpgradeLessonEvenWhenRefused) {
    // Clearing the bit makes the upgrade lesson unfinished, so it can show when the sheet opens.
    player()->m_nGuideStep2 &= ~(1u << 11);
    openSheet(1);
    ASSERT_NE(GuideLayer::overlayOf(sheet), nullptr) << "the lesson shows on entry";
    EXPECT_TRUE(GuideLayer::overlayOf(sheet)->isPanelVisible(1));
    takeJavaCalls();
    sheet->skillUpgradeCallback(sheet->upgradeButtons[0], ENDED); // WhirlWind 1 at hero level 1: refused
    // The lesson is about pressing the button, so it ends before the press is judged. If it ended
    // only on success, a new hero, who cannot upgrade yet, would be left with the overlay on the
    // sheet.
    EXPECT_TRUE(GuideLayer::isStepFinished(11));
    const std::vector<std::string> calls = takeJavaCalls();
    // The logged number is one above the bit number, 12 for step 11. The list is searched and not
    // compared whole, as the press may log other things too.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "eventLog \"GuideStep12\""), calls.end());
    EXPECT_EQ(GuideLayer::overlayOf(sheet), nullptr);
    EXPECT_EQ(skill(Skill::WhirlWind).level, 1);
}

TEST_F(NewCharacterLayerTest, TheTabsSwitchPagesAndAddTheirLessonOnce) {
    // Two lessons are open, bit 2 and bit 10. The tabs must bring up the one that belongs to their
    // page and not the other.
    player()->m_nGuideStep2 &= ~((1u << 2) | (1u << 10));
    player()->m_vMentorInfos.front().m_bLock = true;
    openSheet(1);
    auto press = [this](Widget* tab) {
        sheet->tabButtonCallback(tab, ENDED);
        runFrames(1);
    };
    // The overlays are counted among the sheet's children, because a lookup that returns one
    // overlay could not show that a second was added.
    auto overlays = [this] {
        int count = 0;
        for (const engine::Node* child : sheet->getChildren()) {
            count += dynamic_cast<const GuideLayer*>(child) ? 1 : 0;
        }
        return count;
    };
    // A skill's panel is open before the tab changes, so the switch also has to close it. It would
    // otherwise stay over the new page.
    openPanel(Skill::WhirlWind);
    press(sheet->m_ptrCharacterTab_MentorNoChosen);
    EXPECT_TRUE(sheet->m_ptrCharacter_MentorPanel->isVisible());
    EXPECT_FALSE(sheet->m_ptrCharacter_HeroPanel->isVisible());
    EXPECT_FALSE(sheet->m_ptrCharacterTab_MentorNoChosen->isVisible());
    EXPECT_TRUE(sheet->m_ptrCharacterTab_MentorChosen->isVisible());
    EXPECT_TRUE(sheet->m_ptrCharacterTab_HeroNoChosen->isVisible());
    EXPECT_FALSE(sheet->m_ptrCharacter_SkillPropertyBackGround->isVisible());
    EXPECT_EQ(overlays(), 0) << "no mentor lesson while the first assisting hero is locked";

    player()->m_vMentorInfos.front().m_bLock = false;
    // The lesson is decided when the tab is pressed, so unlocking the record alone shows nothing.
    // The test leaves the page and enters it again.
    press(sheet->m_ptrCharacterTab_HeroNoChosen);
    press(sheet->m_ptrCharacterTab_MentorNoChosen);
    ASSERT_EQ(overlays(), 1);
    EXPECT_EQ(GuideLayer::overlayOf(sheet)->step, 10);
    EXPECT_TRUE(GuideLayer::overlayOf(sheet)->isPanelVisible(3));
    // The mentor lesson is taken away by hand, so the count for the talent page starts from zero.
    GuideLayer::overlayOf(sheet)->removeFromParent();

    press(sheet->m_ptrCharacterTab_TalentNoChosen);
    EXPECT_TRUE(sheet->m_ptrCharacter_TalentPanel->isVisible());
    EXPECT_EQ(sheet->talentPage->getParent(), sheet->m_ptrCharacter_TalentPanel);
    press(sheet->m_ptrCharacterTab_HeroNoChosen);
    // The talent lesson is still unfinished when its tab is pressed again, so it has to appear,
    // but the overlay from the first press must be used and not joined by another.
    press(sheet->m_ptrCharacterTab_TalentNoChosen);
    EXPECT_EQ(overlays(), 1) << "the second press shows the same lesson again";
    EXPECT_EQ(GuideLayer::overlayOf(sheet)->step, 2);
    EXPECT_TRUE(GuideLayer::overlayOf(sheet)->isPanelVisible(7));
}

TEST_F(NewCharacterLayerTest, ATouchElsewhereClosesThePanelAndKeepsTheSelection) {
    openSheet(5);
    openPanel(Skill::WhirlWind);
    ASSERT_TRUE(sheet->m_ptrCharacter_SkillPropertyBackGround->isVisible());
    // The point lies outside the cells and the panel. The tap hides the panel but leaves
    // selectedSkillCell on the cell, so code that reads the selection cannot take it as a sign
    // that the panel is open.
    tap(5, 5);
    EXPECT_FALSE(sheet->m_ptrCharacter_SkillPropertyBackGround->isVisible());
    EXPECT_EQ(sheet->selectedSkillCell, sheet->skillCells[0]);
}

} // namespace
