// The assisting heroes' skill previews in the menus: the demon over the demon hunter, the frost mage's
// pig, the druid's bears and vines; each preview figure goes again when the next one comes or the
// change's 2 s are over.
#include "game/heroes/Elsmere.h"
#include "game/heroes/Theldrin2.h"
#include "game/heroes/TheldrinBear2.h"
#include "game/heroes/Vessaran2.h"
#include "game/heroes/VessaranDemon2.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/SmallPig.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

// SetUp both caches this skeleton and makes it the hero's, so the two uses must name the same
// path.
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// Each test puts one figure on a bare stage, changes its state or sends it a skill event, and then
// looks for the preview figure among the stage's children. The stage is a sibling of the menu
// scene, so its only children are those the test or the figures add.
class MentorPreview : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Hero::SPINE_RES = HERO_SKELETON;
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
        UnitInterface::addSpine2Cache(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
        menu = MainMenuScene::create();
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
        stage = engine::Node::create();
        scene->addChild(stage);
    }
    void TearDown() override {
        // The cache is static and outlives the fixture, so it is emptied here, or the next test
        // would start with this one's skeletons.
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // A menu figure of `kind` on the preview stage at (300, 100), z 5.
    template <typename Kind> Kind* figure(Mentor::MentorType kind) {
        // The `true` makes a menu figure; the battle fixtures pass false in this place.
        Mentor* made = Mentor::createMentor(kind, 1, 0, true, nullptr, false, false);
        EXPECT_NE(made, nullptr);
        if (made) {
            // The later checks build on this z order and position: the preview figures are
            // expected at z 5 and at places counted from (300, 100).
            stage->addChild(made, 5);
            made->setPosition(300, 100);
        }
        // Null when the factory made nothing or another kind, so a test asserts the result before
        // using it.
        return dynamic_cast<Kind*>(made);
    }

    // The lookup is by name on the figure's own parent, and null means that no preview figure
    // stands there.
    engine::Node* mirror() const { return stage->getChildByName(Mentor::MAINMENU_MIRROR_NAME); }

    // Hands the event straight to the figure's listener, so a test need not play the animation up
    // to the frame that fires it.
    static void skillEvent(Mentor* mentor, const char* name) {
        engine::SkeletonEvent event;
        event.name = name;
        mentor->eventHelper->eventListener(0, event);
    }

    MainMenuScene* menu = nullptr;
    engine::Node* stage = nullptr;
};

TEST_F(MentorPreview, TheHuntersSkillShowsTheDemonOverItThenBothAsBefore) {
    Vessaran2* hunter = figure<Vessaran2>(Mentor::Vessaran2);
    ASSERT_NE(hunter, nullptr);
    // Skill 1 is asked for, but in a menu the hunter ends in skill 3, and the demon plays that
    // same animation at the same place.
    hunter->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], true);
    EXPECT_EQ(hunter->state, Mentor::MentorStateSkill3) << "the preview plays the change";
    EXPECT_EQ(hunter->getArmatureAnimationName(), "skill3");
    auto* demon = dynamic_cast<VessaranDemon2*>(mirror());
    ASSERT_NE(demon, nullptr);
    EXPECT_EQ(demon->getPosition(), hunter->getPosition());
    EXPECT_EQ(demon->getLocalZOrder(), 5);
    EXPECT_EQ(demon->getArmatureAnimationName(), "skill3");

    // After these 96 frames the hunter is hidden and idle while the demon still stands. The next
    // 121 frames outlast the change's 2 s, which removes the demon and shows the hunter again.
    runFrames(96);
    EXPECT_FALSE(hunter->isVisible());
    EXPECT_EQ(hunter->state, Mentor::UnitStateIdle);
    EXPECT_NE(mirror(), nullptr);
    runFrames(121);
    EXPECT_EQ(mirror(), nullptr);
    EXPECT_TRUE(hunter->isVisible());
}

TEST_F(MentorPreview, TheMagesPolymorphShowsAPigBesideItAndTheNextSkillEventTakesItAway) {
    Elsmere* mage = figure<Elsmere>(Mentor::Elsmere);
    ASSERT_NE(mage, nullptr);
    mage->setState(Mentor::MentorStateSkill2, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill2], true);
    skillEvent(mage, "skillAttack2");
    auto* pig = dynamic_cast<SmallPig*>(mirror());
    ASSERT_NE(pig, nullptr);
    // The mage stands at x 300 and the pig 300 to its right, 300 + 300 = 600, at the same height.
    EXPECT_EQ(pig->getPosition(), engine::Vec2(600, 100));
    EXPECT_EQ(pig->getLocalZOrder(), 5);
    EXPECT_EQ(pig->hpBarBg, nullptr) << "no health bar outside battle";
    mage->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], true);
    // Skill 1 brings no preview figure of its own, so after its event the stage has none under the
    // mirror name.
    skillEvent(mage, "skillAttack1");
    EXPECT_EQ(mirror(), nullptr);
}

TEST_F(MentorPreview, TheDruidsChangeShowsTheBearOverItAndItsVinesGrowOnABearFacingIt) {
    Theldrin2* druid = figure<Theldrin2>(Mentor::Theldrin2);
    ASSERT_NE(druid, nullptr);
    druid->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], true);
    auto* bear = dynamic_cast<TheldrinBear2*>(mirror());
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->getPosition(), druid->getPosition());
    EXPECT_EQ(bear->getArmatureAnimationName(), "skill1");

    druid->setState(Mentor::MentorStateSkill2, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill2], true);
    // Looked up again because the second state change replaces the figure under the same name;
    // from here on `bear` serves only for the comparison of addresses.
    auto* target = dynamic_cast<TheldrinBear2*>(mirror());
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, bear) << "the change's bear made way for the vines' one";
    // 350 to the right of the druid: 300 + 350 = 650.
    EXPECT_EQ(target->getPosition(), engine::Vec2(650, 100));
    EXPECT_FLOAT_EQ(target->skeleton->getRotationSkewY(), 0.f) << "it faces the druid";
    EXPECT_EQ(target->getArmatureAnimationName(), "idle");
    // The vines are checked after the event, not after the state change, and are found by their
    // tag on the bear's skeleton.
    skillEvent(druid, "skillAttack2");
    EXPECT_NE(target->skeleton->getChildByTag(Theldrin2::VINE_TAG), nullptr);
    EXPECT_EQ(target->hp, target->maxHp) << "nothing is rooted or hurt";
}

TEST_F(MentorPreview, OnADeviceShortOfMemoryTheDruidKeepsStill) {
    Theldrin2* druid = figure<Theldrin2>(Mentor::Theldrin2);
    ASSERT_NE(druid, nullptr);
    // Set after the druid is made, so it is the state change that has to heed the flag.
    player()->m_bLowDeviceMemory = true;
    druid->setState(Mentor::MentorStateSkill1, Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1], true);
    EXPECT_EQ(druid->state, Mentor::UnitStateIdle);
    EXPECT_EQ(mirror(), nullptr);
    // The checks since the flag was set are EXPECTs, which do not leave the test on failure, so
    // this reset is reached and no later test inherits the flag.
    player()->m_bLowDeviceMemory = false;
}

} // namespace
