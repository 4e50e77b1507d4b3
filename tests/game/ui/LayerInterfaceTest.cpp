/*
 * Builds small LayerInterface subclasses from JSON layouts and checks what the base class does
 * with them: binding members by widget name, shifting for the visible width, filling a header bar,
 * hiding and restoring stacked shades, and purging textures on destruction. A screen hands a
 * layout and a binding table to initLayout, and the test then reads the bound members, positions
 * or opacities. Width tests set the view before they ask for an adjustment, and shade tests depend
 * on the order in which layers join and leave their parents.
 */
#include "game/ui/LayerInterface.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WidgetTestSupport.h"
#include "game/ui/TitleLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::ui::Widget;

namespace {

using TouchType = Widget::TouchEventType;

// A 960 x 640 screen: a shade panel at the root, a button, a text and an image.
const char* const kScreenLayout = R"({"root": {
  "type": "Layout", "name": "Screen_Shade", "size": [960, 640], "touchEnabled": true,
  "children": [
    {"type": "Button", "name": "Screen_OkButton", "position": [100, 100], "size": [80, 40]},
    {"type": "Text", "name": "Screen_Label", "position": [300, 100], "text": "coins"},
    {"type": "ImageView", "name": "Screen_Icon", "position": [20, 600], "size": [40, 40]}
  ]}})";

// A screen with a binding table of every kind of row.
class BoundScreen : public LayerInterface {
public:
    // Autorelease comes last, so a failure in either step can delete the object directly: until
    // then it holds just the reference from new, and no pool will release it a second time. The
    // caller gets a layer it need not release, or null.
    static BoundScreen* create(const char* layoutText) {
        auto* screen = new BoundScreen();
        if (screen->init() && screen->initWidgets(layoutText)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }

    // Can also be called on a screen built by hand. Null text becomes a null layout that still
    // goes to initLayout with the full table, so the members named in the rows are reset before
    // false comes back.
    bool initWidgets(const char* layoutText) {
        Widget* layout =
            layoutText ? engine::ui::LayoutReader::widgetFromJsonText(layoutText, "screen") : nullptr;
        // The rows hold addresses of this object's own members, so the table must be built per
        // instance.
        const WidgetBindingTable rows = {
            {&m_ptrShade, "Screen_Shade", m_emptyTouchCallback},
            {&m_ptrOkButton, "Screen_OkButton", touchHandler(&BoundScreen::okButtonCallback)},
            {&m_ptrLabel, "Screen_Label", m_emptyTouchCallback},
            {&m_ptrMissingButton, "Screen_MissingButton", touchHandler(&BoundScreen::okButtonCallback)},
            // a widget of another kind than the member's is not stored
            {&m_ptrWrongKind, "Screen_Label", touchHandler(&BoundScreen::okButtonCallback)},
            // the later of two rows for one member wins
            {&m_ptrIcon, "Screen_Label", m_emptyTouchCallback},
            {&m_ptrIcon, "Screen_Icon", m_emptyTouchCallback},
        };
        return initLayout(layout, rows);
    }

    // Logs the sender's name and the numeric event type, so a tap on the button reads
    // "Screen_OkButton:0" then "Screen_OkButton:2". The cast relies on the handler being attached
    // to widgets alone.
    void okButtonCallback(engine::Ref* sender, TouchType type) {
        events.push_back(static_cast<Widget*>(sender)->getName() + ":" +
                         std::to_string(static_cast<int>(type)));
    }

    engine::ui::Button* m_ptrOkButton = nullptr;
    Widget* m_ptrLabel = nullptr;
    engine::ui::Button* m_ptrMissingButton = nullptr;
    // Typed as a button while its row names the Text widget, so the kinds cannot match.
    engine::ui::Button* m_ptrWrongKind = nullptr;
    // The base type accepts both the text and the image, so the order of its two rows alone
    // decides which one stays.
    Widget* m_ptrIcon = nullptr;
    std::vector<std::string> events;
};

// A modal layer whose layout root is its shade (or a plain panel without one).
class ModalLayer : public LayerInterface {
public:
    // Without a shade the table is empty: the panel still becomes the layer's child, but
    // m_ptrShade gets no row.
    static ModalLayer* create(bool withShade) {
        auto* layer = new ModalLayer();
        layer->init();
        Widget* layout = engine::ui::LayoutReader::widgetFromJsonText(
            R"({"root": {"type": "Layout", "name": "Modal_Panel", "size": [960, 640]}})", "modal");
        WidgetBindingTable rows;
        if (withShade) {
            rows.push_back({&layer->m_ptrShade, "Modal_Panel", layer->m_emptyTouchCallback});
        }
        layer->initLayout(layout, rows);
        layer->autorelease();
        return layer;
    }
    // Reads the first child instead of getShade, so it also works for a layer without a shade. It
    // holds as long as the layout is added before any other child.
    Widget* root() const { return static_cast<Widget*>(getChildren().front()); }
};

class LayerInterfaceTest : public enginetest::WidgetFixture {
protected:
    // A view of that frame width (design = frame, so it is also the visible width).
    void useScreenWidth(float width) {
        // The height stays at the layouts' 640, so a test changes the horizontal offset alone.
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, width, 640)));
    }
};

