/*
 * Tests the tutorial overlay for all its steps: which layout a step gets, where the panels lie on
 * screens of different widths, how the pictures move and what the taps do. A step number picks a
 * layout, the layout fixes how many panels and tap targets are bound, and panels stay hidden until
 * revealed by a number counted from 1. Tap callbacks then hide a panel, reveal the next, resume
 * the game or finish the step in the player's mask. The newest overlay is also held in a static
 * pointer, so the order in which overlays come and go matters. Callbacks are called directly with
 * a touch type, and time passes by counted frames.
 */
#include "game/menu/GuideLayer.h"
#include "engine/app/GLView.h"
#include "engine/ui/ImageView.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Touch = engine::ui::Widget::TouchEventType;

// The tutorial overlays in the running scene of a 1136-point screen.
class GuideOverlay : public testsupport::MenuFixture {
protected:
    // Adds each new overlay above whatever is in the scene and leaves older ones in place. A null
    // result is recorded as a non-fatal failure, since the framework's fatal assertions work only
    // in functions that return nothing.
    GuideLayer* overlay(Player::GuideStep step) {
        GuideLayer* made = GuideLayer::createGuideLayer(step);
        EXPECT_NE(made, nullptr);
        if (made) {
            scene->addChild(made, 9999);
        }
        return made;
    }
    // Rounds to whole frames at 60 a second, as in 3.05 s to 183 frames.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // Finds a bound tap target by its widget name, passing over the unused null entries. A missing
    // name records a failure and gives null.
    static engine::ui::Widget* target(const GuideLayer* guide, const std::string& name) {
        for (engine::ui::Widget* widget : guide->tapTargets) {
            if (widget && widget->getName() == name) {
                return widget;
            }
        }
        ADD_FAILURE() << "no tap target " << name;
        return nullptr;
    }
};

TEST_F(GuideOverlay, EveryLayoutBindsEveryPanelHiddenAndItsTapTargets) {
    struct Case {
        Player::GuideStep step;
        int kind;
        int panels;
        int targets;
    };
    // Steps 0 to 14 each appear once and share six layout kinds, so a change to one layout reaches
    // every step listed with its kind.
    const Case cases[] = {{0, 0, 4, 0},  {4, 1, 5, 2},   {5, 1, 5, 2},   {8, 1, 5, 2}, {13, 1, 5, 2},
                          {2, 2, 10, 4}, {10, 2, 10, 4}, {11, 2, 10, 4}, {1, 3, 7, 2}, {7, 3, 7, 2},
                          {12, 3, 7, 2}, {6, 4, 10, 5},  {3, 5, 6, 1},   {9, 5, 6, 1}, {14, 5, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        GuideLayer* guide = overlay(c.step);
        EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), guide);
        EXPECT_EQ(guide->layoutKind, c.kind);
        EXPECT_EQ(guide->endPanelIndex, c.panels);
        // Walks the full array and not just the layout's panels, so that entries past the count
        // are proved to be null.
        for (int i = 0; i < GuideLayer::PANEL_COUNT_MAX; ++i) {
            SCOPED_TRACE("panel index " + std::to_string(i));
            const bool inUse = i < c.panels;
            EXPECT_EQ(guide->stepPanels[i] != nullptr, inUse);
            EXPECT_EQ(guide->arrows[i] != nullptr, inUse);
            EXPECT_EQ(guide->circles[i] != nullptr, inUse);
            EXPECT_EQ(guide->guidePictures[i] != nullptr, inUse);
            EXPECT_EQ(guide->backgrounds[i] != nullptr, inUse);
            if (inUse) {
                EXPECT_FALSE(guide->stepPanels[i]->isVisible());
                EXPECT_FALSE(guide->stepPanels[i]->isTouchEnabled()) << "a joystick touch passes a panel";
            }
        }
        for (int i = 0; i < GuideLayer::TAP_TARGET_COUNT_MAX; ++i) {
            // The targets fill the array from the front without gaps; the rest stays null.
            EXPECT_EQ(guide->tapTargets[i] != nullptr, i < c.targets);
            if (guide->tapTargets[i]) {
                EXPECT_TRUE(guide->tapTargets[i]->isTouchEnabled());
                // A background that takes taps is bound a second time, into the backgrounds.
                const std::string name = guide->tapTargets[i]->getName();
                // Searching backwards from position 0 can match only at the start, so this tests
                // for a prefix. The prefix has 13 characters, and what follows is the panel
                // number: "GuideBGPanel_7" gives 7 and so backgrounds index 6. Names of the
                // "GuideLayer_BG1" form are skipped.
                if (name.rfind("GuideBGPanel_", 0) == 0) {
                    const int panel = std::stoi(name.substr(13));
                    EXPECT_EQ(guide->tapTargets[i], guide->backgrounds[panel - 1]) << name;
                }
            }
        }
    }
}

