// The world map's decoration: the clouds over the regions not reached yet, the region effects, the
// reached stage's marker, the boss pictures, the reward boxes with their tip, and the boat.
#include "game/menu/MainMenuScene.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/menu/PanZoomLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/MainMenuBoxTip.h"

#include <algorithm>

const std::array<const char*, MainMenuScene::BOSS_STAGE_COUNT> MainMenuScene::BOSS_ICON_PIC_NAMES = {
    "bovrakin_idle",  "ovka_idle",  "teldrino_idle",  "vesarin_idle",  "gorvashin_idle", "morzeck_idle",
    "skarrithe_idle", "wuyao_idle", "nyxarchen_idle", "shaltuna_idle", "pyrellia_idle",  "embrn_idle",
};
const std::array<int32_t, MainMenuScene::BOSS_STAGE_COUNT> MainMenuScene::BOSS_PIC_NUMS = {
    33, 24, 25, 25, 25, 25, 25, 24, 25, 25, 25, 24};
const std::array<float, MainMenuScene::BOSS_STAGE_COUNT> MainMenuScene::BOSS_PIC_SCALE = {
    1.3f, 1.3f, 1.5f, 1.4f, 1.3f, 1.5f, 1.4f, 1.5f, 1.5f, 1.5f, 1.2f, 1.5f};
const std::array<engine::Vec2, MainMenuScene::BOSS_STAGE_COUNT> MainMenuScene::BOSS_PIC_POSITION_OFFSET = {{
    {-7.f, -10.f},
    {-12.f, -12.f},
    {-10.f, -15.f},
    {6.f, -12.f},
    {-10.f, -15.f},
    {-8.f, -10.f},
    {0.f, -10.f},
    {7.f, -7.f},
    {12.f, -15.f},
    {18.f, -15.f},
    {18.f, -20.f},
    {-10.f, -90.f},
}};

