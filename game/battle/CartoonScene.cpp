/*
 * Plays the comic that belongs to a chapter and stage, with looping music and spoken clips, and
 * then goes on to the battle's loading scene. The chapter and stage pick a row from two tables,
 * one for the page and music, one for the voices; they must be set before the page is built. The
 * animation starts once the scene's entry transition is over, and its frame events call for the
 * voices. Its end and the player's taps decide when to leave. Voices and armature data are
 * released as the exit transition starts.
 */
#include "game/battle/CartoonScene.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

namespace {

constexpr int PAGE_Z_ORDER = 99;
constexpr int HINT_Z_ORDER = 100;
// Above the page and the hint, so that the tap area lies over both.
constexpr int TAP_AREA_Z_ORDER = 999;
constexpr float TAP_AREA_SCALE = 20.f;
constexpr const char* MUSIC_SUFFIX = ".ogg";
constexpr const char* VOICE_ROOT = "Audio/Cartoon/";
constexpr const char* CARTOON_LETTERS = "cartoon";

// The clips folder/cartoonN-first .. folder/cartoonN-last.
std::vector<std::string> clips(int folder, int first, int last) {
    // clips(10, 1, 2) gives Audio/Cartoon/10/cartoon10-1 and cartoon10-2. A last number below the
    // first gives an empty list.
    std::vector<std::string> names;
    for (int clip = first; clip <= last; ++clip) {
        names.push_back(std::string(VOICE_ROOT) + std::to_string(folder) + "/cartoon" + std::to_string(folder) +
                        "-" + std::to_string(clip));
    }
    return names;
}

void goToBattleLoading() {
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
}

} // namespace

// Chapter and stage lead to the page's name and its music without the suffix. Every key here needs
// a row in map4CartoonSoundRes as well, because initArmature reads that table with at(), which
// throws for a missing key. That is why 4-6, which has no voices, still has an empty list there.
const std::map<CartoonScene::Key, std::pair<std::string, std::string>> CartoonScene::map4CartoonRes = {
    {{1, 1}, {"manhua1_1", "Audio/Cartoon/cartoon_bgm3"}},  {{1, 2}, {"manhua1_2", "Audio/Cartoon/cartoon_bgm"}},
    {{1, 9}, {"manhua1_3", "Audio/Cartoon/cartoon_bgm4"}},  {{2, 4}, {"manhua2_1", "Audio/Cartoon/cartoon_bgm2"}},
    {{2, 9}, {"manhua2_2", "Audio/Cartoon/cartoon_bgm"}},   {{3, 4}, {"manhua3_1", "Audio/Cartoon/cartoon_bgm4"}},
    {{3, 10}, {"manhua3_2", "Audio/Cartoon/cartoon_bgm3"}}, {{4, 5}, {"manhua4_1", "Audio/Cartoon/cartoon_bgm5"}},
    {{4, 6}, {"manhua4_2", "Audio/Cartoon/cartoon_bgm2"}},  {{4, 10}, {"manhua4_3", "Audio/Cartoon/cartoon_bgm3"}},
    {{5, 5}, {"manhua5_1", "Audio/Cartoon/cartoon_bgm"}},   {{5, 9}, {"manhua5_2", "Audio/Cartoon/cartoon_bgm"}},
    {{6, 5}, {"manhua6_1", "Audio/Cartoon/cartoon_bgm2"}},  {{6, 10}, {"manhua6_2", "Audio/Cartoon/cartoon_bgm4"}},
};

// The clip folders are numbered apart from the pages: 4-10 speaks from folder 10, 5-5 from folder 9.
const std::map<CartoonScene::Key, std::vector<std::string>> CartoonScene::map4CartoonSoundRes = {
    {{1, 1}, clips(1, 1, 4)},  {{1, 2}, clips(2, 1, 6)},   {{1, 9}, clips(3, 1, 4)},  {{2, 4}, clips(4, 1, 4)},
    {{2, 9}, clips(5, 1, 2)},  {{3, 4}, clips(6, 1, 3)},   {{3, 10}, clips(7, 1, 4)}, {{4, 5}, clips(8, 1, 3)},
    {{4, 6}, {}},              {{4, 10}, clips(10, 1, 2)}, {{5, 5}, clips(9, 1, 4)},  {{5, 9}, clips(11, 1, 4)},
    {{6, 5}, clips(12, 1, 2)}, {{6, 10}, clips(13, 1, 3)},
};

engine::Scene* CartoonScene::createCartoonScene(int32_t chapter, int32_t stage) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new CartoonScene();
    // Both numbers must be in place before initArmature, which looks up the page by them.
    layer->chapter = chapter;
    layer->stage = stage;
    if (!layer->init()) {
        // The layer isn't in the autorelease pool yet, so it is released by hand. The caller still
        // gets a scene, but an empty one.
        layer->release();
        return scene;
    }
    engine::autoreleased(layer);
    layer->initArmature();
    scene->addChild(layer);
    layer->setSkipButton();
    return scene;
}

bool CartoonScene::init() {
    return engine::Layer::init();
}