TEST_F(LayerInterfaceTest, BindsRowsByNameAttachesHandlersAndTagsTheShade) {
    BoundScreen* screen = BoundScreen::create(kScreenLayout);
    ASSERT_NE(screen, nullptr);
    // The screen has to be in the running scene for the tap further down to reach its button.
    scene->addChild(screen);

    ASSERT_NE(screen->m_ptrOkButton, nullptr);
    EXPECT_EQ(screen->m_ptrOkButton->getName(), "Screen_OkButton");
    EXPECT_EQ(screen->getShade()->getName(), "Screen_Shade");
    // Spelled as a number to pin the tag's value; the next check goes through the constant.
    EXPECT_EQ(screen->getShade()->getTag(), 65320);
    EXPECT_EQ(screen->getChildByTag(LayerInterface::SHADE_TAG), screen->getShade())
        << "the layout is a child";
    EXPECT_EQ(screen->m_ptrLabel->getName(), "Screen_Label");
    EXPECT_EQ(screen->m_ptrMissingButton, nullptr) << "a missing name leaves null";
    EXPECT_EQ(screen->m_ptrWrongKind, nullptr) << "a text is no button";
    EXPECT_FALSE(screen->m_ptrLabel->getTouchEventListener()) << "no listener through the wrong-kind row";
    EXPECT_EQ(screen->m_ptrIcon->getName(), "Screen_Icon");

    // The button's position of 100, 100 plus half its 80 x 40 size gives 140, 120.
    tap(140, 120);
    EXPECT_EQ(screen->events, (std::vector<std::string>{"Screen_OkButton:0", "Screen_OkButton:2"}));
}

// Calls initWidgets on a raw object first, because create would delete the failed screen before
// its members could be inspected.
TEST_F(LayerInterfaceTest, ALayoutThatIsNotLoadedFailsTheScreenAndClearsItsMembers) {
    auto* screen = new BoundScreen();
    ASSERT_TRUE(screen->init());
    screen->m_ptrOkButton = engine::ui::Button::create(); // left from before: must not survive
    EXPECT_FALSE(screen->initWidgets(nullptr));
    EXPECT_EQ(screen->m_ptrOkButton, nullptr);
    EXPECT_EQ(screen->m_ptrMissingButton, nullptr);
    EXPECT_EQ(screen->getShade(), nullptr);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    screen->release();

    EXPECT_EQ(BoundScreen::create(nullptr), nullptr) << "the caller gets no layer";
}

