// Hits on the hero: the defence and the defensive add-ons, the skills' shield, death and the talent
// revive, and the fire lord's bomb.
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Emberion.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/services/RandomScript.h"
#include "game/services/Util.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using herotest::HeroField;
using testsupport::ArenaUnit;
using testsupport::TestBoss;

// A fire lord with nothing but its kind: the bomb's attacker.
class BareFireLord : public Emberion {
public:
    // The lord is made with plain new and never goes through a create call, so the constructor has
    // to set the kind itself.
    BareFireLord() { bossType = EmberionType; }
    void skill() override {}
    void skill2() override {}
};

class HeroDamage : public HeroField {
protected:
    // Defence is zeroed so that a hit costs exactly its damage unless a test sets something up. A
    // failed assertion returns from here before the null hero is touched.
    void SetUp() override {
        HeroField::SetUp();
        fighter = placeHero(1000);
        ASSERT_NE(fighter, nullptr);
        fighter->defence = 0;
        runFrames(1);
    }

    // A bare boss of `kind` in `state` at x, on the arena's boss skeleton; it does nothing by itself
    // while no frame runs.
    TestBoss* bossIn(Boss::BossType kind, int32_t state, float x) {
        TestBoss* boss = place(TestBoss::create(kind, false, BOSS), x);
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The null check below is therefore still needed, and callers can receive
        // null.
        EXPECT_NE(boss, nullptr);
        if (boss) {
            boss->state = state;
            boss->attackPower = 0;
        }
        return boss;
    }

    // Looks at direct children only and tells the numbers from other children by their type, so
    // the result is meaningful as a difference before and after a hit.
    static size_t damageNumbers(const UnitInterface* unit) {
        size_t count = 0;
        for (const engine::Node* child : unit->getChildren()) {
            count += dynamic_cast<const engine::ui::TextAtlas*>(child) ? 1 : 0;
        }
        return count;
    }

    // The tenth of the hero's full hit points the shield takes off each hit.
    int shieldCut() const { return static_cast<int>(static_cast<float>(fighter->getHP()) * 0.1f); }

    Hero* fighter = nullptr;
};

