/*
 * Writes small JSON sheets into the test data directory, loads them through the shared sprite
 * frame cache and checks what the cache then hands out. Frames from all sheets share one set of
 * names, so a later sheet can replace a frame of an earlier one and take over its ownership. A
 * sheet counts as loaded only while the cache still has its frames. Lifetime checks combine the
 * cache's own counts with weak references, clearing the autorelease pool first so that counts
 * waiting there do not hide the result.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using testsupport::dataDir;
using testsupport::writeFile;

namespace {

class SpriteFrameCacheTest : public testing::Test {
protected:
    // Makes relative names such as "s.plist" resolve to the files that writeFile puts into the
    // same directory.
    void SetUp() override { engine::FileUtils::getInstance()->setResourceRoot(dataDir()); }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
};

// The first frame leaves out its position and original size, so it has to fall back to 0, 0 and
// its own 96 x 80. The second states every value, with an original size larger than its rectangle.
// The content is JSON in spite of the .plist names.
constexpr const char* LOADING_SHEET = R"({
  "frames": {
    "icon_hero.png": {"width": 96, "height": 80},
    "icon_boss.png": {"x": 96, "y": 0, "width": 60, "height": 50, "originalWidth": 64, "originalHeight": 52}
  }
})";

} // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesCarryTheirSizesAndTheSheetsPicture) {
    writeFile(dataDir(), "UI/Loading/Loading.plist", LOADING_SHEET);
    // The picture is no more than a PNG header, and its 256 x 128 is what the texture has to
    // report as its content size.
    writeFile(dataDir(), "UI/Loading/Loading.png", testsupport::pngHeader(256, 128));
    cache->addSpriteFramesWithFile("UI/Loading/Loading.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("UI/Loading/Loading.plist"));

    SpriteFrame* hero = cache->getSpriteFrameByName("icon_hero.png");
    SpriteFrame* boss = cache->getSpriteFrameByName("icon_boss.png");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(hero->getName(), "icon_hero.png");
    EXPECT_EQ(hero->getRect(), Rect(0, 0, 96, 80));
    EXPECT_EQ(hero->getOriginalSize(), Size(96, 80));
    EXPECT_EQ(boss->getRect(), Rect(96, 0, 60, 50));
    EXPECT_EQ(boss->getOriginalSize(), Size(64, 52));
    EXPECT_EQ(hero->getTexturePath(), "UI/Loading/Loading.png");
    ASSERT_NE(hero->getTexture(), nullptr);
    // The same pointer has to come from the texture cache, which shows that the frame shares the
    // cached texture and does not load its own.
    EXPECT_EQ(hero->getTexture(), TextureCache::getInstance()->getTextureForKey("UI/Loading/Loading.png"));
    EXPECT_EQ(hero->getTexture()->getContentSize(), Size(256, 128));

    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("UI/Loading/Loading.png"), nullptr)
        << "the frames keep their picture in use";
}

TEST_F(SpriteFrameCacheTest, TexturePathComesFromTheSheetOrItsName) {
    // Three sources for the path: a "texture" entry is taken relative to the sheet's directory, a
    // sheet without one uses its own name with .png, and a path passed in by the caller is used as
    // it stands.
    writeFile(dataDir(), "Boss/a.plist",
              R"({"texture": "atlas.png", "frames": {"a.png": {"width": 1, "height": 1}}})");
    writeFile(dataDir(), "Boss/b.plist", R"({"frames": {"b.png": {"width": 1, "height": 1}}})");
    writeFile(dataDir(), "Boss/c.plist", R"({"frames": {"c.png": {"width": 1, "height": 1}}})");
    cache->addSpriteFramesWithFile("Boss/a.plist");
    cache->addSpriteFramesWithFile("Boss/b.plist");
    cache->addSpriteFramesWithFile("Boss/c.plist", "Elsewhere/c.png");

    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getTexturePath(), "Boss/atlas.png");
    EXPECT_EQ(cache->getSpriteFrameByName("b.png")->getTexturePath(), "Boss/b.png");
    EXPECT_EQ(cache->getSpriteFrameByName("c.png")->getTexturePath(), "Elsewhere/c.png");
    // No picture was written for these sheets, so the frames load with a path but without a
    // texture.
    EXPECT_EQ(cache->getSpriteFrameByName("b.png")->getTexture(), nullptr) << "the picture is optional";
}

TEST_F(SpriteFrameCacheTest, GivenTextureIsUsedInPlaceOfTheSheetsPicture) {
    writeFile(dataDir(), "s.plist", R"({"frames": {"f.png": {"width": 3, "height": 4}}})");
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D("/elsewhere/s.png", Size(8, 8)));
    // Drops the count that came with new, leaving the holder as the owner until the frame takes
    // its own.
    texture->release();
    cache->addSpriteFramesWithFile("s.plist", texture.get());
    EXPECT_EQ(cache->getSpriteFrameByName("f.png")->getTexture(), texture.get());
}

TEST_F(SpriteFrameCacheTest, MissingFrameOrSheetGivesNullAndLogsOneLineNamingIt) {
    writeFile(dataDir(), "bad.plist", R"({"frames": ["a.png"]})");
    writeFile(dataDir(), "text.plist", "<plist/>");
    writeFile(dataDir(), "partial.plist",
              R"({"frames": {"ok.png": {"width": 1, "height": 2}, "no.png": {"width": 1}}})");
    // Each case pairs a failing call with the name its log line has to contain.
    const struct {
        const char* label;
        std::function<void()> call;
        const char* named;
    } cases[] = {
        {"missing frame", [this] { EXPECT_EQ(cache->getSpriteFrameByName("none.png"), nullptr); },
         "none.png"},
        {"missing sheet", [this] { cache->addSpriteFramesWithFile("UI/none.plist"); }, "UI/none.plist"},
        {"frames not an object", [this] { cache->addSpriteFramesWithFile("bad.plist"); }, "bad.plist"},
        {"not JSON", [this] { cache->addSpriteFramesWithFile("text.plist"); }, "text.plist"},
        {"frame without height", [this] { cache->addSpriteFramesWithFile("partial.plist"); }, "no.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Captured separately for each case, so the newline count below covers the output of one
        // call.
        testing::internal::CaptureStderr();
        c.call();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.named), std::string::npos) << logged;
        // One newline means one line: a failure reported both where it arises and by its caller
        // would give two.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("bad.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("ok.png"), nullptr) << "the good frames of a sheet are kept";
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyTheFramesItStillOwns) {
    // Both sheets define shared.png, 1 x 1 here and 2 x 2 in the other, so its size tells which
    // sheet the cached frame came from.
    writeFile(
        dataDir(), "one.plist",
        R"({"frames": {"shared.png": {"width": 1, "height": 1}, "one.png": {"width": 1, "height": 1}}})");
    writeFile(
        dataDir(), "two.plist",
        R"({"frames": {"shared.png": {"width": 2, "height": 2}, "two.png": {"width": 2, "height": 2}}})");
    cache->addSpriteFramesWithFile("one.plist");
    engine::WeakRef<SpriteFrame> one = cache->getSpriteFrameByName("one.png");
    cache->addSpriteFramesWithFile("two.plist");
    // Drops counts still waiting in the pool. Without this, one.png could outlive its removal from
    // the cache and the weak reference would not expire.
    engine::AutoreleasePool::getInstance().clear();

    // Loading two.plist made it the owner of shared.png, so one.plist takes only one.png with it.
    cache->removeSpriteFramesFromFile("one.plist");
    EXPECT_TRUE(one.expired());
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("one.plist"));
    ASSERT_NE(cache->getSpriteFrameByName("shared.png"), nullptr) << "two.plist replaced it";
    EXPECT_EQ(cache->getSpriteFrameByName("shared.png")->getOriginalSize(), Size(2, 2));

    cache->addSpriteFramesWithFile("one.plist");
    EXPECT_NE(cache->getSpriteFrameByName("one.png"), nullptr) << "a removed sheet can be added again";
    // Adding one.plist again took shared.png back, so removing two.plist leaves the 1 x 1 frame in
    // place.
    cache->removeSpriteFramesFromFile("two.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("shared.png")->getOriginalSize(), Size(1, 1));
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsTheRetainedOnes) {
    writeFile(dataDir(), "s.plist",
              R"({"frames": {"a.png": {"width": 1, "height": 1}, "b.png": {"width": 1, "height": 1}}})");
    cache->addSpriteFramesWithFile("s.plist");
    // The extra count marks a.png as in use, while b.png is held by the cache alone.
    engine::RefPtr<SpriteFrame> a = cache->getSpriteFrameByName("a.png");

    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), a.get());
    // The failed lookup logs a line. It is captured and thrown away to keep the test output
    // readable.
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
    testing::internal::GetCapturedStderr();
    // A sheet that has lost a frame no longer counts as loaded, which lets the next add bring
    // b.png back.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("s.plist"));

    cache->addSpriteFramesWithFile("s.plist");
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
    cache->removeSpriteFrames();
    EXPECT_EQ(a->getName(), "a.png");
    // Once the cache is emptied, the holder's count is the only one left and the frame is still
    // usable.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, FrameAddedByHandReplacesAndIsRemovedByName) {
    writeFile(dataDir(), "s.plist", R"({"frames": {"a.png": {"width": 1, "height": 1}}})");
    cache->addSpriteFramesWithFile("s.plist");
    // The frame's own name differs from the key it is added under, and lookup goes by the key.
    SpriteFrame* own = SpriteFrame::create("mine", "mine.png", Rect(0, 0, 5, 5), Size(5, 5));
    cache->addSpriteFrame(own, "a.png");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), own);
    // Its only frame was replaced, so the sheet no longer counts as loaded.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("s.plist"));
    engine::WeakRef<SpriteFrame> removed = own;
    // Drops the count that create left to the pool, so the cache's count is the last one.
    engine::AutoreleasePool::getInstance().clear();
    cache->removeSpriteFrameByName("a.png");
    EXPECT_TRUE(removed.expired()) << "the cache held the only count";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST_F(SpriteFrameCacheTest, NumberedFramesFollowTheCacheAndLogTheMissingOnesEachTime) {
    writeFile(dataDir(), "heal.plist",
              R"({"frames": {"heal1.png": {"width": 1, "height": 1}, "heal2.png": {"width": 2, "height": 2},
                             "heal3.png": {"width": 3, "height": 3}}})");
    writeFile(dataDir(), "heal2.plist", R"({"frames": {"heal2.png": {"width": 7, "height": 7}}})");
    cache->addSpriteFramesWithFile("heal.plist");
    // Names are built from prefix, number and suffix: heal1.png, heal2.png, heal3.png.
    const std::vector<SpriteFrame*> sequence = cache->getNumberedSpriteFrames("heal", 3, ".png");
    ASSERT_EQ(sequence.size(), 3u);
    for (int number = 1; number <= 3; ++number) {
        // Numbers start at 1 and the vector at 0, hence the - 1.
        EXPECT_EQ(sequence[number - 1], cache->getSpriteFrameByName("heal" + std::to_string(number) + ".png"));
    }
    EXPECT_EQ(cache->getNumberedSpriteFrames("heal", 2, ".png").size(), 2u);

    // Each change of the cache is seen by the next call: a frame replaced, a sheet removed.
    cache->addSpriteFramesWithFile("heal2.plist");
    EXPECT_EQ(cache->getNumberedSpriteFrames("heal", 3, ".png")[1]->getOriginalSize(), Size(7, 7));
    // Takes heal2.png away altogether: the frame it replaced from heal.plist does not come back,
    // so only 1 and 3 are left.
    cache->removeSpriteFramesFromFile("heal2.plist");
    // Asked twice with nothing changed in between, so a result remembered from the first call must
    // not swallow the second log line.
    for (int call = 0; call < 2; ++call) {
        testing::internal::CaptureStderr();
        const std::vector<SpriteFrame*> left = cache->getNumberedSpriteFrames("heal", 3, ".png");
        const std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_EQ(left.size(), 2u);
        // The gap is closed up: heal3.png moves to index 1, and no null stands in for heal2.png.
        EXPECT_EQ(left[1], cache->getSpriteFrameByName("heal3.png"));
        EXPECT_NE(logged.find("heal2.png"), std::string::npos) << "call " << call << ": " << logged;
    }
    cache->removeSpriteFrames();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cache->getNumberedSpriteFrames("heal", 3, ".png").empty());
    testing::internal::GetCapturedStderr();
}
