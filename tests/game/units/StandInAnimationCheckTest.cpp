#include "engine/animation/ArmatureDataManager.h"
#include "engine/animation/SkeletonData.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossEventHelper.h"
#include "game/bosses/DarkBlade.h"
#include "game/bosses/Theldrin.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroEventHelper.h"
#include "game/heroes/Aldren.h"
#include "game/heroes/BovrakChieftain2.h"
#include "game/heroes/Elsmere.h"
#include "game/heroes/Luminar.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Orvenko2.h"
#include "game/heroes/Selvyne.h"
#include "game/heroes/MentorEventHelper.h"
#include "game/heroes/Theldrin2.h"
#include "game/heroes/TheldrinBear2.h"
#include "game/heroes/Vessaran2.h"
#include "game/heroes/VessaranDemon2.h"
#include "game/heroes/Skill.h"
#include "game/menu/MainMenuScene.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"
#include "game/units/StandInAnimations.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

using standins::EventKey;
using standins::EventKeys;

// The key an event name was made for: the longest key it matches. A listener that decides by an
// earlier key reads the event as something else (an "attack…" event inside a skill animation is a
// normal hit for it).
const EventKey* ownKey(const EventKeys& keys, const std::string& name) {
    const EventKey* own = nullptr;
    for (const EventKey& key : keys.keys) {
        if (standins::matches(key, name) &&
            (own == nullptr || std::strlen(key.key) > std::strlen(own->key))) {
            own = &key;
        }
    }
    return own;
}

// The events of the list the listener reacts to, in order; each must reach the listener's key made for
// it, not one tested before.
std::vector<std::string> heardEvents(const EventKeys& keys, const std::vector<std::string>& names) {
    std::vector<std::string> heard;
    for (const std::string& name : names) {
        const EventKey* deciding = standins::decidingKey(keys, name);
        if (deciding == nullptr) {
            continue;
        }
        EXPECT_EQ(ownKey(keys, name), deciding)
            << "the " << keys.listener << " listener reads \"" << name << "\" as \"" << deciding->key << "\"";
        heard.push_back(name);
    }
    return heard;
}

std::vector<std::string> eventNames(const engine::SkeletonAnimationData& animation) {
    std::vector<std::string> names;
    for (const engine::SkeletonEvent& event : animation.events) {
        EXPECT_GE(event.time, 0.f) << event.name;
        EXPECT_LE(event.time, animation.duration) << event.name;
        names.push_back(event.name);
    }
    return names;
}

void checkSkeletonUse(const standins::SkeletonUse& use) {
    SCOPED_TRACE(use.user + ": " + use.path);
    const std::string skeletonFile = use.path + ".json";
    const std::string atlasFile = use.path + ".atlas";
    for (const std::string& problem : engine::SkeletonData::checkFiles(skeletonFile, atlasFile)) {
        ADD_FAILURE() << problem;
    }
    const engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::createWithFile(skeletonFile, atlasFile, use.scale));
    ASSERT_NE(data.get(), nullptr);
    EXPECT_GT(data->getWidth(), 0.f);
    // The health bar, stun mark and immune label stand on the unit's height.
    EXPECT_GT(data->getHeight() * use.scale - use.heightCut, 0.f);
    for (const standins::PlayedAnimation& played : use.played) {
        SCOPED_TRACE(played.name);
        const engine::SkeletonAnimationData* animation = data->findAnimation(played.name);
        if (animation == nullptr) {
            ADD_FAILURE() << "no animation \"" << played.name << "\"";
            continue;
        }
        EXPECT_GT(animation->duration, 0.f);
        EXPECT_EQ(played.events, heardEvents(*use.listener, eventNames(*animation)));
    }
    for (const std::string& name : use.lengthOnly) {
        const engine::SkeletonAnimationData* animation = data->findAnimation(name);
        EXPECT_TRUE(animation != nullptr && animation->duration > 0.f) << "no animation \"" << name << "\"";
    }
    for (const std::string& skin : use.skins) {
        EXPECT_TRUE(data->hasSkin(skin)) << "no skin \"" << skin << "\"";
    }
    for (const standins::MinimumLength& minimum : use.minimumLengths) {
        const engine::SkeletonAnimationData* animation = data->findAnimation(minimum.name);
        EXPECT_TRUE(animation != nullptr && animation->duration > minimum.seconds)
            << "\"" << minimum.name << "\" must last more than " << minimum.seconds << " s: " << minimum.why;
    }
}