// Each row: the hero's talents and flags, who strikes, the draws the add-ons take, and what the hero
// and the attacker lose. The hero has 100000 of 100000 hp and defence 0 unless the row says otherwise.
TEST_F(HeroDamage, AHitPassesTheDefenceTheAddOnsAndTheSkillsShieldAsTheyAreSet) {
    enum Attacker { NONE, SOLDIER, BOSS_ATTACK, BOSS_SKILL, STORM, RELEASE };
    // Damage and loss are functions because some of them depend on the hero after the row's setUp
    // has run. The draws must match the rolls exactly, since the test demands that none is left
    // over.
    struct Row {
        const char* what;
        std::function<void(Hero&)> setUp;
        Attacker attacker;
        std::function<int(const Hero&)> damage;
        std::vector<int> draws;
        std::function<int(const Hero&)> loss;
        int32_t attackerLoss;
    };
    const auto fixed = [](int value) { return [value](const Hero&) { return value; }; };
    // getBattleDef turns a defence value into the factor the damage is multiplied by. The row
    // names the defence it expects to count, which lets the low-hp rows ask for 450 while the
    // field holds 300.
    const auto defended = [](int value, int32_t defenceValue) {
        return [value, defenceValue](const Hero& hero) {
            return static_cast<int>(static_cast<float>(value) * hero.getBattleDef(defenceValue));
        };
    };
    // A hit relative to the shield's cut: -1 gives 9999, which the shield swallows whole, and 300
    // gives 10300.
    const auto aboveCut = [this](int over) {
        return [this, over](const Hero&) { return shieldCut() + over; };
    };
    // What gets through a raised shield. The subtraction is done in float and cut off afterwards:
    // 10300 less 10000 leaves 300.
    const auto cutOf = [this](int over) {
        return [this, over](const Hero&) {
            const int hit = shieldCut() + over;
            return static_cast<int>(static_cast<float>(hit) - static_cast<float>(fighter->getHP()) * 0.1f);
        };
    };
    const Row rows[] = {
        {"a plain hit", [](Hero&) {}, SOLDIER, fixed(1000), {}, fixed(1000), 0},
        {"the revive's immunity",
         [](Hero& h) { h.defence = Hero::IMMUNE_DEFENCE; },
         SOLDIER,
         fixed(1000),
         {},
         fixed(0),
         0},
        {"the sentinel skips thorns and dodge but not the defence",
         [](Hero& h) {
             // Thorns and a certain dodge are both switched on so that skipping them shows, as no
             // loss for the soldier and no draw taken. The huge hit points keep the hero from
             // bottoming out at 0, which would hide the real loss.
             h.defence = 300;
             h.talentThorns = 0.5f;
             h.talentDodge = 1.f;
             h.maxHp = h.hp = 2000000000;
         },
         SOLDIER,
         fixed(Hero::ADD_ON_FREE_DAMAGE),
         {},
         defended(Hero::ADD_ON_FREE_DAMAGE, 300),
         0},
        {"thorns strike back",
         [](Hero& h) { h.talentThorns = 0.5f; },
         SOLDIER,
         fixed(1000),
         {},
         fixed(1000),
         500},
        {"thorns without an attacker",
         [](Hero& h) { h.talentThorns = 0.5f; },
         NONE,
         fixed(1000),
         {},
         fixed(1000),
         0},
        {"the shield up: a hit under a tenth of the full hp",
         [](Hero& h) { h.shieldActive = true; },
         SOLDIER,
         aboveCut(-1),
         {},
         fixed(0),
         0},
        {"the shield up: the rest of a larger hit",
         [](Hero& h) { h.shieldActive = true; },
         SOLDIER,
         aboveCut(300),
         {},
         cutOf(300),
         0},
        {"the shield ready: a draw of 20 raises it for this very hit",
         [](Hero& h) { h.shieldReady = true; },
         SOLDIER,
         aboveCut(300),
         {20},
         cutOf(300),
         0},
        {"the shield ready: 21 leaves it down",
         [](Hero& h) { h.shieldReady = true; },
         SOLDIER,
         aboveCut(300),
         {21},
         aboveCut(300),
         0},
        {"the low-hp defence at 40 %",
         [](Hero& h) {
             // 40000 of 100000 is exactly 40 %, the edge that still counts. The talent then raises
             // the defence by half, from 300 to 450.
             h.defence = 300;
             h.talentLowHpDefence = 0.5f;
             h.hp = 40000;
         },
         SOLDIER,
         fixed(1000),
         {},
         defended(1000, 450),
         0},
        {"no low-hp defence at 41 %",
         [](Hero& h) {
             // One percent above the edge the talent does nothing and the plain 300 applies.
             h.defence = 300;
             h.talentLowHpDefence = 0.5f;
             h.hp = 41000;
         },
         SOLDIER,
         fixed(1000),
         {},
         defended(1000, 300),
         0},
        {"a soldier dodged on 30",
         [](Hero& h) { h.talentDodge = 0.3f; },
         SOLDIER,
         fixed(1000),
         {30},
         fixed(0),
         0},
        {"a soldier not dodged on 31",
         [](Hero& h) { h.talentDodge = 0.3f; },
         SOLDIER,
         fixed(1000),
         {31},
         fixed(1000),
         0},
        {"a boss's attack dodged",
         [](Hero& h) { h.talentDodge = 0.3f; },
         BOSS_ATTACK,
         fixed(1000),
         {30},
         fixed(0),
         0},
        {"a boss's skill never dodged",
         [](Hero& h) { h.talentDodge = 0.3f; },
         BOSS_SKILL,
         fixed(1000),
         {30},
         fixed(1000),
         0},
        {"a hit without attacker dodged",
         [](Hero& h) { h.talentDodge = 0.3f; },
         NONE,
         fixed(1000),
         {30},
         fixed(0),
         0},
        {"the fury kill drops a soldier's hit",
         [](Hero& h) { h.inFuryKill = true; },
         SOLDIER,
         fixed(1000),
         {},
         fixed(0),
         0},
        {"a skill drops a boss's skill",
         [](Hero& h) { h.state = Hero::HeroStateWhirlWind; },
         BOSS_SKILL,
         fixed(1000),
         {},
         fixed(0),
         0},
        {"the storm strikes through the fury kill",
         [](Hero& h) { h.inFuryKill = true; },
         STORM,
         fixed(1000),
         {},
         fixed(1000),
         0},
        {"the release strikes through a skill",
         [](Hero& h) { h.state = Hero::HeroStateWhirlWind; },
         RELEASE,
         fixed(1000),
         {},
         fixed(1000),
         0},
        {"the storm never heals through the shield",
         [](Hero& h) {
             // A hit of 10 less the shield's 10000 would be far below zero. The expected loss of 0
             // shows that the remainder is not handed to the hero as hit points.
             h.inFuryKill = true;
             h.shieldActive = true;
         },
         STORM,
         fixed(10),
         {},
         fixed(0),
         0},
    };
    Soldier* soldier = grunt(1300, 100000);
    ASSERT_NE(soldier, nullptr);
    // What a boss's strike counts as depends on its kind and its state together, so one kind
    // appears twice, once attacking and once in a skill. No frame runs in the loop below, which
    // keeps these states as set.
    const std::map<Attacker, UnitInterface*> attackers = {
        {NONE, nullptr},
        {SOLDIER, soldier},
        {BOSS_ATTACK, bossIn(Boss::GorvashType, Boss::UnitStateAttack, 1400)},
        {BOSS_SKILL, bossIn(Boss::GorvashType, Boss::BossStateSkill1, 1400)},
        {STORM, bossIn(Boss::XalthuunType, Boss::BossStateSkill1, 1400)},
        {RELEASE, bossIn(Boss::EmberionType, Boss::BossStateSkill4End, 1400)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Hero& hero = *fighter;
        // The hero is shared by all rows, so each field that any setUp touches is put back first.
        // A new row that changes another field needs a line here too, or it will leak into the
        // rows after it.
        hero.maxHp = hero.hp = 100000;
        hero.state = Hero::UnitStateIdle;
        hero.defence = 0;
        hero.talentThorns = hero.talentDodge = hero.talentLowHpDefence = 0.f;
        hero.shieldReady = hero.shieldActive = hero.inFuryKill = false;
        soldier->hp = soldier->maxHp;
        soldier->addOnMark = false;
        row.setUp(hero);
        UnitInterface* attacker = attackers.at(row.attacker);
        // Read after setUp, as some rows change the hit points themselves.
        const int32_t before = hero.hp;
        // No frame runs between the rows, so numbers from earlier hits can still hang on the hero.
        // Only the increase says anything about this hit.
        const size_t numbers = damageNumbers(&hero);
        // An empty list is scripted as well, so a row without draws starts from a clean script.
        Util::scriptRandom(row.draws);

        hero.beAttacked(attacker, row.damage(hero), true, 0);
        // The row with a boss's skill also lists a draw of 30 although it is never dodged, so the
        // roll is made there too and only its outcome is ignored.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u) << "the draws the add-ons took";
        const int loss = row.loss(hero);
        EXPECT_EQ(before - hero.hp, loss);
        EXPECT_EQ(damageNumbers(&hero), numbers + (loss > 0 ? 1 : 0)) << "a number only for a real loss";
        if (loss > 0) {
            EXPECT_TRUE(dumpShows(&hero, "text=\"" + std::to_string(loss) + "\""));
        }
        EXPECT_EQ(soldier->maxHp - soldier->hp, row.attackerLoss);
        EXPECT_EQ(soldier->addOnMark, row.attackerLoss > 0) << "thorns mark whom they strike";
    }
}

TEST_F(HeroDamage, TheShieldIsUpTenSecondsWithItsAnimationAndReadyAgainTwentyFiveSecondsAfterItRose) {
    // Ready is the state in which a hit rolls for the shield. The draw of 20 is the highest that
    // raises it, as the table in the test above shows with 20 and 21.
    fighter->shieldReady = true;
    Util::scriptRandom({20});
    fighter->beAttacked(nullptr, 10, true, 0);
    const int tag = Util::getActionTag("SHELL_STRIDERS_SHIELD_TAG");
    const engine::Node* shield = fighter->getChildByTag(tag);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getLocalZOrder(), static_cast<int>(fighter->getGlobalZOrder()));
    EXPECT_FLOAT_EQ(shield->getScale(), 2.5f);
    EXPECT_FLOAT_EQ(shield->getPositionY(), fighter->getContentSize().height * 0.38f);
    EXPECT_TRUE(fighter->shieldActive);
    EXPECT_FALSE(fighter->shieldReady);
    runFrames(2);
    EXPECT_TRUE(dumpShows(fighter, "frame=\"shell_striders_shield"));

    fighter->beAttacked(nullptr, 10, true, 0); // no draw: the shield is up already
    // The two frames run before this are already part of the shield's time, so ten more seconds
    // end safely past the moment it drops.
    runSeconds(10.f);
    EXPECT_FALSE(fighter->shieldActive);
    EXPECT_EQ(fighter->getChildByTag(tag), nullptr);
    EXPECT_FALSE(fighter->shieldReady);
    // Counted from the rise and not from the fall: 10 s up and 15 s down make the 25 s.
    runSeconds(15.f);
    EXPECT_TRUE(fighter->shieldReady);
}

