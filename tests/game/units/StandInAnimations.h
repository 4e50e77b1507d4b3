#pragma once

#include <string>
#include <vector>

// What the units, bosses and battle screens play and hear of the stand-in skeletons and armatures under
// assets/ (and the test-only skeletons under tests/): the checker holds the files against these lists,
// so a name a unit needs and the file lacks fails there, not in the middle of a battle. The lists are
// written from the units' tables, not read from the files or from the code under test.
namespace standins {

// How an event listener compares an event name with one of its keys.
enum class Match { CONTAINS, EQUALS };

struct EventKey {
    const char* key;
    Match match;
};

// The keys an event listener tests, in its order; the first key an event name matches decides, and a
// name that matches none is ignored.
struct EventKeys {
    const char* listener;
    std::vector<EventKey> keys;
};

// The listeners of the unit families and of the battle's armatures.
extern const EventKeys SOLDIER_EVENTS;
extern const EventKeys HERO_EVENTS;
extern const EventKeys MENTOR_EVENTS;
extern const EventKeys BOSS_EVENTS;
extern const EventKeys DARK_BLADE_EVENTS;
extern const EventKeys NO_EVENTS; // a unit that registers no event listener (the pig)
extern const EventKeys VANGUARDS_EVENTS;
extern const EventKeys BATTLE_ARMATURE_EVENTS;
extern const EventKeys CARTOON_EVENTS; // every frame event of a comic page is a voice clip

bool matches(const EventKey& key, const std::string& name);
// The key of `keys` that decides for `name`, or null when none matches.
const EventKey* decidingKey(const EventKeys& keys, const std::string& name);

// An animation a unit plays, with the events its listener reacts to in it, in time order.
struct PlayedAnimation {
    std::string name;
    std::vector<std::string> events;
};

// An animation that must outlast something the unit starts with it.
struct MinimumLength {
    std::string name;
    float seconds;
    std::string why;
};

// One user of a skeleton file pair (path + ".json", path + ".atlas").
struct SkeletonUse {
    std::string user;                    // "soldier kind 3"
    std::string path;                    // the resource path, without extension
    float scale;                         // the scale the loading screen caches it at
    float heightCut;                     // pixels the unit's height subtracts from the scaled data height
    const EventKeys* listener;           //
    std::vector<PlayedAnimation> played; //
    std::vector<std::string> lengthOnly; // animations whose length the unit reads without playing them
    std::vector<std::string> skins;      // skins it sets
    std::vector<MinimumLength> minimumLengths;
};

// Every user of every stand-in skeleton under assets/.
const std::vector<SkeletonUse>& skeletonUses();
// The skeletons only the unit tests use, below tests/assets/ (a resource root of their own).
const std::vector<SkeletonUse>& testSkeletonUses();

// A movement of an armature, by its index in the file.
struct MovementUse {
    int index;
    std::string name; // empty: the users do not name it
    bool loop;
    std::vector<std::string> events; // the frame events the listener reacts to, in frame order
};

// One armature file and the armature in it that a screen or unit plays.
struct ArmatureUse {
    std::string user;
    std::string file;
    std::string armature;
    const EventKeys* listener;
    std::vector<MovementUse> movements;
    std::vector<std::string> bones; // bones whose position the user reads
};

const std::vector<ArmatureUse>& armatureUses();

// A frame animation (frames prefix + 1 … prefix + count, each + ".png") or, with count 0, a single
// picture by its frame name; `sheet` is the sprite sheet the loading screen loads it with.
struct SpriteFrameUse {
    std::string sheet;
    std::string name;
    int count;
};

const std::vector<SpriteFrameUse>& spriteFrameUses();

// Every background sheet a battle loads, by chapter (some hold no frames).
const std::vector<std::string>& backgroundSheets();

// Picture files the battle loads by path.
const std::vector<std::string>& pictureFiles();

// Particle files the units add.
const std::vector<std::string>& particleFiles();

} // namespace standins