// The names a soldier's code plays, read from its own table (the soldier's or the pig's): the five
// shared states, the hit and death variants its answers allow ("dead2" only when the flash kill can
// strike it), the summoner's casting and a summoned skeleton's rising.
std::vector<std::string> namesPlayedBy(Soldier& soldier, const std::vector<std::string>& table,
                                       bool flashKillable) {
    std::vector<std::string> names(table.begin(), table.begin() + UnitInterface::UnitStateDead + 1);
    if (soldier.isAttacked2Supported()) {
        names.push_back(table.at(Soldier::SOLDIER_STATE_ATTACKED2));
    }
    if (flashKillable && soldier.isDead2Supported()) {
        names.push_back(table.at(Soldier::SOLDIER_STATE_DEAD2));
    }
    if (soldier.isDead3Supported()) {
        names.push_back("dead3");
    }
    if (soldier.soldierType == Soldier::Mordenvyl) {
        names.push_back(table.at(Soldier::SOLDIER_STATE_SKILL));
    }
    if (soldier.soldierType == Soldier::SummonSkeleton) {
        names.push_back(table.at(Soldier::SOLDIER_STATE_RISE));
    }
    return names;
}

// The listed use of `path` heard by `listener`; null when the lists have none.
const standins::SkeletonUse* listedUse(const std::string& path, const EventKeys& listener) {
    for (const standins::SkeletonUse& use : standins::skeletonUses()) {
        if (use.path == path && use.listener == &listener) {
            return &use;
        }
    }
    return nullptr;
}

// The code's path, scale and names against the lists and the file itself: a name the code plays that the
// lists forgot, or a path the code spells otherwise, fails here.
void checkCodeNames(const std::string& path, float scale, const EventKeys& listener,
                    const std::vector<std::string>& names) {
    SCOPED_TRACE(path);
    const standins::SkeletonUse* use = listedUse(path, listener);
    ASSERT_NE(use, nullptr) << "no listed " << listener.listener << " use of the code's path";
    EXPECT_FLOAT_EQ(use->scale, scale);
    const engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::createWithFile(path + ".json", path + ".atlas", use->scale));
    ASSERT_NE(data.get(), nullptr);
    for (const std::string& name : names) {
        const bool listed =
            std::any_of(use->played.begin(), use->played.end(),
                        [&name](const standins::PlayedAnimation& played) { return played.name == name; });
        EXPECT_TRUE(listed) << "\"" << name << "\" is not in the lists";
        EXPECT_NE(data->findAnimation(name), nullptr) << "no animation \"" << name << "\"";
    }
}

// The pig's own answers, from a pig that is never made into a node.
struct PigAnswers : SmallPig {};

class StandInAnimationCheck : public testing::Test {
protected:
    void useResourceRoot(const std::string& root) { engine::FileUtils::getInstance()->setResourceRoot(root); }
};

} // namespace

TEST_F(StandInAnimationCheck, EverySkeletonHoldsWhatItsUsersPlayAndHear) {
    useResourceRoot(testsupport::assetsDir());
    for (const standins::SkeletonUse& use : standins::skeletonUses()) {
        checkSkeletonUse(use);
    }
    useResourceRoot(std::string(GAME_TESTS_DIR) + "/assets");
    for (const standins::SkeletonUse& use : standins::testSkeletonUses()) {
        checkSkeletonUse(use);
    }
}

