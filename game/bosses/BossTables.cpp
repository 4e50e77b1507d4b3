// The boss tables and the factory that reads them. Each is written once as rows by type, in its columns'
// order; the named per-type arrays are read out of the rows below (same file, so the rows are built first).
#include "game/bosses/Boss.h"

#include "game/bosses/BovrakChieftain.h"
#include "game/bosses/Emberion.h"
#include "game/bosses/Gorvash.h"
#include "game/bosses/Morzekh.h"
#include "game/bosses/Nyxarch.h"
#include "game/bosses/Orvenko.h"
#include "game/bosses/Pyrelle.h"
#include "game/bosses/Skarrith.h"
#include "game/bosses/Theldrin.h"
#include "game/bosses/TheldrinBear.h"
#include "game/bosses/Vessaran.h"
#include "game/bosses/VessaranDemon.h"
#include "game/bosses/Xalthuun.h"
#include "game/bosses/Zorvuntar.h"

namespace {

template <typename T> using PerType = Boss::PerType<T>;

// Gives each kind's constructor the same plain function signature, so a table row can hold it as a
// pointer. The object is only constructed here; createBoss hands it on to initBoss.
template <typename Kind> Boss* make() {
    return new Kind();
}

// The kind's factory (null for a kind not built yet), skeleton, scale, HUD icon, display name, the kind
// its death counts as.
struct IdentityRow {
    // Tested by createBoss before the call, so a row with null here yields no boss instead of a
    // crash.
    Boss* (*make)();
    const char* spineRes;
    float armatureScale;
    const char* iconFrame;
    const wchar_t* name;
    // A second form repeats its first form's number: the bear, type 12, counts as 2, and the demon
    // form, type 13, as 3.
    int32_t goalKind;
};

// clang-format off
const IdentityRow IDENTITY[Boss::BOSS_TYPE_COUNT] = {
    {make<BovrakChieftain>, "Boss/BovrakChieftain/bovrakin",  0.55f, "Boss_BovrakChieftain.png", L"老犁",           0},
    {make<Orvenko>, "Boss/Orvenko/ovka",              0.55f, "Boss_Orvenko.png",         L"卜者",           1},
    {make<Theldrin>, "Boss/Theldrin/teldrino",         0.55f, "Boss_Theldrin.png",        L"老桦",           2},
    {make<Vessaran>, "Boss/Vessaran/vesarin",          0.48f, "Boss_Vessaran.png",        L"影棘游侠",       3},
    {make<Gorvash>, "Boss/Gorvash/gorvashin",         0.6f,  "Boss_Gorvash.png",         L"怒嚎",           4},
    {make<Morzekh>, "Boss/Morzekh/morzeck",           0.55f, "Boss_Morzekh.png",         L"术士",           5},
    {make<Skarrith>, "Boss/Skarrith/skarrithe",       0.6f,  "Boss_Skarrith.png",        L"小甲",           6},
    {make<Zorvuntar>, "Boss/Zorvuntar/wuyao",          0.6f,  "Boss_Zorvuntar.png",       L"巫妖",           7},
    {make<Nyxarch>, "Boss/Nyxarch/nyxarchen",         0.52f, "Boss_Nyxarch.png",         L"暗渊君主",       8},
    {make<Xalthuun>, "Boss/Xalthuun/shaltuna",         0.6f,  "Boss_Xalthuun.png",        L"霍坤",           9},
    {make<Pyrelle>, "Boss/Pyrelle/pyrellia",         0.45f, "Boss_Pyrelle.png",         L"火鸟",          10},
    {make<Emberion>, "Boss/Emberion/embrn",           0.65f, "Boss_Emberion.png",        L"大火炉",        11},
    {make<TheldrinBear>, "Boss/Theldrin/xiong",            0.6f,  "Boss_TheldrinBear.png",    L"索林德熊形态",   2},
    {make<VessaranDemon>, "Boss/Vessaran/vesarin_demon",    0.48f, "Boss_VessaranDemon.png",   L"影棘游侠恶魔形态", 3},
};
// clang-format on

// A sound path without extension: the boss folder's, unless written whole.
std::string sound(const char* name) {
    const std::string path = name;
    // "orvenko_attack" becomes "Audio/BattleField/Boss/orvenko_attack", while Zorvuntar's attack,
    // which already contains a slash, is kept as written. An empty name stays empty instead of
    // turning into a bare folder path.
    return path.empty() || path.find('/') != std::string::npos ? path : "Audio/BattleField/Boss/" + path;
}

// The sound entries of each type, by entry number (the sound operations pick them).
const std::vector<const char*> SOUND_ROWS[Boss::BOSS_TYPE_COUNT] = {
    {"bovrak_chieftain_attack", "bovrak_chieftain_skill1", "bovrak_chieftain_skill2"},
    {"orvenko_attack", "orvenko_skill1", "orvenko_skill2"},
    {"theldrin_attack", "theldrin_skill1", "theldrin_skill2", "theldrin_skill0"},
    {"vessaran_attack", "vessaran_skill1", "", "vessaran_skill3"},
    {"gorvash_attack", "gorvash_skill1", "gorvash_skill2"},
    {"theldrin_attack", "morzekh_skill1", "morzekh_skill2"},
    {"bear_attack", "skarrith_skill1", "skarrith_skill2", "skarrith_skill3", "skarrith_skill3"},
    {"Audio/BattleField/Mentor/elsmere_attack", "zorVuntar_skill1", "zorVuntar_skill2"},
    {"bear_attack", "nyxarch_skill1", "nyxarch_skill2"},
    {"bear_attack", "xalthuun_skill11", "xalthuun_skill12", "xalthuun_skill21", "xalthuun_skill22"},
    {"pyrelle_attack", "pyrelle_skill1", "pyrelle_skill2"},
    {"orvenko_attack", "emberion_skill1", "emberion_skill2", "emberion_skill3", "emberion_skill41",
     "emberion_skill42"},
    {"bear_attack", "bear_smile"},
    {"vessaran_demon_attack"},
};

// Builds one per-type array by applying `read` to each identity row. T is named by the caller
// because it cannot be deduced from the reader; the reader's result is converted to it, for
// example from a C string to std::string.
template <typename T, typename Read> PerType<T> column(Read read) {
    PerType<T> values{};
    for (size_t type = 0; type < values.size(); ++type) {
        // The row's position is its type, so IDENTITY must follow the order of BossType; a
        // misplaced row would give a boss another's class, skeleton and name.
        values[type] = read(IDENTITY[type]);
    }
    return values;
}

// The rows differ in length, from one entry for the demon form to six for Emberion, and are not
// padded. That is why playEntry checks the entry against the row's size before reading it.
PerType<std::vector<std::string>> soundsByType() {
    PerType<std::vector<std::string>> sounds;
    for (size_t type = 0; type < sounds.size(); ++type) {
        for (const char* name : SOUND_ROWS[type]) {
            // Order is kept, since an entry's position is the number the sound rows use. Inserting
            // a name in the middle would shift the later sounds of that type.
            sounds[type].push_back(sound(name));
        }
    }
    return sounds;
}

} // namespace