TEST_F(GuideOverlay, AStepOutsideTheTutorialGivesAnEmptyOverlay) {
    // 15 is the first number past the last step; the others lie below the range and far above it.
    for (Player::GuideStep step : {15, -1, 40}) {
        SCOPED_TRACE(step);
        GuideLayer* guide = overlay(step);
        EXPECT_EQ(guide->layoutKind, GuideLayer::NO_LAYOUT);
        EXPECT_TRUE(guide->getChildren().empty());
        // Revealing and hiding must tolerate an overlay without panels, so callers needn't check
        // the layout first.
        guide->revealPanel(1);
        guide->hidePanel(1);
        EXPECT_FALSE(guide->isPanelVisible(1));
    }
}

TEST_F(GuideOverlay, PanelsCentreOnAWideScreenAndTheBattlesShiftTheirEdgePanels) {
    struct Case {
        Player::GuideStep step;
        int panel;
        float x; // on the 1136-point screen: 88 centred, 0 pushed left, 176 pushed right
    };
    // The extra width is 1136 - 960 = 176, half of which is 88. The shift belongs to the layout
    // and not to the panel number: panel 4 lies at 176 in step 1 but at 88 in step 6.
    const Case cases[] = {{1, 1, 88}, {1, 2, 0},  {1, 3, 0},   {1, 4, 176}, {1, 5, 176}, {1, 7, 88},
                          {6, 3, 0},  {6, 4, 88}, {6, 5, 176}, {6, 9, 176}, {6, 10, 88}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " panel " + std::to_string(c.panel));
        EXPECT_FLOAT_EQ(overlay(c.step)->stepPanels[c.panel - 1]->getPositionX(), c.x);
    }
}

// The menus' panels: centred (d = half the extra width), the first step's map panel left where the
// layout has it (it points at a stage button), the equipment screen's a further 3/16 d to the right.
TEST_F(GuideOverlay, TheMenusPanelsCentreButTheFirstMapPanelStaysAndTheEquipmentsGoFurther) {
    struct Case {
        Player::GuideStep step;
        int panel;
        float dScale; // x = dScale * d
    };
    // At width 1136, d is 88, so the equipment panels lie at 1.1875 * 88 = 104.5, which is 16.5
    // past the centred 88. At width 960, d is 0 and every panel lies at 0.
    const Case cases[] = {{0, 1, 0.f}, {0, 2, 1.f},   {0, 4, 1.f},     {4, 1, 1.f},     {13, 5, 1.f},
                          {2, 1, 1.f}, {10, 10, 1.f}, {3, 1, 1.1875f}, {14, 6, 1.1875f}};
    for (const float width : {1136.f, 960.f}) {
        // Set before the overlays are made, because each row builds a new overlay for the current
        // width.
        director->getOpenGLView()->setFrameSize(width, 640);
        const float d = (width - 960.f) / 2.f;
        for (const Case& c : cases) {
            SCOPED_TRACE("width " + std::to_string(width) + " step " + std::to_string(c.step) + " panel " +
                         std::to_string(c.panel));
            EXPECT_FLOAT_EQ(overlay(c.step)->stepPanels[c.panel - 1]->getPositionX(), c.dScale * d);
        }
    }
}