TEST_F(HeroDamage, SoldiersKillTheHeroThroughReviveFailDeadThenDead2WithTheHudsSpecialButtonsOff) {
    DashBoard* hud = battleScene()->dashBoard;
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->specialAttackButton, nullptr);
    // Button and forward effect are switched on first, because otherwise finding them off after
    // the death would prove nothing.
    hud->specialAttackButton->setTouchEnabled(true);
    battleScene()->setForwardButtonEffect(true);
    // With 10 hit points against an attack of 1000, the first blow that lands is the last.
    fighter->hp = 10;
    fighter->attackPower = 0; // its blows never interrupt the soldier's
    Soldier* soldier = grunt(1100, 100000);
    ASSERT_NE(soldier, nullptr);
    soldier->attackPower = 1000;
    joystick(BattleScene::JOYSTICK_NONE);
    StageConfigBaseInfor record;

    runUntil([this] { return fighter->hp <= 0; }, 600);
    // The hit points stop at 0 and do not go negative, however large the blow.
    EXPECT_EQ(fighter->hp, 0);
    EXPECT_EQ(fighter->state, Hero::UnitStateDead);
    EXPECT_TRUE(fighter->deathFinal) << "state 4 only through reviveFail";
    EXPECT_EQ(animationOf(fighter), "dead");
    EXPECT_FALSE(hud->specialAttackButton->isTouchEnabled());
    EXPECT_TRUE(hud->specialTouchableBeforeFury) << "the HUD remembered the button before it went off";
    EXPECT_FALSE(battleScene()->isForwardButtonEffectOn());
    EXPECT_TRUE(record.heroDeadCondition());
    ASSERT_NE(hud->heroHpBar, nullptr);
    EXPECT_FLOAT_EQ(hud->heroHpBar->getPercent(), 0.f);

    // The final state follows from the death animation's end, so it is waited for and not expected
    // at once.
    runUntil([this] { return fighter->state == Hero::HeroStateDead2; }, 120);
    EXPECT_EQ(animationOf(fighter), "dead2");
    EXPECT_FALSE(record.heroDeadCondition()) << "the lose test reads state 4 only";
    const int32_t soldierHp = soldier->hp;
    // Thorns at full strength would return the whole hit, so an unchanged soldier shows that the
    // dead hero's add-ons are skipped altogether.
    fighter->talentThorns = 1.f;
    fighter->beAttacked(soldier, 1000, true, 0);
    EXPECT_EQ(soldier->hp, soldierHp) << "a dead hero strikes nobody back";
}