namespace {

// One cloud: its widget and picture, how far (px) and how long (s each way) it floats, which way it
// starts, and its place in the order in which the regions clear.
struct CloudRow {
    const char* name;
    const char* frame;
    float amplitude;
    float seconds;
    bool startsRight;
    int32_t progressIndex;
};
const CloudRow CLOUDS[MainMenuScene::CLOUD_COUNT] = {
    {"CZ_Cloud", "CZ_Cloud.png", 15.f, 3.5f, true, 0},
    {"AYSL_Cloud1", "AYSL_Cloud1.png", 13.f, 3.45f, true, 1},
    {"AYSL_Cloud2", "AYSL_Cloud2.png", 13.f, 3.45f, true, 2},
    {"MNRA_Cloud1", "MNRA_Cloud1.png", 15.f, 3.65f, false, 3},
    {"MNRA_Cloud2", "MNRA_Cloud2.png", 15.f, 3.65f, false, 4},
    {"XD_Cloud1", "XD_Cloud1.png", 13.f, 3.6f, false, 5},
    {"XD_Cloud2", "XD_Cloud2.png", 13.f, 3.6f, false, 6},
    {"TOVEK_Cloud1", "TOVEK_Cloud1.png", 14.f, 3.4f, false, 7},
    {"TOVEK_Cloud2", "TOVEK_Cloud2.png", 14.f, 3.4f, false, 8},
    {"Cqz_Cloud1", "Cqz_Cloud1.png", 14.f, 3.4f, false, 9},
    {"Cqz_Cloud2", "Cqz_Cloud2.png", 14.f, 3.4f, false, 10},
};
// Up to this reached stage of the first chapter every cloud shows its own picture again.
constexpr int32_t FIRST_CLOUDS_RELOAD_STAGE = 5;
// Past this stage of a chapter its second region clears, and its late effects show.
constexpr int32_t LATE_STAGE = 5;

// One region effect: its file, the stage button it stands by and its offset from it, its scale and
// rotation (degrees); shown from reached chapter `fromChapter` on, or in `lateChapter` past its fifth
// stage (0: never so).
struct EffectRow {
    const char* file;
    int32_t chapter, stage;
    float dx, dy;
    float scale;
    float rotation;
    int32_t fromChapter;
    int32_t lateChapter;
};
const EffectRow EFFECTS[] = {
    {"UI/MainMenu/MainMenuEffect/WaterFallEffect.plist", 1, 8, -125.f, 123.f, 0.5f, -8.f, 1, 0},
    {"UI/MainMenu/MainMenuEffect/ElfLandEffect.plist", 2, 1, 80.f, 35.f, 1.f, 0.f, 2, 1},
    {"UI/MainMenu/NewTalent/Galaxy_Attack.plist", 3, 5, 0.f, -115.f, 0.4f, 0.f, 3, 2},
    {"UI/MainMenu/MainMenuEffect/SnowEffect.plist", 4, 8, -60.f, 60.f, 0.7f, 0.f, 4, 3},
    {"UI/MainMenu/MainMenuEffect/SnowEffect.plist", 4, 1, 150.f, -70.f, 0.5f, -220.f, 4, 3},
    {"UI/MainMenu/MainMenuEffect/Transmittor.plist", 5, 10, 50.f, 310.f, 0.57f, 0.f, 5, 0},
    {"UI/MainMenu/NewTalent/Galaxy_Attack.plist", 6, 1, 30.f, 70.f, 0.45f, 0.f, 6, 5},
    {"UI/MainMenu/MainMenuEffect/SmokeEffect.plist", 6, 10, 225.f, 150.f, 0.46f, 0.f, 6, 0},
};

// The reached stage's marker inside its button: on a boss stage by its row, on any other (44, 40).
const engine::Vec2 BOSS_STAGE_MARKER_POSITIONS[MainMenuScene::BOSS_STAGE_COUNT] = {
    {64.f, 40.f}, {62.f, 40.f}, {68.f, 40.f}, {64.f, 40.f}, {64.f, 40.f}, {64.f, 40.f},
    {62.f, 40.f}, {62.f, 40.f}, {62.f, 40.f}, {60.f, 40.f}, {60.f, 40.f}, {58.f, 40.f},
};
const engine::Vec2 STAGE_MARKER_POSITION(44.f, 40.f);

// The boss pictures' frame time.
constexpr float BOSS_PIC_FRAME_SECONDS = 0.033f;

// A reward box: the stage that gives it, the kind of reward, who or what is won (sprite frames).
struct BoxRow {
    const char* stage;
    const char* tip;
    const char* character;
};
const BoxRow BOXES[MainMenuScene::BOX_COUNT] = {
    {"MainMenuBox_Stage2_4.png", "MainMenuBox_MentorTip.png", "MainMenuBox_Elsmere.png"},
    {"MainMenuBox_Stage2_10.png", "MainMenuBox_SuitTip.png", "MainMenuBox_VORNASKE.png"},
    {"MainMenuBox_Stage3_1.png", "MainMenuBox_MentorTip.png", "MainMenuBox_Selvyne.png"},
    {"MainMenuBox_Stage3_6.png", "MainMenuBox_SuitTip.png", "MainMenuBox_MonkeyKing.png"},
    {"MainMenuBox_Stage1_9.png", "MainMenuBox_MentorTip.png", "MainMenuBox_Orvenko.png"},
};
const engine::Vec2 BOX_TIP_POSITION(-80.f, 75.f);
// The sparkle beside each box, and the two z-orders on the map panel.
constexpr const char* BOX_EFFECT_PREFIX = "mainmenu_box_effect";
constexpr int32_t BOX_EFFECT_FRAMES = 35;
constexpr float BOX_EFFECT_FRAME_SECONDS = 0.041714f;
constexpr float BOX_EFFECT_PAUSE = 0.3f;
const engine::Vec2 BOX_EFFECT_OFFSET(-7.f, -18.f);
constexpr int BOX_EFFECT_Z_ORDER = 4;
constexpr int BOX_Z_ORDER = 5;

// The boat beside stage 4-10, its two movements, and the map's moves on arriving at 5-1 and 6-1.
const engine::Vec2 BOAT_OFFSET(-80.f, -237.f);
constexpr int BOAT_ARRIVAL_MOVEMENT = 0;
constexpr int BOAT_SAILING_MOVEMENT = 1;
constexpr int32_t FIRST_BOAT_CHAPTER = 5;
const engine::Vec2 CHAPTER5_LANDING_TARGET(-150.f, -60.f);
constexpr float CHAPTER5_LANDING_SECONDS = 0.2f;
const engine::Vec2 CHAPTER6_ARRIVAL_TARGET(-710.f, -670.f);
constexpr float CHAPTER6_ARRIVAL_SECONDS = 0.6f;

// The reached chapter and stage as the tables read them: a stored value outside the tables reads the
// nearest row (the profile keeps its own).
int32_t reachedChapter() {
    return std::clamp(Player::getInstance()->m_nChapter, 1, MainMenuScene::CHAPTER_COUNT);
}
int32_t reachedStage() {
    return std::clamp(Player::getInstance()->m_nStage, 1, MainMenuScene::STAGE_COUNT);
}
bool isReachedStage(int32_t chapter, int32_t stage) {
    return reachedChapter() == chapter && reachedStage() == stage;
}

// The clouds with progress index 0 .. this are cleared (every one from the last chapter on).
int32_t lastClearedCloud() {
    const int32_t chapter = reachedChapter();
    if (chapter == MainMenuScene::CHAPTER_COUNT) {
        return MainMenuScene::CLOUD_COUNT - 1;
    }
    return 2 * (chapter - 1) + (reachedStage() > LATE_STAGE ? 1 : 0);
}

// Forever between x0 - a and x0 + a, T seconds each way, starting toward the row's first side.
void startFloat(engine::Node* cloud, const CloudRow& row) {
    const engine::Vec2 start = cloud->getPosition();
    const float first = row.startsRight ? row.amplitude : -row.amplitude;
    cloud->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(row.seconds, start + engine::Vec2(first, 0.f)),
                                 engine::MoveTo::create(row.seconds, start - engine::Vec2(first, 0.f)))));
}

