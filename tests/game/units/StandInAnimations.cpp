/*
 * Spells out what the game's code expects of its skeleton, armature, sprite sheet, picture and
 * particle files, so that the tests can hold the files and the code's own tables against it.
 * Compact rows per soldier, assisting hero, boss and comic page are expanded by the add functions
 * into full use records. Each accessor builds its list once, on the first call, and then returns
 * the same constant vector. A skeleton or armature use points to the event keys of its listener,
 * and decidingKey tells which of them an event name reaches. The listed events are therefore the
 * ones that listener hears, in time order, and not everything the file carries.
 */
#include "game/units/StandInAnimations.h"

namespace standins {

// The order is part of the data: the tests compare it with SoldierEventHelper::eventKeys(), and
// the first matching key decides. A key that contained another one would have to stand before it,
// or the shorter key would take its events. "skillAttack" can follow "attack" because matching is
// case-sensitive and its "Attack" has a capital letter.
const EventKeys SOLDIER_EVENTS = {"soldier",
                                  {{"attack", Match::CONTAINS},
                                   {"skillAttack", Match::CONTAINS},
                                   {"showDieEffect", Match::CONTAINS},
                                   {"showBloodEffect", Match::CONTAINS},
                                   {"StartOneKill", Match::CONTAINS},
                                   {"EndOneKill", Match::CONTAINS},
                                   {"showFlashKillBlood", Match::CONTAINS}}};
// The "attack" key also takes "attackEnd1", "attackForward" and "attackBrassKnightSound", so
// heroAnimations must list such names as heard. "flashkillAttack" does not reach "skillAttack",
// since an "h" stands between its "s" and "kill". The one whole-name key is last, as the key order
// test demands.
const EventKeys HERO_EVENTS = {"hero",
                               {{"attack", Match::CONTAINS},
                                {"skillAttack", Match::CONTAINS},
                                {"flashkillAttack", Match::CONTAINS},
                                {"HeroFlashKillEnable", Match::CONTAINS},
                                {"HeroFlashKillDisable", Match::CONTAINS},
                                {"laughPanda", Match::EQUALS}}};
// Kept apart from the boss keys although both listeners are used with the same skeleton files.
// "showAlert" has no key here, so an alert event in a shared file is heard by the boss and passed
// over by the assisting hero.
const EventKeys MENTOR_EVENTS = {
    "assisting hero",
    {{"attack", Match::CONTAINS}, {"skillAttack", Match::CONTAINS}, {"showVessaranBlood", Match::CONTAINS}}};
// No key here contains another, so each event has a single possible key. A new key still has to go
// to the same place as in BossEventHelper::eventKeys(), because the tests compare the two lists
// element by element.
const EventKeys BOSS_EVENTS = {"boss",
                               {{"attack", Match::CONTAINS},
                                {"skillAttack", Match::CONTAINS},
                                {"skillBegin", Match::CONTAINS},
                                {"hideShield", Match::CONTAINS},
                                {"showAlert", Match::CONTAINS},
                                {"showVessaranBlood", Match::CONTAINS}}};
// The dark blade plays the hero's skeleton, whose "attack" animation carries further names such as
// "attackEnd1" and "HeroFlashKillEnable". Whole-name keys leave it the three strikes and nothing
// else.
const EventKeys DARK_BLADE_EVENTS = {
    "dark blade", {{"attack1", Match::EQUALS}, {"attack2", Match::EQUALS}, {"attack3", Match::EQUALS}}};
// With no keys, decidingKey returns null for every name. A use with this listener therefore
// expects empty event lists, and events that its file may still carry do not count.
const EventKeys NO_EVENTS = {"none", {}};
const EventKeys VANGUARDS_EVENTS = {"vanguards", {{"vanguards", Match::CONTAINS}}};
const EventKeys BATTLE_ARMATURE_EVENTS = {
    "battle armature", {{"battleBegin", Match::CONTAINS}, {"battleSuccess", Match::CONTAINS}}};
const EventKeys SUMMON_EVENTS = {"summon", {{"Mentor_Appear", Match::EQUALS}}};
const EventKeys CARTOON_EVENTS = {"comic page", {{"", Match::CONTAINS}}};

// Both ways of matching are case-sensitive. "skillAttack2" contains the key "skillAttack" and
// matches it, but it does not match the key "attack", because find looks for a small "a" before
// "ttack".
bool matches(const EventKey& key, const std::string& name) {
    return key.match == Match::EQUALS ? name == key.key : name.find(key.key) != std::string::npos;
}

// Returns the first match in list order, not the longest one; the tests set it against the longest
// match to find a key that hides a later one. The result points into the given list and is
// compared by address, so the caller must keep that list alive and must not pass a temporary. Null
// means that the listener ignores the event.
const EventKey* decidingKey(const EventKeys& keys, const std::string& name) {
    for (const EventKey& key : keys.keys) {
        if (matches(key, name)) {
            return &key;
        }
    }
    return nullptr;
}

namespace {

using Names = std::vector<std::string>;
using Played = std::vector<PlayedAnimation>;

// ---------------------------------------------------------------- soldiers

// Soldier kinds: the skeleton, the animations beyond "idle", "run", "attack", "attacked", "dead", and the
// events by letter: A "attack" in "attack"; S "skillAttack" in "skill"; M "StartOneKill" and "EndOneKill"
// in "attacked" and "attacked2"; D "showDieEffect" in every death; F "showFlashKillBlood" in "dead2";
// B "showBloodEffect" in "attacked2" and "dead3".
struct SoldierRow {
    // Goes into the label of the use and is not parsed. Kinds that share a skeleton share one row,
    // since the tests look a use up by path and listener and take the first one found.
    const char* kinds;
    // Relative to the resource root and without an extension: the tests add ".json" and ".atlas"
    // to it, and compare it with the path in the soldier's own table.
    const char* path;
    // Has to equal the kind's entry in Soldier::ARMATURE_SCALE, or the comparison of the code's
    // tables with these lists fails.
    float scale;
    // Appended after the five shared names. A name that the soldier's code can play but that is
    // left out here is reported as not listed.
    Names further;
    // A set of letters whose order has no meaning. A letter takes effect just in the animations
    // the row has: "F" without "dead2" among the further names would add nothing.
    const char* events;
};

// Kind 1 with "AMDF" expands to "attack" with its hit, "attacked" and "attacked2" with
// StartOneKill and EndOneKill, "dead" with showDieEffect, and "dead2" with showFlashKillBlood and
// then showDieEffect. A missing letter is a claim too: the row with "D" alone says that its
// "attack" holds no event the soldier listener hears.
const SoldierRow SOLDIERS[] = {
    {"0", "Soldier/Grunt/SR", 0.52f, {"attacked2", "dead2", "dead3"}, "AMDFB"},
    {"1", "Soldier/Raider/langqibing", 0.55f, {"attacked2", "dead2"}, "AMDF"},
    {"2", "Soldier/Shaman/saman", 0.52f, {"attacked2", "dead2", "dead3"}, "AMDFB"},
    {"3", "Soldier/Archer/GJ", 0.52f, {"attacked2", "dead2", "dead3"}, "AMDFB"},
    {"4", "Soldier/CragTitan/kragtiton", 0.63f, {"attacked2", "dead2"}, "AMDF"},
    {"5", "Soldier/Treant/shuren", 0.52f, {"attacked2", "dead2"}, "AMDF"},
    {"6", "Soldier/Infernal/diyuhuo", 0.65f, {"attacked2", "dead2", "fuhuo"}, "AMDF"},
    {"7", "Soldier/Mordenvyl/silingfashi", 0.44f, {"attacked2", "dead2", "dead3", "skill"}, "ASMDFB"},
    {"8", "Soldier/Wrathward/rathwode", 0.65f, {"attacked2", "dead2"}, "AMDF"},
    {"9", "Soldier/Ghost/xiaogui", 0.4f, {"attacked2", "dead2", "dead3"}, "AMDFB"},
    {"10", "Soldier/SommonSkeleton/kulouxiaobing", 0.4f, {"attacked2", "dead2", "fuhuo"}, "AMDF"},
    {"11 and 13", "Soldier/SommonCinderKin/sindakin", 0.8f, {}, "D"},
    {"12", "Boss/Pyrelle/pyrellia", 0.5f, {}, "AMD"},
};

// Where each letter puts its events, in time order within an animation.
struct SoldierEventRow {
    // A place is used when this letter occurs anywhere in the soldier row's letters.
    char letter;
    // Compared as a whole name, so a place for "attacked" does not also apply to "attacked2".
    const char* animation;
    const char* event;
};

// The row order becomes the expected event order, which the tests compare exactly. That is why the
// "B" row of "attacked2" stands between the two "M" rows: "AMDFB" gives StartOneKill,
// showBloodEffect, EndOneKill, while "AMDF" gives StartOneKill, EndOneKill. Rows of different
// animations may change places freely.
const SoldierEventRow SOLDIER_EVENT_PLACES[] = {
    {'A', "attack", "attack"},
    {'S', "skill", "skillAttack"},
    {'M', "attacked", "StartOneKill"},
    {'M', "attacked", "EndOneKill"},
    {'M', "attacked2", "StartOneKill"},
    {'B', "attacked2", "showBloodEffect"},
    {'M', "attacked2", "EndOneKill"},
    {'D', "dead", "showDieEffect"},
    {'F', "dead2", "showFlashKillBlood"},
    {'D', "dead2", "showDieEffect"},
    {'B', "dead3", "showBloodEffect"},
    {'D', "dead3", "showDieEffect"},
};

// Walks the places once and keeps those whose animation and letter both fit, so the result has the
// table's order and not that of the letters. For "dead3" with "AMDFB" it gives showBloodEffect,
// then showDieEffect. An animation without a place, such as "idle" or "fuhuo", gives an empty
// list, and a letter without a place is passed over silently.
Names soldierEvents(const std::string& animation, const std::string& letters) {
    Names events;
    for (const SoldierEventRow& row : SOLDIER_EVENT_PLACES) {
        if (animation == row.animation && letters.find(row.letter) != std::string::npos) {
            events.push_back(row.event);
        }
    }
    return events;
}

// Turns each soldier row into one use and then adds the pig, which has a listener without keys and
// so cannot go through the letter table.
void addSoldiers(std::vector<SkeletonUse>& uses) {
    for (const SoldierRow& row : SOLDIERS) {
        Names names = {"idle", "run", "attack", "attacked", "dead"};
        names.insert(names.end(), row.further.begin(), row.further.end());
        Played played;
        for (const std::string& name : names) {
            played.push_back({name, soldierEvents(name, row.events)});
        }
        // The record is filled by position: user, path, scale, height cut, listener, played
        // animations, then the names checked for length alone, the skins and the minimum lengths.
        // Soldiers need none of the last three, but the empty braces keep the places.
        uses.push_back({std::string("soldier kind ") + row.kinds,
                        row.path,
                        row.scale,
                        0.f,
                        &SOLDIER_EVENTS,
                        played,
                        {},
                        {},
                        {}});
    }
    // The pig registers no event listener; "skill", "fuhuo" and "dead2" of its table are never played.
    uses.push_back({"the pig",
                    "Hero/Mentor/Elsmere/zhu",
                    0.6f,
                    0.f,
                    &NO_EVENTS,
                    {{"idle", {}},
                     {"run", {}},
                     {"attack", {}},
                     {"attacked", {}},
                     {"dead", {}},
                     {"birth", {}},
                     {"attacked2", {}}},
                    {},
                    {},
                    {}});
}

// ---------------------------------------------------------------- the hero and the dark blade

Names repeated(const std::string& name, int count) {
    return Names(static_cast<size_t>(count), name);
}

// Lists the events that the hero listener reacts to, in the order they fire; leaving one out fails
// the comparison just as a wrong one does. "attack" has eight entries, as its three strikes come
// with end events and with the two events that open and close the flash kill. An empty list says
// that the listener hears nothing in that animation.
Played heroAnimations() {
    // The rush expects 13 events: the begin event, 11 hits and the end event. All of them contain
    // "skillAttack", so the listener decides them by that one key, and the begin and end names
    // must stay in the expected list.
    Names rush = {"skillAttackRushKillBegin"};
    const Names hits = repeated("skillAttack", 11);
    rush.insert(rush.end(), hits.begin(), hits.end());
    rush.push_back("skillAttackRushKillEnd");
    return {
        {"idle", {}},
        {"run", {}},
        {"attack",
         {"HeroFlashKillEnable", "attack1", "attackEnd1", "attack2", "attackEnd2", "HeroFlashKillDisable",
          "attack3", "attackEnd"}},
        {"attacked", {}},
        {"dead", {}},
        {"dead2", {}},
        {"shengli", {}},
        {"houtui", {}},
        {"houshan", {}},
        {"qianchuanci", {"attackForward"}},
        {"attackBrassKnight", {"attackBrassKnightSound", "attackBrassKnight", "attackEnd"}},
        {"attackPanda", {"attackPanda", "laughPanda"}},
        {"attackPanda2", {"attackPanda", "laughPanda"}},
        {"attackStarColossus", {"attackStarColossus"}},
        {"xuanfengzhan", {"skillAttack"}}, // one a loop; it loops 30 times
        {"fengshen", {"skillAttack"}},
        {"huixuetuteng", {"skillAttack"}},
        {"huanglongzhan", repeated("skillAttack", 2)},
        {"tujingjisha", rush},
        {"bengshan", repeated("skillAttack", 3)},
        {"shihunfengmozhan", repeated("skillAttack", 3)},
        {"sanlianzhan", repeated("skillAttack", 3)},
        {"flashkill1", {"flashkillAttack"}},
        {"flashkill2", {"flashkillAttack"}},
        {"attack2idle1", {}},
        {"attack2idle2", {}},
        {"xuanyun", {}},
        {"idle2", {}},
        {"idle3", {}},
    };
}

// Adds four uses, two users for each of the two paths. The hero and the dark blade share a file,
// but their listeners differ, so a lookup by path and listener still finds a single use. Their
// skins are separate as well: "Qzk_10" belongs to the dark blade and is absent from the hero's
// list.
void addHeroes(std::vector<SkeletonUse>& uses) {
    for (const char* path : {"Hero/SteelSage/Qzk", "Mini/Hero/SteelSage/Qzk"}) {
        uses.push_back({"the hero and its mirror clones",
                        path,
                        0.65f,
                        0.f,
                        &HERO_EVENTS,
                        heroAnimations(),
                        {},
                        {"Qzk_01", "Qzk_02", "Qzk_03", "Qzk_04", "Qzk_05", "Qzk_06", "Qzk_07", "Qzk_08",
                         "Qzk_09", "Qzk_11"},
                        {}});
        // The same "attack" animation for which the hero expects eight events is expected to give
        // three here, because each use filters the file's events through its own listener.
        uses.push_back({"the dark blade",
                        path,
                        0.65f,
                        0.f,
                        &DARK_BLADE_EVENTS,
                        {{"idle", {}},
                         {"run", {}},
                         {"attack", {"attack1", "attack2", "attack3"}},
                         {"attacked", {}},
                         {"dead", {}}},
                        {},
                        {"Qzk_10"},
                        {}});
    }
}

// ---------------------------------------------------------------- assisting heroes

struct MentorRow {
    // Used in the label alone. The tests find the use by the path and scale that Mentor's tables
    // hold for the kind, so a wrong number here would just mislead the reader of a failure.
    int kind;
    const char* path;
    float scale;
    // Kept apart from the further animations because "attack" is one of the five names that
    // addMentors writes for every kind, and its events differ: kind 3 adds a blood event after the
    // hit.
    Names attackEvents;
    // Animations beyond the shared five, each with the events the assisting hero's listener hears
    // in it.
    Played further;
    // Animations that must exist and last longer than zero seconds, but whose events are not
    // compared.
    Names lengthOnly;
    // Each limit is exclusive: an animation of exactly the given number of seconds fails.
    std::vector<MinimumLength> minimumLengths;
};

// The druid's skill sound follows 1.9 s after its change into the bear begins; the druid leaves when the
// change ends.
const MinimumLength DRUID_CHANGE = {"skill1", 1.9f, "the druid's delayed skill sound"};

// Several rows name a skeleton that the boss table names too, with another scale and other events,
// so a change to such a file has to satisfy both tables. In kinds 0 and 1 the played skill is
// "skill1-1", while "skill1" is listed for its length alone; the boss rows expect events in that
// "skill1". DRUID_CHANGE has to be defined above this table, as objects in one file are
// initialized in the order of their definitions.
const MentorRow MENTORS[] = {
    // The rise's skill event only sounds: the chieftain's second skill does nothing.
    {0,
     "Boss/BovrakChieftain/bovrakin",
     0.5f,
     {"attack"},
     {{"skill1-1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}},
     {"skill1"},
     {}},
    {1,
     "Boss/Orvenko/ovka",
     0.5f,
     {"attack"},
     {{"skill1-1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}},
     {"skill1"},
     {}},
    {2,
     "Boss/Theldrin/teldrino",
     0.5f,
     {"attack"},
     {{"skill1", {}}, {"skill2", {"skillAttack2"}}},
     {},
     {DRUID_CHANGE}},
    {3, "Boss/Vessaran/vesarin", 0.45f, {"attack", "showVessaranBlood"}, {{"skill3", {}}}, {}, {}},
    {4,
     "Hero/Mentor/Selvyne/selvina",
     0.5f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}},
     {},
     {}},
    {5,
     "Hero/Mentor/Elsmere/elsmira",
     0.65f,
     {"attack"},
     {{"skill1", {"skillAttack1", "skillAttack1", "skillAttack1"}}, {"skill2", {"skillAttack2"}}},
     {},
     {}},
    {6,
     "Hero/Mentor/Luminar/luvira",
     0.65f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}, {"skill3", {"skillAttack3"}}},
     {},
     {}},
    {7,
     "Hero/Mentor/Aldren/aldreno",
     0.65f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}, {"skill3", {"skillAttack3"}}},
     {},
     {}},
    {8, "Boss/Theldrin/xiong", 0.5f, {"attack"}, {{"skill1", {}}}, {}, {}},
    {9, "Boss/Vessaran/vesarin_demon", 0.45f, {"attack"}, {{"skill3", {}}}, {}, {}},
};