TEST_F(GuideOverlay, TheCirclesPulseByTheirRowAndTheArrowsBounce) {
    GuideLayer* guide = overlay(1);
    engine::ui::ImageView* circle = guide->circles[4];
    engine::ui::ImageView* arrow = guide->arrows[4];
    // Read before any frame runs, since the first frame already lifts the arrow by 10.
    const float restY = arrow->getPositionY();
    runFrames(1);
    EXPECT_FLOAT_EQ(circle->getScale(), 1.8f) << "kind 3's fifth panel";
    EXPECT_FLOAT_EQ(arrow->getPositionY(), restY + 10.f);
    // After the first frame has set the starting pose, 9 frames are 0.15 s. In that time the
    // circle goes from 1.8 to 1.8 * 1.05 = 1.89 and the arrow rises by another 10; the next 9
    // frames take the circle to 1.98.
    runFrames(9); // 0.15 s
    EXPECT_FLOAT_EQ(circle->getScale(), 1.8f * 1.05f);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), restY + 20.f);
    runFrames(9);
    EXPECT_FLOAT_EQ(circle->getScale(), 1.8f * 1.1f);
    // The first circle has a resting scale of 1, so the same pulse brings it to 1.1 and not to
    // 1.98.
    EXPECT_FLOAT_EQ(guide->circles[0]->getScale(), 1.1f);
    GuideLayer* walkthrough = overlay(6);
    runFrames(1);
    EXPECT_FLOAT_EQ(walkthrough->circles[9]->getScale(), 1.1f) << "kind 4's tenth panel";
    EXPECT_FLOAT_EQ(walkthrough->circles[3]->getScale(), 1.f);
    // One step for each of the four menu layouts; their circles all start at scale 1, with no
    // larger row among them.
    for (Player::GuideStep menuStep : {0, 4, 2, 3}) {
        GuideLayer* menu = overlay(menuStep);
        runFrames(1);
        for (int i = 0; i < menu->endPanelIndex; ++i) {
            EXPECT_FLOAT_EQ(menu->circles[i]->getScale(), 1.f) << "step " << menuStep << " panel index " << i;
        }
    }
}

TEST_F(GuideOverlay, TheGuideCharacterBlinksEveryThreeSeconds) {
    GuideLayer* guide = overlay(1);
    for (int i = 0; i < 7; ++i) {
        // The single child is the pair of eyes; asserting that it exists makes the front() below
        // valid.
        ASSERT_EQ(guide->guidePictures[i]->getChildren().size(), 1u) << "panel index " << i;
    }
    engine::Node* eyes = guide->guidePictures[2]->getChildren().front();
    EXPECT_EQ(eyes->getPosition(), engine::Vec2(120, 116));
    runSeconds(3.05f);
    EXPECT_TRUE(eyes->isVisible());
    // The total is now 3.3 s. The blink begins at 3 s and lasts 0.2 s, so the eyes are shown at
    // 3.05 s and gone again here.
    runSeconds(0.25f); // two frames of 0.1 s
    EXPECT_FALSE(eyes->isVisible());
}

TEST_F(GuideOverlay, TheFirstBattlesTapsHidePanelsOneAndSevenAndResume) {
    GuideLayer* guide = overlay(1);
    for (const char* tapped : {"GuideLayer_BG1", "GuideLayer_BG7"}) {
        SCOPED_TRACE(tapped);
        // Revealed anew in each round, because either tap hides both panel 1 and panel 7. Panel 3
        // is the control that must stay visible.
        guide->revealPanel(1);
        guide->revealPanel(7);
        guide->revealPanel(3);
        director->pause();
        guide->Battle1BGCallback(target(guide, tapped), Touch::BEGAN);
        EXPECT_TRUE(director->isPaused()) << "touch ended only";
        guide->Battle1BGCallback(target(guide, tapped), Touch::ENDED);
        EXPECT_FALSE(guide->isPanelVisible(1));
        EXPECT_FALSE(guide->isPanelVisible(7));
        EXPECT_TRUE(guide->isPanelVisible(3));
        EXPECT_FALSE(director->isPaused());
    }
}