// Indexed by state number, so the order must match the state constants: 5 is "skill1", 9 is
// "dead2", 10 is "skill3". enterState and the chieftain read animation names from here, and a new
// state needs its name at the same position.
const std::vector<std::string> Boss::ARMATURE_STATE = {
    "idle",     "run",      "attack", "attacked", "dead",     "skill1",   "skill2",
    "skill1_2", "skill1_3", "dead2",  "skill3",   "skill4_1", "skill4_2", "skill4_3",
};

// These arrays are filled during static initialisation. Static initialisers in other source files
// must not read them, as C++ sets no order between files.
const Boss::PerType<std::string> Boss::SPINE_RES =
    column<std::string>([](const IdentityRow& row) { return row.spineRes; });
// Read by the kinds' constructors too: the chieftain passes its entry, 0.55, to setKindValues.
const Boss::PerType<float> Boss::ARMATURE_SCALE =
    column<float>([](const IdentityRow& row) { return row.armatureScale; });
const Boss::PerType<std::string> Boss::s_vBossResNames =
    column<std::string>([](const IdentityRow& row) { return row.iconFrame; });
const Boss::PerType<std::wstring> Boss::BOSS_NAME =
    column<std::wstring>([](const IdentityRow& row) { return row.name; });
const Boss::PerType<int32_t> Boss::GOAL_KIND =
    column<int32_t>([](const IdentityRow& row) { return row.goalKind; });
// Entry 0 is the normal attack and state-picked skill entries are the state minus 4: a chieftain
// hit in state 6 reads entry 2, "bovrak_chieftain_skill2".
const Boss::PerType<std::vector<std::string>> Boss::SOUNDS = soundsByType();

Boss* Boss::createBoss(BossType type, bool isHook) {
    // The range is tested before the table is indexed. Callers get null for an unknown type and
    // must check for it.
    if (type < 0 || type >= BOSS_TYPE_COUNT || !IDENTITY[type].make) {
        return nullptr;
    }
    return initBoss(IDENTITY[type].make(), type, isHook, SPINE_RES[type]);
}