// Puts the five shared animations first and the row's own after them. A name that is already among
// the five must not be repeated in the row, or the animation would be listed and checked twice.
void addMentors(std::vector<SkeletonUse>& uses) {
    for (const MentorRow& row : MENTORS) {
        Played played = {
            {"idle", {}}, {"run", {}}, {"attack", row.attackEvents}, {"attacked", {}}, {"dead", {}}};
        played.insert(played.end(), row.further.begin(), row.further.end());
        uses.push_back({"assisting hero kind " + std::to_string(row.kind),
                        row.path,
                        row.scale,
                        0.f,
                        &MENTOR_EVENTS,
                        played,
                        row.lengthOnly,
                        {},
                        row.minimumLengths});
    }
}

// ---------------------------------------------------------------- bosses

struct BossRow {
    // A label and not an index: types 12 and 13 stand next to the types whose folders they share,
    // so the table must not be addressed by position.
    int type;
    const char* path;
    float scale;
    // Taken off the scaled height of the skeleton, and what is left must be above zero. Type 10,
    // with scale 0.45 and a cut of 200, needs a skeleton more than about 444.4 high; type 5, with
    // 0.55 and 80, needs more than about 145.5.
    float heightCut;
    Names attackEvents;
    Played further;
    // The default lets a row end after its animations; type 2 is the one that sets it.
    std::vector<MinimumLength> minimumLengths = {}; // besides the fury kill's window
};