void reloadPicture(engine::ui::ImageView* cloud, const CloudRow& row) {
    cloud->loadTexture(row.frame, engine::ui::TextureResType::PLIST);
}

engine::ParticleSystem* makeEffect(const std::string& file) {
    engine::ParticleSystem* effect = engine::ParticleSystemQuad::create(file);
    if (effect) {
        effect->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    }
    return effect;
}

} // namespace

void MainMenuScene::initCloud() {
    Player* player = Player::getInstance();
    std::vector<std::pair<engine::ui::ImageView*, const CloudRow*>> clouds;
    for (const CloudRow& row : CLOUDS) {
        const auto image = std::find_if(
            m_vCloudImages.begin(), m_vCloudImages.end(),
            [&row](const engine::ui::ImageView* cloud) { return cloud && cloud->getName() == row.name; });
        if (image != m_vCloudImages.end()) {
            clouds.emplace_back(*image, &row);
        }
    }
    for (const auto& [cloud, row] : clouds) {
        startFloat(cloud, *row);
        cloud->setLocalZOrder(CLOUD_Z_ORDER);
    }
    const bool firstStages = reachedChapter() == 1 && reachedStage() <= FIRST_CLOUDS_RELOAD_STAGE;
    for (const auto& [cloud, row] : clouds) {
        cloud->setVisible(true);
        if (firstStages) {
            reloadPicture(cloud, *row);
        }
    }
    applyStageStates();
    const int32_t cleared = lastClearedCloud();
    for (const auto& [cloud, row] : clouds) {
        const bool clear = row->progressIndex <= cleared;
        cloud->setVisible(!clear);
        if (!clear) {
            reloadPicture(cloud, *row);
        }
    }
    if (reachedChapter() >= FIRST_BOAT_CHAPTER) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(BOAT_ARMATURE_FILE);
    }
    // On a new day the flight waits for the daily sign-in to close.
    if (!player->m_bNewDay) {
        moveCloud2RightPos();
    }
    if (player->m_nStage > STAGE_COUNT) {
        player->m_nStage = STAGE_COUNT;
    }
    if (engine::ui::Button* button = m_vStageButtons[reachedChapter() - 1][reachedStage() - 1]) {
        if (engine::ParticleSystem* marker = makeEffect(STAGE_MARKER_FILE)) {
            const int32_t code = reachedChapter() * 100 + reachedStage();
            const auto boss = std::find(BOSS_STAGE_CODES.begin(), BOSS_STAGE_CODES.end(), code);
            marker->setPosition(boss == BOSS_STAGE_CODES.end()
                                    ? STAGE_MARKER_POSITION
                                    : BOSS_STAGE_MARKER_POSITIONS[boss - BOSS_STAGE_CODES.begin()]);
            marker->setScale(STAGE_MARKER_SCALE);
            button->addChild(marker);
        }
    }
    for (engine::ui::ImageView* box : m_vBoxImages) {
        if (!box || !m_ptrPanZoomLayerPanel) {
            continue;
        }
        engine::Sprite* sparkle = engine::Sprite::create();
        sparkle->runAction(engine::RepeatForever::create(
            engine::Sequence::create(Util::CreateAnimationAction(BOX_EFFECT_FRAMES, BOX_EFFECT_PREFIX,
                                                                 BOX_EFFECT_FRAME_SECONDS, false),
                                     engine::DelayTime::create(BOX_EFFECT_PAUSE))));
        sparkle->setPosition(box->getPosition() + BOX_EFFECT_OFFSET);
        m_ptrPanZoomLayerPanel->addChild(sparkle, BOX_EFFECT_Z_ORDER);
        box->setLocalZOrder(BOX_Z_ORDER);
    }
}