// A skeleton or armature file under assets/ that no user lists is a stand-in nobody checks.
TEST_F(StandInAnimationCheck, EverySkeletonAndArmatureUnderAssetsHasAUser) {
    namespace fs = std::filesystem;
    std::set<std::string> skeletons;
    for (const standins::SkeletonUse& use : standins::skeletonUses()) {
        skeletons.insert(use.path);
    }
    std::set<std::string> armatures;
    for (const standins::ArmatureUse& use : standins::armatureUses()) {
        armatures.insert(use.file);
    }
    const fs::path root = testsupport::assetsDir();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& file = entry.path();
        const fs::path relative = fs::relative(file, root);
        SCOPED_TRACE(relative.generic_string());
        if (!entry.is_regular_file()) {
            continue;
        }
        if (file.extension() == ".json" || file.extension() == ".atlas") {
            fs::path stem = relative;
            stem.replace_extension();
            EXPECT_EQ(skeletons.count(stem.generic_string()), 1u);
            EXPECT_TRUE(fs::exists(root / (stem.string() + ".json")));
            EXPECT_TRUE(fs::exists(root / (stem.string() + ".atlas")));
        } else if (file.extension() == ".ExportJson" && testsupport::isArmatureFile(file.string())) {
            EXPECT_EQ(armatures.count(relative.generic_string()), 1u);
        }
    }
}

TEST_F(StandInAnimationCheck, EveryArmatureHoldsItsMovementsEventsAndBones) {
    useResourceRoot(testsupport::assetsDir());
    engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
    for (const standins::ArmatureUse& use : standins::armatureUses()) {
        SCOPED_TRACE(use.user + ": " + use.file);
        for (const std::string& problem : engine::ArmatureDataManager::checkFile(use.file)) {
            ADD_FAILURE() << problem;
        }
        ASSERT_TRUE(manager->addArmatureFileInfo(use.file));
        const engine::ArmatureData* data = manager->getArmatureData(use.armature);
        ASSERT_NE(data, nullptr) << "no armature \"" << use.armature << "\"";
        EXPECT_GT(data->getContentSize().width, 0.f);
        EXPECT_GT(data->getContentSize().height, 0.f);
        const std::vector<engine::MovementData>& movements = data->getMovements();
        for (const standins::MovementUse& expected : use.movements) {
            SCOPED_TRACE("movement " + std::to_string(expected.index));
            ASSERT_LT(static_cast<size_t>(expected.index), movements.size());
            const engine::MovementData& movement = movements[static_cast<size_t>(expected.index)];
            if (!expected.name.empty()) {
                EXPECT_EQ(expected.name, movement.name);
            }
            EXPECT_EQ(expected.loop, movement.loop);
            EXPECT_GT(movement.duration, 0);
            std::vector<std::string> names;
            for (const engine::FrameEventData& event : movement.events) {
                EXPECT_LE(event.frame, movement.duration) << event.name;
                names.push_back(event.name);
            }
            EXPECT_EQ(expected.events, heardEvents(*use.listener, names));
        }
        for (const std::string& bone : use.bones) {
            EXPECT_NE(data->findBone(bone), nullptr) << "no bone \"" << bone << "\"";
        }
    }
}

// Each sheet on its own holds the frames its users look up once the loading screen has loaded it.
TEST_F(StandInAnimationCheck, EverySpriteSheetHoldsTheFramesItsUsersPlay) {
    useResourceRoot(testsupport::assetsDir());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::set<std::string> sheets;
    for (const standins::SpriteFrameUse& use : standins::spriteFrameUses()) {
        sheets.insert(use.sheet);
    }
    for (const std::string& sheet : sheets) {
        SCOPED_TRACE(sheet);
        cache->removeSpriteFrames();
        cache->addSpriteFramesWithFile(sheet);
        ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet));
        for (const standins::SpriteFrameUse& use : standins::spriteFrameUses()) {
            if (use.sheet != sheet) {
                continue;
            }
            if (use.count == 0) {
                EXPECT_NE(cache->getSpriteFrameByName(use.name), nullptr) << use.name;
            }
            for (int i = 1; i <= use.count; ++i) {
                const std::string frame = use.name + std::to_string(i) + ".png";
                EXPECT_NE(cache->getSpriteFrameByName(frame), nullptr) << frame;
            }
        }
    }
}

TEST_F(StandInAnimationCheck, EveryBackgroundSheetAndPictureFileLoads) {
    useResourceRoot(testsupport::assetsDir());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : standins::backgroundSheets()) {
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    for (const std::string& picture : standins::pictureFiles()) {
        EXPECT_NE(engine::TextureCache::getInstance()->addImage(picture), nullptr) << picture;
    }
}