// Taps on backgrounds 1 to 3 each hide their own panel and reveal the next while the game stays
// paused; the fourth hides its panel and resumes. Only the tap on background 10 finishes the step.
TEST_F(GuideOverlay, TheWalkThroughsTapsLeadFromPanelToPanelAndTheLastEndsTheStep) {
    GuideLayer* guide = overlay(6);
    player()->m_nGuideStep2 = 1u << 1;
    guide->revealPanel(1);
    director->pause();
    struct Step {
        // The shown panel's circle picture is part of the row because panel 3 gets the square one,
        // while its neighbours have the round one.
        const char* tapped;
        int shown; // 0 none
        const char* circle;
        bool paused;
    };
    const Step steps[] = {
        {"GuideLayer_BG1", 2, GuideLayer::CIRCLE_PICTURE, true},
        {"GuideLayer_BG2", 3, GuideLayer::SQUARE_CIRCLE_PICTURE, true},
        {"GuideLayer_BG3", 4, GuideLayer::CIRCLE_PICTURE, true},
        {"GuideLayer_BG4", 0, nullptr, false},
    };
    // The panel that the next tap has to hide. The last row shows none and leaves it alone.
    int previous = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tapped);
        guide->Battle2BGCallback(target(guide, s.tapped), Touch::ENDED);
        EXPECT_FALSE(guide->isPanelVisible(previous));
        EXPECT_EQ(director->isPaused(), s.paused);
        if (s.shown > 0) {
            EXPECT_TRUE(guide->isPanelVisible(s.shown));
            EXPECT_EQ(guide->circles[s.shown - 1]->getTextureFile(), s.circle);
            EXPECT_EQ(guide->arrows[s.shown - 1]->getTextureFile(), GuideLayer::ARROW_PICTURE);
            EXPECT_EQ(guide->guidePictures[s.shown - 1]->getTextureFile(), GuideLayer::GUIDE_PICTURE);
            previous = s.shown;
        }
    }
    for (int panel = 1; panel <= 10; ++panel) {
        EXPECT_FALSE(guide->isPanelVisible(panel)) << panel;
    }
    // No earlier tap leads to panel 10, so the test reveals it itself.
    guide->revealPanel(10);
    const int savesBefore = saves;
    // Cleared after the four moves so that the single call counted below is the finishing tap's;
    // step 6 is reported as number 7.
    vm.clearCalls();
    guide->Battle2BGCallback(target(guide, "GuideLayer_BG10"), Touch::ENDED);
    EXPECT_FALSE(guide->isPanelVisible(10));
    EXPECT_NE(player()->m_nGuideStep2 & (1u << 6), 0u);
    EXPECT_GT(saves, savesBefore);
    ASSERT_EQ(vm.getCalls().size(), 1u);
    EXPECT_EQ(vm.getCalls()[0].describe(), "eventLog \"GuideStep7\"");
    EXPECT_EQ(guide->getParent(), scene) << "the overlay stays on the battle";
}

// The menus' background taps: a finishing tap sets its step's bit, saves, reports the step and removes
// the overlay; "_7" and "_8" only move on to the next panel. Each in a fresh overlay.
TEST_F(GuideOverlay, TheMenusBackgroundTapsFinishTheirStepOrMoveOn) {
    struct Case {
        Player::GuideStep step;
        const char* tapped;
        // Step 0 is a real step, so -1 marks a row that finishes nothing. For the panels 0 can
        // mean none, because they are numbered from 1.
        int finished; // -1 none
        int hidden, shown;
    };
    const Case cases[] = {
        {11, "GuideBGPanel_2", 11, 0, 0}, {10, "GuideBGPanel_6", 10, 0, 0}, {2, "GuideBGPanel_7", -1, 7, 8},
        {2, "GuideBGPanel_8", -1, 8, 9},  {4, "GuideBGPanel_4", 4, 0, 0},   {5, "GuideBGPanel_5", 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        // An empty mask lets the comparison below show that the tap set exactly one bit.
        player()->m_nGuideStep2 = 0;
        GuideLayer* guide = overlay(c.step);
        if (c.hidden > 0) {
            guide->revealPanel(c.hidden);
        }
        const int savesBefore = saves;
        vm.clearCalls();
        engine::ui::Widget* tapped = target(guide, c.tapped);
        guide->BGCallback(tapped, Touch::BEGAN);
        EXPECT_EQ(guide->getParent(), scene) << "touch ended only";
        guide->BGCallback(tapped, Touch::ENDED);
        if (c.finished >= 0) {
            EXPECT_EQ(player()->m_nGuideStep2, 1u << c.finished);
            EXPECT_GT(saves, savesBefore);
            EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog \"GuideStep" +
                                                                std::to_string(c.finished + 1) + "\""});
            // From here on the finished overlay is looked up through its parent and the static
            // pointer, and `guide` is not used again, as removal may have freed it.
            EXPECT_EQ(GuideLayer::overlayOf(scene), nullptr) << "the overlay went";
            EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), nullptr);
        } else {
            EXPECT_EQ(player()->m_nGuideStep2, 0u);
            EXPECT_EQ(saves, savesBefore);
            EXPECT_TRUE(takeJavaCalls().empty());
            EXPECT_FALSE(guide->isPanelVisible(c.hidden));
            EXPECT_TRUE(guide->isPanelVisible(c.shown));
            // An overlay that only moved on is still in the scene. Left there, it would be found
            // by the later rows, which expect no overlay after their tap.
            guide->removeFromParent();
        }
    }
}

