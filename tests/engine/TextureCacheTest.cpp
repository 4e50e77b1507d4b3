/*
 * Checks picture size reading on raw bytes, then the shared texture cache on small files. The
 * pictures are PNG headers or JSON texts with a width and a height. Each cache test writes its
 * files and points the resource root at the data folder before it loads by relative name.
 * Ownership shows in pointers and counts: a RefPtr keeps a texture alive beside the cache, while a
 * WeakRef just tells when it is gone.
 */
#include "engine/resources/TextureCache.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using engine::Size;
using engine::Texture2D;
using engine::TextureCache;
using testsupport::dataDir;
using testsupport::writeFile;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(Texture2D, ReadsTheSizeOfAStandInPicture) {
    // Both numbers need more than one byte and 70000 more than two: a reader that kept 16 bits of
    // the height would give 70000 - 65536 = 4464.
    const std::string png = testsupport::pngHeader(300, 70000);
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and the type IHDR, then 4 bytes
    // each for width and height. Cutting at 20 keeps the width and loses the height; replacing
    // bytes 12 to 15 spoils the type alone. The JSON rows accept the fields in either order and
    // keep fractions.
    const struct {
        const char* label;
        std::string bytes;
        bool known;
        Size size;
    } cases[] = {
        {"png header", png, true, Size(300, 70000)},
        {"png truncated", png.substr(0, 20), false, {}},
        {"png without IHDR", png.substr(0, 12) + "IDAT" + png.substr(16), false, {}},
        {"json", R"({"width": 64, "height": 32.5})", true, Size(64, 32.5f)},
        {"json with other fields", R"( {"height": 8, "comment": "x", "width": 4} )", true, Size(4, 8)},
        {"json without height", R"({"width": 64})", false, {}},
        {"json text size", R"({"width": "64", "height": 32})", false, {}},
        {"json negative", R"({"width": -1, "height": 32})", false, {}},
        {"json array", "[64, 32]", false, {}},
        {"empty", "", false, {}},
        {"text", "not a picture", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No row expects -7, so a reader that returns true without setting the size fails the
        // comparison below.
        Size size(-7, -7);
        EXPECT_EQ(Texture2D::readImageSize(bytesOf(c.bytes), size), c.known);
        if (c.known) {
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST(TextureCache, LoadsAPictureOnceUnderItsFullPath) {
    const std::string fullPath = writeFile(dataDir(), "UI/bg.png", testsupport::pngHeader(960, 640));
    engine::FileUtils::getInstance()->setResourceRoot(dataDir());
    TextureCache* cache = TextureCache::getInstance();

    EXPECT_EQ(cache->getTextureForKey("UI/bg.png"), nullptr);
    Texture2D* texture = cache->addImage("UI/bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPath(), fullPath);
    EXPECT_EQ(texture->getContentSize(), Size(960, 640));
    EXPECT_EQ(texture->getPixelsWide(), 960);
    // The relative name and the full path lead to one entry, so both calls return the first
    // texture.
    EXPECT_EQ(cache->addImage("UI/bg.png"), texture);
    EXPECT_EQ(cache->addImage(fullPath), texture);
    EXPECT_EQ(cache->getTextureForKey("UI/bg.png"), texture);
    EXPECT_EQ(cache->getTextureForKey(fullPath), texture);
    // Three addImage calls leave the count at 1: callers get a plain pointer and must retain the
    // texture to keep it beyond the cache.
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the cache holds exactly one count";
}

TEST(TextureCache, MissingOrUnreadablePictureGivesNullAndLogsOneLine) {
    writeFile(dataDir(), "broken.png", "not a picture");
    engine::FileUtils::getInstance()->setResourceRoot(dataDir());
    for (const char* name : {"UI/none.png", "broken.png"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(name), std::string::npos) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(name), nullptr);
    }
}

TEST(TextureCache, RemovingUnusedTexturesKeepsTheRetainedOnes) {
    writeFile(dataDir(), "kept.png", R"({"width": 2, "height": 2})");
    writeFile(dataDir(), "dropped.png", R"({"width": 4, "height": 4})");
    engine::FileUtils::getInstance()->setResourceRoot(dataDir());
    TextureCache* cache = TextureCache::getInstance();
    // The RefPtr adds a second count to the cache's; the WeakRef adds none, which leaves
    // dropped.png unused in the cache's eyes.
    engine::RefPtr<Texture2D> kept = cache->addImage("kept.png");
    engine::WeakRef<Texture2D> dropped = cache->addImage("dropped.png");

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("kept.png"), kept.get());
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(cache->getTextureForKey("dropped.png"), nullptr);

    // Unlike the call above, this lets go of textures still in use: the count of kept falls from 2
    // to 1.
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(kept->getContentSize(), Size(2, 2)) << "a retained texture outlives the cache's count";
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The old texture is still alive, so a new one cannot sit at its address and the comparison is
    // meaningful.
    EXPECT_NE(cache->addImage("kept.png"), kept.get()) << "loading again makes a new texture";
}

TEST(TextureCache, RemovesOneTextureByPointerOrKey) {
    writeFile(dataDir(), "a.png", R"({"width": 2, "height": 2})");
    writeFile(dataDir(), "b.png", R"({"width": 2, "height": 2})");
    engine::FileUtils::getInstance()->setResourceRoot(dataDir());
    TextureCache* cache = TextureCache::getInstance();
    engine::WeakRef<Texture2D> a = cache->addImage("a.png");
    engine::WeakRef<Texture2D> b = cache->addImage("b.png");

    cache->removeTexture(a.get());
    cache->removeTextureForKey("b.png");
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
    // Null and an unknown key are accepted; returning at all is the check.
    cache->removeTexture(nullptr);
    cache->removeTextureForKey("never loaded.png");
}

TEST(TextureCache, AsynchronousLoadsCompleteOnTheNextFrameInOrder) {
    writeFile(dataDir(), "a.png", R"({"width": 10, "height": 20})");
    engine::FileUtils::getInstance()->setResourceRoot(dataDir());
    TextureCache* cache = TextureCache::getInstance();
    std::vector<std::pair<std::string, Texture2D*>> completions;
    for (const char* name : {"a.png", "missing.png", "a.png"}) {
        // The callback holds the vector by reference, so it must live until the frame below has
        // run; the name is copied because the loop variable changes.
        cache->addImageAsync(
            name, [&completions, name](Texture2D* texture) { completions.emplace_back(name, texture); });
    }
    EXPECT_TRUE(completions.empty()) << "nothing completes before the next frame";
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);

    testing::internal::CaptureStderr();
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.png"), std::string::npos);
    // A failed load calls back too, with null, so three requests give three entries.
    ASSERT_EQ(completions.size(), 3u);
    Texture2D* loaded = cache->getTextureForKey("a.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(completions[0], std::make_pair(std::string("a.png"), loaded));
    EXPECT_EQ(completions[1], std::make_pair(std::string("missing.png"), static_cast<Texture2D*>(nullptr)));
    EXPECT_EQ(completions[2].second, loaded) << "a second load of the same picture gets the cached texture";
    EXPECT_EQ(loaded->getContentSize(), Size(10, 20));
}