TEST_F(StandInAnimationCheck, EveryParticleFileMakesAParticleSystem) {
    useResourceRoot(testsupport::assetsDir());
    for (const std::string& file : standins::particleFiles()) {
        EXPECT_NE(engine::ParticleSystemQuad::create(file), nullptr) << file;
    }
}

// The code's tables against the files: every unit skeleton holds the shared state names.
TEST_F(StandInAnimationCheck, EveryUnitSkeletonHoldsTheUnitBasesStateNames) {
    const std::pair<std::string, const std::vector<standins::SkeletonUse>*> roots[] = {
        {testsupport::assetsDir(), &standins::skeletonUses()},
        {std::string(GAME_TESTS_DIR) + "/assets", &standins::testSkeletonUses()},
    };
    for (const auto& [root, uses] : roots) {
        useResourceRoot(root);
        for (const standins::SkeletonUse& use : *uses) {
            SCOPED_TRACE(use.user + ": " + use.path);
            const engine::RefPtr<engine::SkeletonData> data(
                engine::SkeletonData::createWithFile(use.path + ".json", use.path + ".atlas", use.scale));
            ASSERT_NE(data.get(), nullptr);
            for (const std::string& name : UnitInterface::ARMATURE_STATE) {
                EXPECT_NE(data->findAnimation(name), nullptr) << "no animation \"" << name << "\"";
            }
        }
    }
}

TEST_F(StandInAnimationCheck, TheSoldiersAndThePigsTablesNameWhatTheirFilesHold) {
    useResourceRoot(testsupport::assetsDir());
    for (int32_t kind = 0; kind < Soldier::SOLDIER_TYPE_COUNT; ++kind) {
        SCOPED_TRACE("soldier kind " + std::to_string(kind));
        Soldier soldier(static_cast<Soldier::SoldierType>(kind));
        checkCodeNames(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind], standins::SOLDIER_EVENTS,
                       namesPlayedBy(soldier, Soldier::ARMATURE_STATE, true));
    }
    // The pig carries no flash-kill hint, so the flash kill never strikes it.
    PigAnswers pig;
    std::vector<std::string> pigNames = namesPlayedBy(pig, SmallPig::ARMATURE_STATE, false);
    pigNames.push_back(SmallPig::ARMATURE_STATE.at(SmallPig::PIG_STATE_BIRTH));
    checkCodeNames(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE, standins::NO_EVENTS, pigNames);
}

// Every assisting hero plays the unit base's states on its kind's skeleton at its kind's scale.
TEST_F(StandInAnimationCheck, TheAssistingHeroesTablesNameWhatTheirFilesHold) {
    useResourceRoot(testsupport::assetsDir());
    const std::vector<std::string> baseStates(Mentor::ARMATURE_STATE.begin(),
                                              Mentor::ARMATURE_STATE.begin() + Mentor::MentorStateSkill1);
    EXPECT_EQ(baseStates, UnitInterface::ARMATURE_STATE);
    for (int32_t kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
        SCOPED_TRACE("assisting hero kind " + std::to_string(kind));
        checkCodeNames(Mentor::SPINE_RES[static_cast<size_t>(kind)],
                       Mentor::ARMATURE_SCALE[static_cast<size_t>(kind)], standins::MENTOR_EVENTS, baseStates);
    }
}