TEST_F(HeroDamage, TheReviveTalentLeavesOneHpAndImmunityForItsSecondsOnceABattle) {
    fighter->talentReviveTime = 5;
    // A defence other than 0 is needed here: the revive overwrites the field with the immunity
    // value, and only a distinct number can show that the old one comes back.
    fighter->defence = 120;
    fighter->hp = 100;
    DashBoard* hud = battleScene()->dashBoard;
    ASSERT_NE(hud, nullptr);
    const int tag = Util::getActionTag("REVIVE_AFTER_DEAD_TAG");

    fighter->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(fighter->hp, 1);
    EXPECT_TRUE(fighter->revived);
    EXPECT_FALSE(fighter->deathFinal);
    EXPECT_NE(fighter->state, Hero::UnitStateDead);
    EXPECT_EQ(fighter->defence, Hero::IMMUNE_DEFENCE);
    ASSERT_NE(fighter->getChildByTag(tag), nullptr);
    ASSERT_NE(hud->heroHpBar, nullptr);
    // One hit point out of maxHp in percent, so the bar has been refreshed after the revive and
    // does not stay at zero.
    EXPECT_FLOAT_EQ(hud->heroHpBar->getPercent(), 100.f / static_cast<float>(fighter->maxHp));
    runFrames(2);
    EXPECT_TRUE(dumpShows(fighter, "frame=\"hero_revive_from_dead"));

    // Together with the two frames above this is about 4.93 s, just inside the talent's 5 s. The
    // 0.2 s run after the next hit goes past the end.
    runSeconds(4.9f);
    fighter->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(fighter->hp, 1) << "immune for the talent's seconds";
    runSeconds(0.2f);
    EXPECT_EQ(fighter->defence, 120);
    EXPECT_EQ(fighter->getChildByTag(tag), nullptr);

    // The revive is already spent, so the same hit that left 1 hit point before is now final.
    fighter->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(fighter->hp, 0);
    EXPECT_EQ(fighter->state, Hero::UnitStateDead);
    EXPECT_TRUE(fighter->deathFinal);
}