void CartoonScene::initArmature() {
    const auto row = map4CartoonRes.find({chapter, stage});
    // A stage without a comic keeps a null armature and leaves the music playing;
    // onEnterTransitionDidFinish then moves on.
    if (row == map4CartoonRes.end()) {
        return;
    }
    const std::string& page = row->second.first;
    const std::string music = row->second.second + MUSIC_SUFFIX;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->preloadBackgroundMusic(music);
    audio->playBackgroundMusic(music, true);
    armatureFile = "Cartoon/" + page + ".ExportJson";
    Util::loadSound(map4CartoonSoundRes.at({chapter, stage}));

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The armature is created by its page's name, so the file that describes it has to be
    // registered first.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(armatureFile);
    armature = engine::Armature::create(page);
    if (armature) {
        addChild(armature, PAGE_Z_ORDER);
        armature->setPosition(visible.width / 2, visible.height / 2);
        armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* source, engine::MovementEventType type, const std::string& name) {
                animationEvent(source, type, name);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](const engine::Bone* bone, const std::string& event, int origin, int current) {
                frameEvent(bone, event, origin, current);
            });
    }

    skipHint = engine::Sprite::create(SKIP_HINT);
    // The page works without the hint if its picture can't be made; continueCallback checks for it
    // too.
    if (skipHint) {
        // Anchored by its top-right corner, so the hint ends 30 px from the right edge and 12 px
        // from the top whatever its size.
        skipHint->setAnchorPoint({1, 1});
        skipHint->setPosition(visible.width - 30, visible.height - 12);
        addChild(skipHint, HINT_Z_ORDER);
        // One blink takes 2.6 s: 0.7 out, 0.9 in and a second of rest. It runs from the start,
        // though the hint stays hidden until the first tap.
        skipHint->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(0.7f), engine::FadeIn::create(0.9f),
                                     engine::DelayTime::create(1.f))));
        skipHint->setVisible(false);
    }
}

void CartoonScene::setSkipButton() {
    if (hasComic()) {
        addTapArea();
    }
}

// An invisible button over the whole screen, grown from the bottom-right corner.
void CartoonScene::addTapArea() {
    engine::ui::Button* area = engine::ui::Button::create(TAP_AREA_FRAME, "", "", engine::ui::TextureResType::PLIST);
    if (!area) {
        return;
    }
    area->setScale(TAP_AREA_SCALE);
    // Scaling works from the anchor, so with the bottom-right corner fixed the button grows up and
    // to the left over the screen.
    area->setAnchorPoint({1, 0});
    area->setPosition(engine::Director::getInstance()->getVisibleSize().width, 0);
    area->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { continueCallback(sender, type); });
    addChild(area, TAP_AREA_Z_ORDER);
    area->setTouchEnabled(true);
    // Opacity affects just the drawing; the touch switch above is what makes the button answer.
    area->setOpacity(0);
}

void CartoonScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    const Player* player = Player::getInstance();
    // Looks up the player's current chapter and stage, not the layer's own fields, so the two
    // should agree when the scene is made. Without a row there is nothing to play and the loading
    // scene follows directly.
    if (map4CartoonRes.count({player->m_nCurChapter, player->m_nCurStage}) == 0) {
        goToBattleLoading();
        return;
    }
    if (armature) {
        // Started here and not in initArmature, so that the opening frames aren't lost behind the
        // transition.
        armature->getAnimation()->playWithIndex(0);
    }
}

void CartoonScene::onExitTransitionDidStart() {
    const auto voices = map4CartoonSoundRes.find({chapter, stage});
    // Gives back what initArmature loaded; a stage without a comic loaded neither voices nor an
    // armature file.
    if (hasComic()) {
        if (voices != map4CartoonSoundRes.end()) {
            Util::unLoadSound(voices->second);
        }
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(armatureFile);
    }
    engine::Layer::onExitTransitionDidStart();
}

CartoonScene::~CartoonScene() {
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

std::string CartoonScene::voiceFolder(const std::string& event) {
    // Skips any leading letters found in the word, not the exact word itself, and takes what
    // follows up to the hyphen: cartoon10-2 gives 10. Without a hyphen the rest of the name is
    // taken, and a name made up of those letters alone gives an empty string.
    const size_t start = event.find_first_not_of(CARTOON_LETTERS);
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = event.find('-', start);
    return event.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void CartoonScene::frameEvent(const engine::Bone*, const std::string& event, int, int) {
    const std::string folder = voiceFolder(event);
    if (!folder.empty()) {
        // The path has the same form as those built by clips, so cartoon10-2 plays
        // Audio/Cartoon/10/cartoon10-2, which was loaded with the page.
        Util::playSound(VOICE_ROOT + folder + "/" + event);
    }
}

void CartoonScene::animationEvent(engine::Armature*, engine::MovementEventType type, const std::string&) {
    if (type != engine::MovementEventType::COMPLETE) {
        return;
    }
    addTapArea();
    // From now on a single tap is enough to leave.
    finished = true;
}

void CartoonScene::continueCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // A tap counts when the finger is lifted over the button, so one press is not counted several
    // times over its stages.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (skipHint) {
        skipHint->setVisible(true);
    }
    ++tapCount;
    // While the page plays, the first tap just brings up the hint and the second leaves. After the
    // end, the first one leaves.
    if (tapCount > 1 || finished) {
        goToBattleLoading();
    }
}