TEST_F(GuideOverlay, TheEquipmentScreensBackgroundMovesOnFromPanelTwoToThree) {
    player()->m_nGuideStep2 = 0;
    GuideLayer* guide = overlay(3);
    guide->revealPanel(2);
    guide->FirstEnterEquipBGCallback(target(guide, "GuideBGPanel_2"), Touch::BEGAN);
    EXPECT_TRUE(guide->isPanelVisible(2)) << "touch ended only";
    // A widget that isn't one of the overlay's targets must not move the panels, even with a
    // finished touch.
    guide->FirstEnterEquipBGCallback(engine::ui::Widget::create(), Touch::ENDED);
    EXPECT_TRUE(guide->isPanelVisible(2)) << "a stranger";
    guide->FirstEnterEquipBGCallback(target(guide, "GuideBGPanel_2"), Touch::ENDED);
    EXPECT_FALSE(guide->isPanelVisible(2));
    EXPECT_TRUE(guide->isPanelVisible(3));
    // Moving from panel 2 to panel 3 is only progress within the step, so no bit is set yet.
    EXPECT_EQ(player()->m_nGuideStep2, 0u);
}

// Finishing a step: its bit joins the mask, the profile is saved, and every step but 14 is reported
// (as step + 1); a finished step finishes again harmlessly.
TEST_F(GuideOverlay, FinishingAStepSetsItsBitSavesAndReportsAllButTheLast) {
    struct Case {
        Player::GuideStep step;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{0, {"eventLog \"GuideStep1\""}}, {13, {"eventLog \"GuideStep14\""}}, {14, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Bit 1 is set beforehand to show that finishing adds to the mask and doesn't replace it:
        // step 0 turns 2 into 3, and step 13 turns it into 8194.
        player()->m_nGuideStep2 = 1u << 1;
        vm.clearCalls();
        const int savesBefore = saves;
        GuideLayer::finishStep(c.step);
        EXPECT_EQ(player()->m_nGuideStep2, (1u << 1) | (1u << c.step));
        EXPECT_TRUE(GuideLayer::isStepFinished(c.step));
        EXPECT_GT(saves, savesBefore);
        EXPECT_EQ(takeJavaCalls(), c.calls);
    }
    // Neither number has a bit in the mask, and shifting 1u by -1 or 40 is undefined in C++, so
    // such steps must simply read as unfinished.
    EXPECT_FALSE(GuideLayer::isStepFinished(-1));
    EXPECT_FALSE(GuideLayer::isStepFinished(40));
}

TEST_F(GuideOverlay, APanelPastTheLayoutsCountOrAStrangerChangesNothing) {
    GuideLayer* guide = overlay(1);
    // Panel numbers past the layout's seven, past the array or below 1 are all ignored, so callers
    // may pass a computed number without checking it first.
    guide->revealPanel(8); // "6 + k" past the first battle's seven panels
    guide->revealPanel(13);
    guide->revealPanel(0);
    guide->hidePanel(-2);
    for (int panel = 1; panel <= 7; ++panel) {
        EXPECT_FALSE(guide->isPanelVisible(panel)) << panel;
    }
    // A visible panel and a paused game give the three callbacks something to disturb; both must
    // be unchanged after the stranger's taps.
    guide->revealPanel(2);
    director->pause();
    engine::ui::Widget* stranger = engine::ui::Widget::create();
    guide->Battle1BGCallback(stranger, Touch::ENDED);
    guide->Battle2BGCallback(stranger, Touch::ENDED);
    guide->BGCallback(stranger, Touch::ENDED);
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(guide->isPanelVisible(2));
}

TEST_F(GuideOverlay, TheOverlayStopsBeingTheLiveOneWhenItLeaves) {
    GuideLayer* first = overlay(1);
    GuideLayer* second = overlay(12);
    EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), second);
    // Leaving clears the static pointer only if it still points to the overlay that leaves. The
    // newer overlay took the pointer over when it was made, so the older one's removal must not
    // touch it.
    first->removeFromParent();
    EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), second) << "an older overlay leaving changes nothing";
    second->removeFromParent();
    EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), nullptr);
}

} // namespace