// The label above the hero counts 6, 5, 4, 3, 2, 1, red and pulsing from 3 s; at 1 s or less the bomb
// shares 3000 among the hero and its own units within 150 px.
TEST_F(HeroDamage, TheBombCountsDownAboveTheHeroThenSharesItsBlastWithTheUnitsNearIt) {
    // The hero stands at 1000, so 850 and 1150 lie exactly on the 150 px edge and must still be
    // hit. These four and the hero make five shares of 600 each.
    std::vector<ArenaUnit*> near;
    for (float x : {850.f, 950.f, 1100.f, 1150.f}) {
        near.push_back(placeBystander(false, x, 10000));
    }
    // One pixel beyond the edge: this unit takes nothing and does not count as a share either.
    ArenaUnit* far = placeBystander(false, 1151, 10000);
    fighter->maxHp = fighter->hp = 10000;

    fighter->getQexsBomb();
    ASSERT_TRUE(fighter->bombAttached);
    engine::Label* label = fighter->bombLabel.get();
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40.f);
    EXPECT_FLOAT_EQ(label->getPositionY(), fighter->getUnitHeight());
    ASSERT_NE(fighter->bombSprite.get(), nullptr);
    EXPECT_FLOAT_EQ(fighter->bombSprite->getScale(), 0.4f);
    EXPECT_EQ(fighter->bombSprite->getSpriteFrameName(), "embrn_zhadan.png");

    std::vector<std::string> shown = {label->getString()};
    bool redBefore3 = false;
    bool redFrom3 = true;
    float largest = 0.f;
    while (fighter->bombAttached) {
        runFrames(1);
        // This has to come before the label is read. Once the bomb is gone its label has been
        // taken off the hero, and the plain pointer may no longer be valid.
        if (!fighter->bombAttached) {
            break;
        }
        // Stored only when it changes, so a text that stays for many frames appears once and the
        // list gives the order of the numbers.
        if (shown.back() != label->getString()) {
            shown.push_back(label->getString());
        }
        const bool red = label->getColor() == engine::Color3B::RED;
        // Exactly 3 s belongs to the red part. Colour and countdown are read after the same frame,
        // so they fit together.
        if (fighter->bombCountDown <= 3.f) {
            redFrom3 = redFrom3 && red;
            largest = std::max(largest, label->getScale());
        } else {
            redBefore3 = redBefore3 || red;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_FALSE(redBefore3);
    EXPECT_TRUE(redFrom3);
    EXPECT_GT(largest, 1.3f) << "it pulses";
    EXPECT_LE(fighter->bombCountDown, 1.f);
    // The countdown is checked once a frame, so it can undershoot 1 s by at most one step of 1/60
    // s. The extra 0.001 covers float error in the running sum.
    EXPECT_GT(fighter->bombCountDown, 1.f - 1.f / 60.f - 0.001f);
    EXPECT_EQ(fighter->bombLabel.get(), nullptr);
    EXPECT_EQ(fighter->bombSprite.get(), nullptr);
    EXPECT_EQ(audio()->countEffectPlays("Audio/BattleField/Boss/emberion_skill2.ogg"), 1u);
    EXPECT_EQ(fighter->hp, 10000 - 600);
    for (const ArenaUnit* unit : near) {
        EXPECT_EQ(unit->hp, 10000 - 600);
    }
    EXPECT_EQ(far->hp, 10000);
}

TEST_F(HeroDamage, ABombAloneDeals3000FromTheFireLordOnTheFieldOrFromNobody) {
    fighter->maxHp = fighter->hp = 10000;
    // Thorns serve as a probe for the attacker: whoever is named as the source loses half of the
    // hit.
    fighter->talentThorns = 0.5f;
    fighter->getQexsBomb();
    // Called directly to skip the countdown. With no other unit near, the hero takes the undivided
    // 3000.
    fighter->getBombDamage();
    EXPECT_EQ(fighter->hp, 10000 - 3000) << "no fire lord: a hit without attacker";

    engine::RefPtr<BareFireLord> lord(new BareFireLord());
    lord->release(); // the pointer holds the only count
    lord->maxHp = lord->hp = 100000;
    // The lord has to be in the scene and on the field's unit list before it can be looked up. The
    // assertion below makes sure of that, so the second blast really has a source to find.
    field()->addChild(lord.get());
    field()->enlistUnit(lord.get());
    ASSERT_EQ(Emberion::getQexFromBattleField(), lord.get());
    fighter->getQexsBomb();
    fighter->getBombDamage();
    EXPECT_EQ(fighter->hp, 10000 - 6000);
    // Half of the 3000 the hero took. The hero's own loss in this second blast is again the full
    // 3000, so the lord takes no share of it.
    EXPECT_EQ(lord->maxHp - lord->hp, 1500) << "the fire lord is the attacker: thorns strike it";
}

TEST_F(HeroDamage, ASecondBombTakesTheFirstOnesPictureAndLabelOffAndCountsAgain) {
    fighter->getQexsBomb();
    // Long enough to bring the first label into its red part, so the white one checked later can
    // only come from the second bomb.
    runSeconds(3.5f);
    engine::Label* first = fighter->bombLabel.get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getColor(), engine::Color3B::RED);
    EXPECT_TRUE(dumpShows(fighter, "color=255,0,0"));

    fighter->getQexsBomb();
    size_t labels = 0;
    size_t bombs = 0;
    // Counting by type and picture finds leftovers that bombLabel and bombSprite no longer point
    // to, which checking those two pointers alone would miss.
    for (const engine::Node* child : fighter->getChildren()) {
        labels += dynamic_cast<const engine::Label*>(child) ? 1 : 0;
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        bombs += sprite && sprite->getSpriteFrameName() == "embrn_zhadan.png" ? 1 : 0;
    }
    EXPECT_EQ(labels, 1u);
    EXPECT_EQ(bombs, 1u);
    EXPECT_FLOAT_EQ(fighter->bombCountDown, Emberion::BOMB_COUNT_DOWN_TIME);
    EXPECT_EQ(fighter->bombLabel->getString(), "6");
    EXPECT_EQ(fighter->bombLabel->getColor(), engine::Color3B::WHITE);
    // The same wait as before leads to red again, so the restarted countdown runs at its normal
    // pace.
    runSeconds(3.5f);
    EXPECT_EQ(fighter->bombLabel->getColor(), engine::Color3B::RED) << "the new one warns in its turn";
}

} // namespace