// The kinds with classes of their own play their serials' skills (the chieftain and the far-seer their
// first skill under its own name, the chieftain its rise besides, the second forms their appearance) on
// their kinds' files; their shots' pictures and their effects' frames are listed.
TEST_F(StandInAnimationCheck, TheAssistingHeroKindsPlayWhatTheirFilesHold) {
    useResourceRoot(testsupport::assetsDir());
    // Constructed only (never made into units): the constructors fill the serials.
    auto adopt = [](Mentor* made) {
        const engine::RefPtr<Mentor> held(made);
        made->release();
        return held;
    };
    const engine::RefPtr<Mentor> kinds[] = {
        adopt(new BovrakChieftain2()), adopt(new Orvenko2()),    adopt(new Theldrin2()),
        adopt(new Vessaran2()),        adopt(new Selvyne()),     adopt(new Elsmere()),
        adopt(new Luminar()),          adopt(new Aldren()),      adopt(new TheldrinBear2(nullptr)),
        adopt(new VessaranDemon2(nullptr))};
    const auto& frames = standins::spriteFrameUses();
    auto listed = [&frames](const std::string& name, int count) {
        return std::any_of(frames.begin(), frames.end(), [&](const standins::SpriteFrameUse& use) {
            return use.name == name && use.count == count;
        });
    };
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const auto kind = static_cast<Mentor::MentorType>(i);
        SCOPED_TRACE("assisting hero kind " + std::to_string(kind));
        std::vector<std::string> names;
        for (const int32_t state : kinds[i]->stateSerial) {
            names.push_back(Mentor::ARMATURE_STATE.at(static_cast<size_t>(state)));
        }
        if (kind == Mentor::BovrakChieftain2 || kind == Mentor::Orvenko2) {
            std::replace(names.begin(), names.end(), Mentor::ARMATURE_STATE[Mentor::MentorStateSkill1],
                         std::string(kind == Mentor::Orvenko2 ? Orvenko2::STRIKE_ANIMATION
                                                              : BovrakChieftain2::STOMP_ANIMATION));
        }
        if (kind == Mentor::BovrakChieftain2) {
            names.push_back(BovrakChieftain2::RISE_ANIMATION);
        }
        if (kind == Mentor::TheldrinBear2 || kind == Mentor::VessaranDemon2) {
            names.push_back(Mentor::ARMATURE_STATE[kind == Mentor::TheldrinBear2 ? Mentor::MentorStateSkill1
                                                                                 : Mentor::MentorStateSkill3]);
        }
        checkCodeNames(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind], standins::MENTOR_EVENTS, names);
        const std::string& shot = kinds[i]->projectileInfo.imageName;
        EXPECT_TRUE(shot.empty() || listed(shot, 0)) << shot << " is not in the lists";
    }
    EXPECT_TRUE(listed(Theldrin::VINE_FRAMES, Theldrin::VINE_FRAME_COUNT));
    EXPECT_TRUE(listed(Elsmere::SMOKE_FRAMES, Elsmere::SMOKE_FRAME_COUNT));
}

TEST_F(StandInAnimationCheck, TheHerosTablesNameWhatItsFilesHold) {
    useResourceRoot(testsupport::assetsDir());
    // Every state's animation and the idle variants the listener plays.
    std::vector<std::string> names = Hero::ARMATURE_STATE;
    names.push_back(HeroEventHelper::IDLE2_ANIMATION);
    names.push_back(HeroEventHelper::IDLE3_ANIMATION);
    for (const char* path : {"Hero/SteelSage/Qzk", "Mini/Hero/SteelSage/Qzk"}) {
        checkCodeNames(path, Hero::HERO_ARMATURE_SCALE_IN_BATTLE, standins::HERO_EVENTS, names);
        const engine::RefPtr<engine::SkeletonData> data(engine::SkeletonData::createWithFile(
            std::string(path) + ".json", std::string(path) + ".atlas", Hero::HERO_ARMATURE_SCALE_IN_BATTLE));
        ASSERT_NE(data.get(), nullptr);
        for (const auto& [suit, skin] : Hero::HERO_SUIT) {
            EXPECT_TRUE(data->hasSkin(skin)) << path << ": suit " << suit << " wears \"" << skin << "\"";
        }
    }
}

// Every boss type's path and scale, the names the base plays (the five shared states, whose names the
// boss table repeats, and the stagger's variant) and its HUD icon. The kinds add their own skills.
TEST_F(StandInAnimationCheck, TheBossTablesNameWhatTheirFilesHold) {
    useResourceRoot(testsupport::assetsDir());
    const std::vector<std::string> shared(Boss::ARMATURE_STATE.begin(),
                                          Boss::ARMATURE_STATE.begin() + UnitInterface::UnitStateDead + 1);
    EXPECT_EQ(shared, UnitInterface::ARMATURE_STATE);
    std::vector<std::string> names = shared;
    names.push_back("attacked2");
    for (int32_t type = 0; type < Boss::BOSS_TYPE_COUNT; ++type) {
        SCOPED_TRACE("boss type " + std::to_string(type));
        checkCodeNames(Boss::SPINE_RES[type], Boss::ARMATURE_SCALE[type], standins::BOSS_EVENTS, names);
        const std::string icon = Boss::s_vBossResNames[type];
        EXPECT_TRUE(std::any_of(standins::spriteFrameUses().begin(), standins::spriteFrameUses().end(),
                                [&icon](const standins::SpriteFrameUse& use) { return use.name == icon; }))
            << icon << " is not in the lists";
    }
    EXPECT_NE(std::find(standins::particleFiles().begin(), standins::particleFiles().end(),
                        "Boss/Vessaran/vesarinBlood.plist"),
              standins::particleFiles().end());
}