void MainMenuScene::addParticleEffect() {
    const engine::ui::Button* host = m_vStageButtons[4][9];
    engine::Node* parent = host ? host->getParent() : nullptr;
    if (!parent) {
        return;
    }
    const int32_t chapter = reachedChapter();
    const bool late = reachedStage() > LATE_STAGE;
    for (const EffectRow& row : EFFECTS) {
        const engine::ui::Button* anchor = m_vStageButtons[row.chapter - 1][row.stage - 1];
        const bool shown = chapter >= row.fromChapter || (chapter == row.lateChapter && late);
        if (!anchor || !shown) {
            continue;
        }
        if (engine::ParticleSystem* effect = makeEffect(row.file)) {
            effect->setPosition(anchor->getPosition() + engine::Vec2(row.dx, row.dy));
            effect->setScale(row.scale);
            effect->setRotation(row.rotation);
            parent->addChild(effect);
        }
    }
}

void MainMenuScene::addBossIcon2Button() {
    for (int32_t i = 0; i < BOSS_STAGE_COUNT; ++i) {
        const int32_t code = BOSS_STAGE_CODES[i];
        engine::ui::Button* button = m_vStageButtons[code / 100 - 1][code % 100 - 1];
        if (!button) {
            continue;
        }
        const std::string prefix = BOSS_ICON_PIC_NAMES[i];
        engine::Sprite* boss = Util::createFrameSprite(prefix + "1.png");
        boss->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        boss->setScale(BOSS_PIC_SCALE[i]);
        boss->runAction(Util::CreateAnimationAction(BOSS_PIC_NUMS[i], prefix, BOSS_PIC_FRAME_SECONDS, true));
        const engine::Size size = button->getContentSize();
        boss->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f) + BOSS_PIC_POSITION_OFFSET[i]);
        button->addChild(boss, 2);
    }
}

void MainMenuScene::boxCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    const auto box = std::find(m_vBoxImages.begin(), m_vBoxImages.end(), sender);
    if (!sender || box == m_vBoxImages.end()) {
        return;
    }
    engine::ui::ImageView* image = *box;
    if (type != engine::ui::Widget::TouchEventType::BEGAN) {
        // A cancelled touch takes the tip away too: otherwise it would stay, and the next touch would
        // add a second one on top.
        image->removeAllChildren();
        return;
    }
    auto* tip = new MainMenuBoxTip();
    if (!tip->init()) {
        tip->release();
        return;
    }
    tip->autorelease();
    tip->setPosition(BOX_TIP_POSITION);
    image->addChild(tip);
    const BoxRow& row = BOXES[box - m_vBoxImages.begin()];
    const std::pair<engine::ui::ImageView*, const char*> pictures[] = {
        {tip->m_ptrMainMenuBox_Stage, row.stage},
        {tip->m_ptrMainMenuBox_Tip, row.tip},
        {tip->m_ptrMainMenuBox_Character, row.character},
    };
    for (const auto& [picture, frame] : pictures) {
        if (picture) {
            picture->loadTexture(frame, engine::ui::TextureResType::PLIST);
        }
    }
}

void MainMenuScene::playMapAction() {
    if (reachedChapter() < FIRST_BOAT_CHAPTER) {
        return;
    }
    Player* player = Player::getInstance();
    engine::ui::Button* dock = m_vStageButtons[3][9];
    engine::Armature* boat = engine::Armature::create(BOAT_ARMATURE_NAME);
    if (boat && dock && dock->getParent()) {
        m_ptrBoatAnimation = boat;
        boat->setPosition(dock->getPosition() + BOAT_OFFSET);
        dock->getParent()->addChild(boat);
        boat->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType event, const std::string& movement) {
                animationEvent(armature, event, movement);
            });
        const bool arriving = isReachedStage(5, 1) && player->m_bChapter5Opened;
        if (arriving) {
            player->m_bChapter5Opened = false;
        }
        boat->getAnimation()->playWithIndex(arriving ? BOAT_ARRIVAL_MOVEMENT : BOAT_SAILING_MOVEMENT);
    }
    if (isReachedStage(6, 1) && player->m_bChapter6Opened) {
        player->m_bChapter6Opened = false;
        if (PanZoomLayer* map = m_ptrPanZoomLayer.get()) {
            map->runAction(engine::MoveTo::create(CHAPTER6_ARRIVAL_SECONDS, CHAPTER6_ARRIVAL_TARGET));
        }
    }
}

void MainMenuScene::animationEvent(engine::Armature* armature, engine::MovementEventType type,
                                   const std::string&) {
    if (type != engine::MovementEventType::COMPLETE || !armature) {
        return;
    }
    if (isReachedStage(5, 1)) {
        if (PanZoomLayer* map = m_ptrPanZoomLayer.get()) {
            map->runAction(engine::MoveTo::create(CHAPTER5_LANDING_SECONDS, CHAPTER5_LANDING_TARGET));
        }
    }
    armature->getAnimation()->playWithIndex(BOAT_SAILING_MOVEMENT);
}