TEST_F(LayerInterfaceTest, OffsetsFollowTheVisibleWidth) {
    struct Case {
        float width;
        float layoutX;  // the layout moves by the exact half of the extra width
        float pinShift; // pinned nodes by its whole pixels, toward zero
    };
    // At 1137 the extra width is 177, so the layout moves 88.5 and the pins 88. At 899 it is -61:
    // half is -30.5, and cutting toward zero gives -30, where rounding down would give -31.
    const Case cases[] = {{960, 0, 0}, {1137, 88.5f, 88}, {1136, 88, 88}, {899, -30.5f, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        useScreenWidth(c.width);
        BoundScreen* screen = BoundScreen::create(kScreenLayout);
        Widget* layout = screen->getShade();
        // A start away from zero shows that the offset replaces the old position and is not added
        // to it.
        layout->setPosition(5, 7);
        screen->layerOffsetAdjustment(layout, "", "Title_Slot.png");
        EXPECT_EQ(layout->getPosition(), engine::Vec2(c.layoutX, 0)) << "both coordinates are replaced";

        // True pins to the left edge, false to the right. At 1136 the layout sits at 88, so the
        // button at 100 - 88 = 12 is still 100 from the left of the screen, and the icon at 20 +
        // 88 = 108 is still 940 from the right. The null entry must be skipped.
        screen->configWidgetsPositionX(
            {{screen->m_ptrOkButton, true}, {nullptr, true}, {screen->m_ptrIcon, false}});
        EXPECT_EQ(screen->m_ptrOkButton->getPosition(), engine::Vec2(100 - c.pinShift, 100));
        EXPECT_EQ(screen->m_ptrIcon->getPosition(), engine::Vec2(20 + c.pinShift, 600));
    }
}

// A header bar with the three pictures the layer base fills.
class TestTitle : public TitleLayer {
public:
    // The height of 80 and the x of 12 feed the header test: the bar should land at y = 640 - 80 =
    // 560 and keep its x.
    static TestTitle* create() {
        auto* title = new TestTitle();
        title->init();
        Widget* layout = engine::ui::LayoutReader::widgetFromJsonText(R"({"root": {
          "type": "Layout", "name": "Title_Panel", "size": [960, 80], "children": [
            {"type": "ImageView", "name": "Title_Name"},
            {"type": "ImageView", "name": "Title_CoinSlot"},
            {"type": "ImageView", "name": "Title_DiamondSlot"}]}})",
                                                                      "title");
        title->initLayout(layout, {});
        title->setContentSize({960, 80});
        title->setPositionX(12);
        title->autorelease();
        return title;
    }
    // The cast is unchecked, so the name must belong to an ImageView in the title's layout.
    engine::ui::ImageView* image(const std::string& name) const {
        return static_cast<engine::ui::ImageView*>(
            Widget::seekWidgetByName(static_cast<Widget*>(getChildren().front()), name));
    }
};

class TitledScreen : public LayerInterface {
public:
    static TitledScreen* create() {
        auto* screen = new TitledScreen();
        screen->init();
        // The bar is stored here without addChild; the test expects it under the layout once
        // layerOffsetAdjustment has run.
        screen->m_ptrTitleLayer = TestTitle::create();
        screen->initLayout(engine::ui::LayoutReader::widgetFromJsonText(kScreenLayout, "screen"), {});
        screen->autorelease();
        return screen;
    }
};

TEST_F(LayerInterfaceTest, TheHeaderBarGoesToTheTopOfTheCentredWidgetWithItsPictures) {
    for (const char* frame : {"Equipment_Title.png", "Title_Slot.png"}) {
        // A PLIST picture is looked up by frame name in this cache, so the frames must be
        // registered before the adjustment loads them.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(frame, "", engine::Rect(0, 0, 64, 32), engine::Size(64, 32)), frame);
    }
    useScreenWidth(1136);
    TitledScreen* screen = TitledScreen::create();
    auto* title = static_cast<TestTitle*>(screen->getTitleLayer());
    // The empty binding table leaves no shade to ask for, so the layout is taken as the first
    // child.
    Widget* layout = static_cast<Widget*>(screen->getChildren().front());

    screen->layerOffsetAdjustment(layout, "Equipment_Title.png", "Title_Slot.png");
    EXPECT_EQ(title->getParent(), layout);
    EXPECT_EQ(title->getPosition(), engine::Vec2(12, 560)) << "640 - the bar's height; x is kept";
    EXPECT_EQ(layout->getPosition(), engine::Vec2(88, 0));
    EXPECT_EQ(title->image("Title_Name")->getTextureFile(), "Equipment_Title.png");
    EXPECT_EQ(title->image("Title_Name")->getTextureResType(), engine::ui::TextureResType::PLIST);
    EXPECT_EQ(title->image("Title_CoinSlot")->getTextureFile(), "Title_Slot.png");
    EXPECT_EQ(title->image("Title_DiamondSlot")->getTextureFile(), "Title_Slot.png");
}

TEST_F(LayerInterfaceTest, ResetPositionPlacesAWidgetOneReferenceWidthAside) {
    struct Case {
        bool toRight;
        int gap;
        float x;
    };
    // The gap is signed and added on both sides: to the left with -4 the result is 300 - 120 - 4 =
    // 176.
    const Case cases[] = {
        {true, 0, 300 + 120}, {true, 6, 300 + 120 + 6}, {false, 0, 300 - 120}, {false, -4, 176}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        BoundScreen* screen = BoundScreen::create(kScreenLayout);
        Widget* reference = screen->m_ptrLabel;
        // The y of 50 differs from the button's 100, so the check below also proves that y is
        // kept.
        reference->setPosition(300, 50);
        reference->setContentSize({120, 20});
        screen->m_ptrOkButton->setScale(2); // its own size and scale play no part
        screen->resetWidgetPositionAccording2LeftRight(screen->m_ptrOkButton, reference, c.toRight, c.gap);
        EXPECT_EQ(screen->m_ptrOkButton->getPosition(), engine::Vec2(c.x, 100));
    }
}