// The fury kill's hooks stop a boss's skill only when it still runs 0.2 s after it began.
constexpr float FURY_HOOK_WINDOW = 0.2f;

// The events in a row are those the boss listener hears, in time order, so "showAlert" before
// "skillAttack1" also states that the warning comes before the hit. "attacked2" is missing from
// the rows because addBosses adds it for every type; "dead2" is listed just for the types that
// play it.
const BossRow BOSSES[] = {
    // The revival's skill event plays the revival sound (the chieftain's skill hit does nothing then).
    {0,
     "Boss/BovrakChieftain/bovrakin",
     0.55f,
     0.f,
     {"attack"},
     {{"skill1", {"showAlert", "skillAttack1"}}, {"skill2", {"skillAttack2"}}}},
    {1,
     "Boss/Orvenko/ovka",
     0.55f,
     0.f,
     {"attack"},
     {{"skill1", {"showAlert", "skillAttack1"}}, {"skill2", {"skillAttack2"}}}},
    {2,
     "Boss/Theldrin/teldrino",
     0.55f,
     0.f,
     {"attack"},
     {{"skill1", {}}, {"skill2", {"skillAttack2"}}, {"dead2", {}}},
     {DRUID_CHANGE}},
    {12, "Boss/Theldrin/xiong", 0.6f, 0.f, {"attack"}, {{"skill1", {}}, {"dead2", {}}}},
    {3,
     "Boss/Vessaran/vesarin",
     0.48f,
     0.f,
     {"attack", "showVessaranBlood"},
     {{"skill1", {"skillAttack1"}},
      {"skill1_2", {}},
      {"skill1_3", {}},
      {"skill2", {}},
      {"skill3", {}},
      {"dead2", {}}}},
    {13,
     "Boss/Vessaran/vesarin_demon",
     0.48f,
     0.f,
     {"attack"},
     {{"skill2", {}}, {"skill3", {}}, {"dead2", {}}}},
    {4,
     "Boss/Gorvash/gorvashin",
     0.6f,
     0.f,
     {"attack"},
     {{"skill1", {"showAlert", "skillAttack1"}}, {"skill2", {"skillAttack2"}}}},
    {5,
     "Boss/Morzekh/morzeck",
     0.55f,
     80.f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill1_2", {}}, {"skill1_3", {}}, {"skill2", {"skillAttack2"}}}},
    {6,
     "Boss/Skarrith/skarrithe",
     0.6f,
     0.f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill2", {"skillAttack2"}}, {"skill1_3", {}}}},
    {7,
     "Boss/Zorvuntar/wuyao",
     0.6f,
     0.f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill2", {"showAlert", "skillAttack2"}}}},
    {8,
     "Boss/Nyxarch/nyxarchen",
     0.52f,
     0.f,
     {"attack"},
     {{"skill1", {"showAlert", "skillAttack1"}}, {"skill2", {}}}},
    {9,
     "Boss/Xalthuun/shaltuna",
     0.6f,
     0.f,
     {"attack"},
     {{"skill1", {"skillBegin", "skillAttack1", "hideShield"}}, {"skill2", {"showAlert", "skillAttack2"}}}},
    {10,
     "Boss/Pyrelle/pyrellia",
     0.45f,
     200.f,
     {"attack"},
     {{"skill1", {"skillAttack1"}}, {"skill1_2", {}}, {"skill1_3", {}}, {"skill2", {"skillAttack2"}}}},
    {11,
     "Boss/Emberion/embrn",
     0.65f,
     0.f,
     {"attack"},
     {{"skill1", {"skillAttack1"}},
      {"skill2", {"skillAttack2"}},
      {"skill3", {"skillAttack3"}},
      {"skill4_1", {}},
      {"skill4_2", {}},
      {"skill4_3", {}}}},
};

// Expands each row with six shared animations, one more than the assisting heroes have, and
// derives the limits for the fury kill from the names of the row's skills.
void addBosses(std::vector<SkeletonUse>& uses) {
    for (const BossRow& row : BOSSES) {
        Played played = {{"idle", {}},     {"run", {}},       {"attack", row.attackEvents},
                         {"attacked", {}}, {"attacked2", {}}, {"dead", {}}};
        played.insert(played.end(), row.further.begin(), row.further.end());
        // A copy, because the table is constant and the limits of the window are added behind the
        // row's own. Type 2 ends up with three: "skill1" over 1.9 s, "skill1" over 0.2 s and
        // "skill2" over 0.2 s. Each is checked by itself, so the longest one decides.
        std::vector<MinimumLength> minimumLengths = row.minimumLengths;
        for (const PlayedAnimation& animation : row.further) {
            // Whole names are compared, so later parts such as "skill1_2" and skills such as
            // "skill3" or "skill4_1" get no limit from the window. Type 11 thus receives two
            // limits for its six further animations.
            if (animation.name == "skill1" || animation.name == "skill2") {
                minimumLengths.push_back({animation.name, FURY_HOOK_WINDOW, "the fury kill's hooks"});
            }
        }
        uses.push_back({"boss type " + std::to_string(row.type),
                        row.path,
                        row.scale,
                        row.heightCut,
                        &BOSS_EVENTS,
                        played,
                        {},
                        {},
                        minimumLengths});
    }
}

} // namespace

// The vector is filled once and not changed afterwards, so references and pointers to its elements
// stay valid; the tests keep such pointers. Call it after static initialization, since the row
// tables and event keys it relies on are themselves objects set up at that stage. The order of the
// four groups has no effect on a lookup by path and listener.
const std::vector<SkeletonUse>& skeletonUses() {
    static const std::vector<SkeletonUse> uses = [] {
        std::vector<SkeletonUse> all;
        addSoldiers(all);
        addHeroes(all);
        addMentors(all);
        addBosses(all);
        return all;
    }();
    return uses;
}

// A list of its own because these paths are resolved against the tests' asset folder: the tests
// switch the resource root before they go through it. The record is written out in full and does
// not pass through addBosses, so "skill1" and "skill2" have no minimum length here.
const std::vector<SkeletonUse>& testSkeletonUses() {
    static const std::vector<SkeletonUse> uses = {
        {"the boss kind of the unit tests",
         "Boss/TestBoss/testboss",
         0.5f,
         0.f,
         &BOSS_EVENTS,
         {{"idle", {}},
          {"run", {}},
          {"attack", {"attack"}},
          {"attacked", {}},
          {"attacked2", {}},
          {"dead", {}},
          {"skill1", {"showAlert", "skillAttack1"}},
          {"skill2", {"skillAttack2"}},
          {"dead2", {}}},
         {},
         {},
         {}},
    };
    return uses;
}

namespace {

// The comic pages: page name, clip folder and number of voice clips (the clips are named
// "cartoon<folder>-<n>", n from 1).
struct CartoonRow {
    // Serves twice, as the name of the file under "Cartoon/" and as the name of the armature
    // inside it, so the two have to agree.
    const char* page;
    // Occurs in the clip names and not in the file's path. It does not follow the page order:
    // "manhua4_3" uses 10 and the next page 9.
    int folder;
    // Zero is allowed and gives a page without events; the folder number then plays no part, as
    // for "manhua4_2".
    int clips;
};

const CartoonRow CARTOONS[] = {
    {"manhua1_1", 1, 4},  {"manhua1_2", 2, 6},  {"manhua1_3", 3, 4}, {"manhua2_1", 4, 4},
    {"manhua2_2", 5, 2},  {"manhua3_1", 6, 3},  {"manhua3_2", 7, 4}, {"manhua4_1", 8, 3},
    {"manhua4_2", 0, 0},  {"manhua4_3", 10, 2}, {"manhua5_1", 9, 4}, {"manhua5_2", 11, 4},
    {"manhua6_1", 12, 2}, {"manhua6_2", 13, 3},
};

// Each page becomes an armature whose movement 0 does not loop and carries its clips as events in
// rising order. The row {"manhua1_1", 1, 4} gives "cartoon1-1" to "cartoon1-4".
void addCartoons(std::vector<ArmatureUse>& uses) {
    for (const CartoonRow& row : CARTOONS) {
        Names clips;
        for (int clip = 1; clip <= row.clips; ++clip) {
            clips.push_back("cartoon" + std::to_string(row.folder) + "-" + std::to_string(clip));
        }
        uses.push_back({"the story comic",
                        std::string("Cartoon/") + row.page + ".ExportJson",
                        row.page,
                        &CARTOON_EVENTS,
                        {{0, "", false, clips}},
                        {}});
    }
}

} // namespace

// A record holds the user, file, armature name, listener, movements and bones. A movement is found
// by its index in the file, so reordering the movements there breaks the match. Its loop flag must
// be equal, and its events are compared after the listener has filtered them. Movements that a
// file has beyond the listed ones are not checked.
const std::vector<ArmatureUse>& armatureUses() {
    static const std::vector<ArmatureUse> uses = [] {
        std::vector<ArmatureUse> all = {
            // Both figures listen for "vanguards"; only the first carries it, so the blast strikes once.
            {"the hero's vanguards",
             "Battle/vanguards1.ExportJson",
             "vanguards1",
             &VANGUARDS_EVENTS,
             {{0, "", false, {"vanguards"}}},
             {}},
            {"the hero's vanguards",
             "Battle/vanguards2.ExportJson",
             "vanguards2",
             &VANGUARDS_EVENTS,
             {{0, "", false, {}}},
             {}},
            {"the prison car",
             "Boss/VessaranPrison/VessaranPrisoner.ExportJson",
             "VessaranPrisoner",
             &NO_EVENTS,
             {{0, "run", true, {}}, {1, "dead", false, {}}},
             {"qc-yz"}},
            // Movement 1 starts the battle, 2 shows a boss entering, 3 the victory; the scene compares the
            // names of 1 and 3.
            {"the battle scene",
             "UI/Battle/BattleArmature/BattleArmature_3.ExportJson",
             "BattleArmature_3",
             &BATTLE_ARMATURE_EVENTS,
             {{0, "", false, {}},
              {1, "BattleArmature_zhandoukaishi", false, {"battleBegin"}},
              {2, "", false, {}},
              {3, "BattleArmature_maoxianchenggong", false, {"battleSuccess"}}},
             {}},
            {"the cover's logo",
             "UI/Misc/CoverScene/qrvs_logo.ExportJson",
             "qrvs_logo",
             &NO_EVENTS,
             {{0, "", true, {}}},
             {}},
            {"the fury kill's cartoon",
             "UI/Battle/FuryKillCartoon/nuzhan.ExportJson",
             "nuzhan",
             &NO_EVENTS,
             {{0, "", false, {}}},
             {}},
            // The playfield brings the summoned assisting hero on "Mentor_Appear".
            {"the summon",
             "UI/Battle/CallMentor/CallMentor.ExportJson",
             "CallMentor",
             &SUMMON_EVENTS,
             {{0, "", false, {"Mentor_Appear"}}},
             {}},
            // Movement 0 brings the boat in on the first arrival in chapter 5; movement 1 sails on.
            {"the world map's boat",
             "UI/MainMenu/BoatAction/bg_chuan.ExportJson",
             "bg_chuan",
             &NO_EVENTS,
             {{0, "", false, {}}, {1, "", true, {}}},
             {}},
            // Movement 0 strikes on the star-up tab, movement 1 on the level-up tab; both once.
            {"the strengthening panel's hammer",
             "UI/MainMenu/Enpower/qianghua_dachui01.ExportJson",
             "qianghua_dachui01",
             &NO_EVENTS,
             {{0, "", false, {}}, {1, "", false, {}}},
             {}},
            {"the equipment screen's super-suit pedestal",
             "UI/MainMenu/EquipmentLayer/shen_donghua.ExportJson",
             "shen_donghua",
             &NO_EVENTS,
             {{0, "", true, {}}},
             {}},
        };
        // The comic pages follow the same pattern, so they come from their table; the records
        // above differ too much for one.
        addCartoons(all);
        return all;
    }();
    return uses;
}

namespace {

// For a numbered series: the tests look up the prefix, a number from 1 to the count, and ".png".
// The number is not padded, so "die_effect0" with 9 runs from "die_effect01.png" to
// "die_effect09.png", while "hong__0" with 10 ends at "hong__010.png".
SpriteFrameUse frames(const char* sheet, const char* prefix, int count) {
    return {sheet, prefix, count};
}

// A count of 0 marks a single frame whose name is complete, extension included; the tests look it
// up as it stands.
SpriteFrameUse picture(const char* sheet, const char* name) {
    return {sheet, name, 0};
}

// The tests empty the frame cache before they load each sheet, so a frame must be listed under the
// sheet that really holds it. Being loaded through another sheet does not help.
constexpr const char* COMMON = "Battle/CommonEffect.plist";
constexpr const char* SOLDIER_SHOTS = "Battle/AttackAndEffect1.plist";
constexpr const char* BOSS_EFFECTS = "Battle/AttackAndEffect2.plist";
constexpr const char* BOSS_HUD = "Battle/AttackAndEffect3.plist";
constexpr const char* POSES = "Mini/Hero/Mentor/MentorPose.plist";
constexpr const char* HUD = "UI/Battle/DashBoard/DashBoard.plist";
constexpr const char* LOADING = "UI/Misc/Loading/Loading.plist";
constexpr const char* GUIDE = "UI/MainMenu/GuideLayer/GuideLayer.plist";
constexpr const char* MAP = "UI/MainMenu/MainMenuScene/MainMenuScene.plist";

} // namespace

// Rows may stand in any order, as the tests gather the sheets first and then pick each one's rows.
// Series are numbered from 1, so a frame numbered 0 needs a picture row of its own:
// "skarrithe_earth0.png" stands beside the series "skarrithe_earth", which covers 1 and 2. Some
// tests compare a series' count with a constant in the code, so the count has to change together
// with that constant.
const std::vector<SpriteFrameUse>& spriteFrameUses() {
    static const std::vector<SpriteFrameUse> uses = [] {
        std::vector<SpriteFrameUse> all = {
            // the hit looks
            frames(COMMON, "BeAttackedEffect", 6),
            frames(COMMON, "HeroBeAttackedMorzekhEffect", 5),
            frames(COMMON, "attack_baodian", 4),
            frames(COMMON, "MagicAttackedEffect", 6),
            frames(COMMON, "fire_unit_effect", 8),
            frames(COMMON, "shaman_attacked_effect", 8),
            frames(COMMON, "lich_attacked_effect", 6),
            frames(COMMON, "vsrqa", 10),
            frames(COMMON, "Mordenvyl_effect", 10),
            // every unit
            frames(COMMON, "stun_effect", 8),
            frames(COMMON, "xuejian", 11),
            frames(COMMON, "CommonHeal", 21),
            frames(COMMON, "die_effect0", 9),
            frames(COMMON, "flashkill_blood", 8),
            frames(COMMON, "AppearSmoke", 10),
            picture(COMMON, "unit_life_bg.png"),
            picture(COMMON, "unit_life.png"),
            picture(COMMON, "critical_image.png"),
            picture(COMMON, "flashkill_image.png"),
            picture(COMMON, "flash_kill_hint.png"),
            picture(COMMON, "elite_soldier_icon.png"),
            // totems
            frames(COMMON, "tuteng_0", 5),
            frames(COMMON, "hong__0", 10),
            frames(COMMON, "lan__0", 10),
            frames(COMMON, "lv__0", 10),
            // the hero and the assisting heroes
            frames(COMMON, "shell_striders_shield", 15),
            frames(COMMON, "hero_revive_from_dead", 10),
            frames(COMMON, "FuryKillSlash", 13),
            frames(COMMON, "tengman", 3),
            frames(COMMON, "LuminarParalyze", 6),
            picture(COMMON, "embrn_zhadan.png"),
            picture(COMMON, "hero_hill_mash_flash.png"),
            picture(COMMON, "vesarin_demon_qiu.png"),
            picture(COMMON, "bx_ball1.png"),
            picture(COMMON, "theldrin_ball.png"),
            picture(COMMON, "luminar_ball.png"),
            picture(COMMON, "selvyne_arrow.png"),
            picture(COMMON, "selvyne_arrow2.png"),
            picture(COMMON, "LuminarBlind.png"),
            // soldiers' shots
            picture(SOLDIER_SHOTS, "dx_ball2.png"),
            picture(SOLDIER_SHOTS, "arrow.png"),
            picture(SOLDIER_SHOTS, "deathwitch_ball.png"),
            picture(SOLDIER_SHOTS, "hx_ball1.png"),
            picture(SOLDIER_SHOTS, "pyrellia_faqiu.png"),
            // bosses
            picture(BOSS_EFFECTS, "boss_warning.png"),
            frames(BOSS_EFFECTS, "vessaran_weapon_light", 7),
            frames(BOSS_EFFECTS, "vessaran_link", 4),
            frames(BOSS_EFFECTS, "pyrellia_huozhu_", 10),
            frames(BOSS_EFFECTS, "egg_effect", 14),
            picture(BOSS_EFFECTS, "pyrellia_egg.png"),
            frames(BOSS_EFFECTS, "embrn_huozhu_0", 6),
            frames(BOSS_EFFECTS, "qexs_firewall", 8),
            picture(BOSS_EFFECTS, "embrn_skill1_dilie.png"),
            picture(BOSS_EFFECTS, "skarrithe_warning.png"),
            picture(BOSS_EFFECTS, "skarrithe_earth0.png"),
            frames(BOSS_EFFECTS, "skarrithe_earth", 2),
            frames(BOSS_EFFECTS, "skarrithe_dici", 7),
            frames(BOSS_EFFECTS, "fengqun", 3),
            picture(BOSS_EFFECTS, "wuyao_dun.png"),
            frames(BOSS_EFFECTS, "morzeck_link", 4),
            picture(BOSS_EFFECTS, "morzeck_hand_effect.png"),
            picture(BOSS_EFFECTS, "gorvash_debuff_image.png"),
            picture(BOSS_EFFECTS, "gorvash_debuff_arrow.png"),
            picture(BOSS_EFFECTS, "GorVash_AttackEffect.png"),
            frames(BOSS_EFFECTS, "shieldXalthuun", 6),
            picture(BOSS_EFFECTS, "shieldbottom.png"),
            frames(BOSS_EFFECTS, "shaltuna_shandian_0", 3),
            picture(BOSS_HUD, "vessaran_power_image.png"),
            picture(BOSS_HUD, "hookbosshint_back.png"),
            picture(BOSS_HUD, "wuyao_faqiu.png"),
            picture(BOSS_HUD, "morzekh_ball.png"),
            // the goal banner, the game-mode icons and the hero fort's warning
            picture(COMMON, "goal_sprite_background.png"),
            picture(COMMON, "goal_complete.png"),
            picture(COMMON, "goal_failed.png"),
            picture(COMMON, "normal_mode.png"),
            picture(COMMON, "solo_boss.png"),
            picture(COMMON, "fight_with_ally.png"),
            picture(COMMON, "escort.png"),
            picture(COMMON, "defend_mode.png"),
            picture(COMMON, "terminate_enemy.png"),
            picture(COMMON, "hook_boss.png"),
            picture(COMMON, "fort_be_attacted_warning.png"),
            // the battle's HUD
            picture(HUD, "Dash_SpecialBack.png"),
            // the avatars of the assisting heroes the player steers on their stages
            picture(HUD, "Dash_Selvyne.png"),
            picture(HUD, "Dash_TheldrinBear.png"),
            frames(HUD, "ComboFire", 10),
            // the steered archer's two skills, the fury's ready effect and slice bar, the tutorial's finger
            picture(HUD, "Selvyne_Skill1.png"),
            picture(HUD, "Selvyne_Skill2.png"),
            frames(HUD, "FuryKillEffect", 10),
            picture(HUD, "FuryKillBG2.png"),
            picture(HUD, "tutorial_finger.png"),
            // the joystick's plate and halves, the flash-kill button and its glow
            picture(HUD, "JoyStick_LeftButton.png"),
            picture(HUD, "JoyStick_RightButton.png"),
            picture(HUD, "JoyStick_BackGround.png"),
            picture(HUD, "Dash_FlashKillButton.png"),
            frames(HUD, "flash_kill_button_effect", 8),
            // the tutorial overlay's pictures and the guide character's blink
            picture(GUIDE, "GuideLayer_Arrow.png"),
            picture(GUIDE, "GuideLayer_Circle.png"),
            picture(GUIDE, "GuideLayer_SquareCircle.png"),
            picture(GUIDE, "GuideLayer_MMBG.png"),
            frames(GUIDE, "GuideLayer_ZY", 2),
            // the loading screen's progress bar
            picture(LOADING, "sliderbar_9patch.png"),
            // the world map's boss pictures, boxes' sparkle and tips, and the equipment screens' data pack
            frames(MAP, "bovrakin_idle", 33),
            frames(MAP, "ovka_idle", 24),
            frames(MAP, "teldrino_idle", 25),
            frames(MAP, "vesarin_idle", 25),
            frames(MAP, "gorvashin_idle", 25),
            frames(MAP, "morzeck_idle", 25),
            frames(MAP, "skarrithe_idle", 25),
            frames(MAP, "wuyao_idle", 24),
            frames(MAP, "nyxarchen_idle", 25),
            frames(MAP, "shaltuna_idle", 25),
            frames(MAP, "pyrellia_idle", 25),
            frames(MAP, "embrn_idle", 24),
            frames(MAP, "mainmenu_box_effect", 35),
            picture(MAP, "MainMenuBox_Stage2_4.png"),
            picture(MAP, "MainMenuBox_Stage2_10.png"),
            picture(MAP, "MainMenuBox_Stage3_1.png"),
            picture(MAP, "MainMenuBox_Stage3_6.png"),
            picture(MAP, "MainMenuBox_Stage1_9.png"),
            picture(MAP, "MainMenuBox_MentorTip.png"),
            picture(MAP, "MainMenuBox_SuitTip.png"),
            picture(MAP, "MainMenuBox_Elsmere.png"),
            picture(MAP, "MainMenuBox_VORNASKE.png"),
            picture(MAP, "MainMenuBox_Selvyne.png"),
            picture(MAP, "MainMenuBox_MonkeyKing.png"),
            picture(MAP, "MainMenuBox_Orvenko.png"),
            frames(MAP, "Bag_PropertyAnimation", 14),
        };
        // the world map's clouds
        for (const char* cloud :
             {"CZ_Cloud", "AYSL_Cloud1", "AYSL_Cloud2", "MNRA_Cloud1", "MNRA_Cloud2", "XD_Cloud1",
              "XD_Cloud2", "TOVEK_Cloud1", "TOVEK_Cloud2", "Cqz_Cloud1", "Cqz_Cloud2"}) {
            all.push_back({MAP, std::string(cloud) + ".png", 0});
        }
        for (const char* skill : {"WhirlWind", "MirrorMaster", "RushKill", "HpTotem", "VORNASKE", "HillMash",
                                  "SoulSwallow", "HayCutter"}) {
            // Built with the extension because the tests search the lists for the exact names in
            // the skill table.
            all.push_back({HUD, std::string("Skill_") + skill + ".png", 0});
        }
        for (const char* mentor : {"BovrakChieftain", "Orvenko", "Theldrin", "Vessaran", "Selvyne", "Elsmere",
                                   "Luminar", "Aldren"}) {
            all.push_back({HUD, std::string("Mentor_") + mentor + ".png", 0});
        }
        for (const char* boss :
             {"BovrakChieftain", "Orvenko", "Theldrin", "Vessaran", "Gorvash", "Morzekh", "Skarrith",
              "Zorvuntar", "Nyxarch", "Xalthuun", "Pyrelle", "Emberion", "TheldrinBear", "VessaranDemon"}) {
            // One icon for each of the 14 boss types, in the sheet for the boss HUD; the tests
            // look for the name that the boss table gives for the type.
            all.push_back({BOSS_HUD, std::string("Boss_") + boss + ".png", 0});
        }
        // the forts: their health bars, and per chapter their looks, decoration and debris piece
        for (const char* hud : {"Dash_HPBack.png", "Dash_HeroHP.png", "Dash_BossHP.png", "HeroFortIcon.png",
                                "EnemyFortIcon.png"}) {
            all.push_back({BOSS_HUD, hud, 0});
        }
        // Number of the debris picture for each chapter, indexed by chapter minus 1, so it needs
        // an entry for every pass of the loop below. Chapter 4 reads 1 and lists
        // "fort_piece1_1.png" and "fort_piece2_1.png".
        const int debrisPicture[] = {1, 2, 3, 1, 3, 3};
        // Each chapter adds 22 rows: three fort series, the fire box, two debris pieces and 16
        // background pieces.
        for (int c = 1; c <= 6; ++c) {
            const std::string chapter = std::to_string(c);
            const std::string sheet = "UI/Battle/BattleBG/" + chapter + "/BattleBg" + chapter + "-1.plist";
            for (const char* fort : {"HeroFort", "EnemyFort", "HeroFortPillar"}) {
                // The chapter number is part of the prefix: for chapter 2 the hero's fort runs
                // from "HeroFort2-1.png" to "HeroFort2-3.png".
                all.push_back({sheet, fort + chapter + "-", 3});
            }
            all.push_back({sheet, "HeroFireBox" + chapter + "-", 4});
            for (const char* piece : {"fort_piece1_", "fort_piece2_"}) {
                all.push_back({sheet, piece + std::to_string(debrisPicture[c - 1]) + ".png", 0});
            }
            // the background's layers, one a sheet from the second on, four pieces each
            const char* const layers[] = {"prospect", "back", "middle", "front"};
            for (int layer = 0; layer < 4; ++layer) {
                // Layer 0 is in the sheet numbered 2 and layer 3 in the one numbered 5, hence the
                // offset. Chapter 3 with layer 2 gives "UI/Battle/BattleBG/3/BattleBg3-4.plist",
                // whose fourth piece is "middle3-4.png".
                const std::string layerSheet = "UI/Battle/BattleBG/" + chapter + "/BattleBg" + chapter + "-" +
                                               std::to_string(layer + 2) + ".plist";
                for (int n = 1; n <= 4; ++n) {
                    // Single rows and not a series, because the lookup of a series ends in ".png"
                    // and the pieces of the first layer are named ".jpg".
                    all.push_back(
                        {layerSheet,
                         layers[layer] + chapter + "-" + std::to_string(n) + (layer == 0 ? ".jpg" : ".png"),
                         0});
                }
            }
        }
        for (const char* mentor :
             {"BovrakChieftain", "Orvenko", "Theldrin", "Vessaran", "Selvyne", "Elsmere"}) {
            all.push_back({POSES, std::string("pose_") + mentor + ".png", 0});
        }
        return all;
    }();
    return uses;
}

// Lists 40 sheets, 6 or 7 for each chapter, which have to load. The frame list covers the sheets 1
// to 5 of a chapter; for the ones after that, loading is the whole check. The counts are indexed
// by chapter minus 1, so a new chapter needs an entry there as well as a higher loop limit.
const std::vector<std::string>& backgroundSheets() {
    static const std::vector<std::string> sheets = [] {
        const int sheetCount[] = {7, 7, 6, 6, 7, 7};
        std::vector<std::string> all;
        for (int c = 1; c <= 6; ++c) {
            const std::string chapter = std::to_string(c);
            for (int i = 1; i <= sheetCount[c - 1]; ++i) {
                all.push_back("UI/Battle/BattleBG/" + chapter + "/BattleBg" + chapter + "-" +
                              std::to_string(i) + ".plist");
            }
        }
        return all;
    }();
    return sheets;
}

// Images loaded by their own paths through the texture cache and not as frames of a sheet, so each
// entry is a full file path with its extension.
const std::vector<std::string>& pictureFiles() {
    static const std::vector<std::string> files = {
        "Battle/FuryKill.png",        "Battle/redalert.png",
        "Battle/goal_number.png",     "UI/Battle/BattleBG/barrier.png",
        "UI/Battle/DamageNumber.png", "UI/Battle/DamageNumber_critical.png"};
    return files;
}

// These ".plist" files describe particle systems and not sprite sheets; the tests create a system
// from each. Some entries are also searched for by the exact path the code uses, such as the world
// map's marker, so the spelling must match to the letter.
const std::vector<std::string>& particleFiles() {
    static const std::vector<std::string> files = {
        "Hero/Mentor/MentorDismiss.plist", "Hero/Mentor/MentorDismissBlast.plist",
        "Hero/HeroUpgradeEffect.plist", "Battle/FlashKillPower.plist", "Boss/Vessaran/vesarinBlood.plist",
        "Boss/Emberion/embrnBlast.plist",
        // the world map's region effects and its reached-stage marker
        "UI/MainMenu/MainMenuEffect/WaterFallEffect.plist", "UI/MainMenu/MainMenuEffect/ElfLandEffect.plist",
        "UI/MainMenu/NewTalent/Galaxy_Attack.plist", "UI/MainMenu/MainMenuEffect/SnowEffect.plist",
        "UI/MainMenu/MainMenuEffect/Transmittor.plist", "UI/MainMenu/MainMenuEffect/SmokeEffect.plist",
        "UI/MainMenu/NewTalent/Galaxy_Mentor.plist"};
    return files;
}

} // namespace standins