// The world map's boss pictures are listed with their frame counts, its boat and marker with theirs.
TEST(StandInAnimationKeys, TheMapsTablesAreListed) {
    const auto& frames = standins::spriteFrameUses();
    for (int32_t i = 0; i < MainMenuScene::BOSS_STAGE_COUNT; ++i) {
        const std::string prefix = MainMenuScene::BOSS_ICON_PIC_NAMES[i];
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const standins::SpriteFrameUse& use) {
            return use.name == prefix && use.count == MainMenuScene::BOSS_PIC_NUMS[i];
        })) << prefix;
    }
    const auto& armatures = standins::armatureUses();
    EXPECT_TRUE(std::any_of(armatures.begin(), armatures.end(), [](const standins::ArmatureUse& use) {
        return use.file == MainMenuScene::BOAT_ARMATURE_FILE &&
               use.armature == MainMenuScene::BOAT_ARMATURE_NAME;
    }));
    const auto& particles = standins::particleFiles();
    EXPECT_NE(std::find(particles.begin(), particles.end(), MainMenuScene::STAGE_MARKER_FILE),
              particles.end());
}

// The HUD's button pictures of the skill and assisting-hero tables are in the lists (and so in its sheet).
TEST(StandInAnimationKeys, TheHudsButtonPicturesAreListed) {
    std::vector<std::string> pictures(Skill::s_vSkillResNames.begin(), Skill::s_vSkillResNames.end());
    pictures.insert(pictures.end(), Mentor::s_vMentorAvatar4Battle.begin(),
                    Mentor::s_vMentorAvatar4Battle.end());
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(
            std::any_of(standins::spriteFrameUses().begin(), standins::spriteFrameUses().end(),
                        [&picture](const standins::SpriteFrameUse& use) { return use.name == picture; }))
            << picture << " is not in the lists";
    }
}

// The listeners decide by the first key an event's name contains; a key listed as the whole name can
// only be the last (its row then acts on that very name alone), or it would take the names of the keys
// after it.
TEST(StandInAnimationKeys, TheListenersTestTheListedKeysInTheirOrder) {
    const std::pair<const EventKeys*, const std::vector<std::string>*> listeners[] = {
        {&standins::SOLDIER_EVENTS, &SoldierEventHelper::eventKeys()},
        {&standins::HERO_EVENTS, &HeroEventHelper::eventKeys()},
        {&standins::MENTOR_EVENTS, &MentorEventHelper::eventKeys()},
        {&standins::BOSS_EVENTS, &BossEventHelper::eventKeys()},
    };
    for (const auto& [keys, code] : listeners) {
        SCOPED_TRACE(keys->listener);
        std::vector<std::string> listed;
        for (const EventKey& key : keys->keys) {
            if (&key != &keys->keys.back()) {
                EXPECT_EQ(key.match, standins::Match::CONTAINS) << key.key;
            }
            listed.push_back(key.key);
        }
        EXPECT_EQ(*code, listed);
    }
}

// The shade hears its strikes by their whole names.
TEST(StandInAnimationKeys, TheShadeHearsTheListedStrikesByTheirWholeNames) {
    std::vector<std::string> listed;
    for (const EventKey& key : standins::DARK_BLADE_EVENTS.keys) {
        EXPECT_EQ(key.match, standins::Match::EQUALS) << key.key;
        listed.push_back(key.key);
    }
    EXPECT_EQ(DarkBladeEventHelper::eventKeys(), listed);
}