TEST_F(LayerInterfaceTest, NestedShadesGoTransparentAndComeBackAlongTheParentChain) {
    ModalLayer* a = ModalLayer::create(true);
    ModalLayer* b = ModalLayer::create(true);
    ModalLayer* c = ModalLayer::create(true);
    scene->addChild(a);
    EXPECT_EQ(a->root()->getOpacity(), 255) << "the layer's own shade is left alone";
    a->addChild(b);
    EXPECT_EQ(a->root()->getOpacity(), 0);
    b->addChild(c);
    EXPECT_EQ(b->root()->getOpacity(), 0);
    EXPECT_EQ(a->root()->getOpacity(), 0);
    EXPECT_EQ(c->root()->getOpacity(), 255);

    // The leaving layer's walk goes up through B to A. Both come back at 180, not at the 255 they
    // started with.
    c->removeFromParent();
    EXPECT_EQ(b->root()->getOpacity(), 180);
    EXPECT_EQ(a->root()->getOpacity(), 180) << "A's too, though B stays on top";
}

TEST_F(LayerInterfaceTest, ALayerWithoutAShadeEndsTheWalk) {
    ModalLayer* a = ModalLayer::create(true);
    ModalLayer* b = ModalLayer::create(false);
    scene->addChild(a);
    a->addChild(b);
    EXPECT_EQ(a->root()->getOpacity(), 255) << "a layer without a shade takes no part";

    ModalLayer* c = ModalLayer::create(true);
    // C's walk meets B first, finds no shade there and ends, so A is not reached although it has
    // one.
    b->addChild(c);
    EXPECT_EQ(a->root()->getOpacity(), 255) << "the walk stops at B";
    EXPECT_EQ(b->root()->getOpacity(), 255);
    c->removeFromParent();
    EXPECT_EQ(a->root()->getOpacity(), 255);
}

// The walk follows parents, not siblings: from the second layer it leads to the scene and does not
// pass the first.
TEST_F(LayerInterfaceTest, SideBySideLayersKeepEachOthersShades) {
    ModalLayer* first = ModalLayer::create(true);
    ModalLayer* second = ModalLayer::create(true);
    scene->addChild(first);
    scene->addChild(second);
    EXPECT_EQ(first->root()->getOpacity(), 255);
    second->removeFromParent();
    EXPECT_EQ(first->root()->getOpacity(), 255);
}

TEST_F(LayerInterfaceTest, LeavingRestoresOnlyTransparentShadesAndWalksPastTheOthers) {
    ModalLayer* a = ModalLayer::create(true);
    ModalLayer* b = ModalLayer::create(true);
    ModalLayer* c = ModalLayer::create(true);
    scene->addChild(a);
    a->addChild(b);
    b->addChild(c);
    // A value other than 0 marks the shade as not transparent. C's removal must leave the 90 alone
    // yet carry on to A, which went to 0 when B was added.
    b->root()->setOpacity(90);
    c->removeFromParent();
    EXPECT_EQ(b->root()->getOpacity(), 90);
    EXPECT_EQ(a->root()->getOpacity(), 180);
}

TEST_F(LayerInterfaceTest, DestroyingAScreenPurgesUnusedTextures) {
    const std::string picture = testsupport::dataDir() + "/left.png";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // addImage reads it.
    std::ofstream(picture) << R"({"width": 4, "height": 4})";
    ASSERT_NE(engine::TextureCache::getInstance()->addImage(picture), nullptr);
    BoundScreen* screen = BoundScreen::create(kScreenLayout);
    // Keeps the screen alive when the frame below drops its autoreleased reference, so that the
    // release further down is what destroys it.
    screen->retain();
    runFrames(1);
    // Still cached after a frame though the test holds no reference to it, so its later absence
    // comes from the screen's destruction.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(picture), nullptr);
    screen->release();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(picture), nullptr);
}

} // namespace
