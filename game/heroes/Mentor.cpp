/*
 * Builds every assisting-hero unit and holds the tables, indexed by kind, that those units and the
 * menus read. A unit starts in the factory, which picks the class from the kind, fills the fields
 * from the tables and only then runs the initialisation, since that step reads them. In a battle
 * the initialisation also gives the lifetime, and for a unit the player does not steer it adds the
 * hero's talents. Level and skill values are computed on request from the unit's level, its skill
 * level and the profile's records. The rest writes a profile record as JSON and steps through the
 * order in which a unit uses its attack and skills.
 */
#include "game/heroes/Mentor.h"

#include "engine/director/Director.h"
#include "engine/json/JSONWriter.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Aldren.h"
#include "game/heroes/BovrakChieftain2.h"
#include "game/heroes/Elsmere.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Luminar.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/MentorEventHelper.h"
#include "game/heroes/Orvenko2.h"
#include "game/heroes/Selvyne.h"
#include "game/heroes/Theldrin2.h"
#include "game/heroes/TheldrinBear2.h"
#include "game/heroes/Vessaran2.h"
#include "game/heroes/VessaranDemon2.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>
#include <memory>

const std::string Mentor::MAINMENU_MIRROR_NAME = "MAINMENU_MIRROR_NAME";

const std::vector<std::string> Mentor::MENTOR_EN_NAMES = {
    "BovrakChieftain", "Orvenko", "Theldrin", "Vessaran", "Selvyne", "Elsmere", "Luminar", "Aldren",
};

// Ten rows in the order of MentorType: the last two are the second forms, which have skeletons of
// their own beside those of kinds 2 and 3. completeMentor indexes this with the bare kind, so a
// new kind needs its row here and in both scale tables.
const std::vector<std::string> Mentor::SPINE_RES = {
    "Boss/BovrakChieftain/bovrakin", "Boss/Orvenko/ovka",           "Boss/Theldrin/teldrino",
    "Boss/Vessaran/vesarin",         "Hero/Mentor/Selvyne/selvina", "Hero/Mentor/Elsmere/elsmira",
    "Hero/Mentor/Luminar/luvira",    "Hero/Mentor/Aldren/aldreno",  "Boss/Theldrin/xiong",
    "Boss/Vessaran/vesarin_demon",
};

// For kinds on a boss skeleton, init divides this by the boss's scale; setKindValues multiplies
// half width and reach by the same number, so changing a scale also changes how far a unit hits.
const std::vector<float> Mentor::ARMATURE_SCALE = {0.5f,  0.5f,  0.5f,  0.45f, 0.5f,
                                                   0.65f, 0.65f, 0.65f, 0.5f,  0.45f};

const std::vector<float> Mentor::ARMATURE_TIME_SCALE = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f};

// The position is the unit state's number: "skill1" stands at 5 because MentorStateSkill1 is 5.
// Reordering the names would play the wrong animation for a state.
const std::vector<std::string> Mentor::ARMATURE_STATE = {"idle", "run",    "attack", "attacked",
                                                         "dead", "skill1", "skill2", "skill3"};

// init adds the hero's alive-time talent to this, so a talent of 3 keeps kind 0 for 3 + 17 = 20
// seconds.
const std::vector<float> Mentor::s_vAliveTime = {17, 15, 18, 20, 20, 25, 20, 20, 17, 17};

const std::vector<float> Mentor::s_vCoolDown = {30, 35, 35, 35, 40, 40, 45, 45, 35, 35};

// Eight rows only: the second forms, kinds 8 and 9, have no entry, so an index must be below 8
// before it is used here.
const std::vector<std::string> Mentor::s_vMentorAvatar4Battle = {
    "Mentor_BovrakChieftain.png", "Mentor_Orvenko.png", "Mentor_Theldrin.png", "Mentor_Vessaran.png",
    "Mentor_Selvyne.png",         "Mentor_Elsmere.png", "Mentor_Luminar.png",  "Mentor_Aldren.png",
};

const std::vector<std::wstring> Mentor::MENTOR_NAME = {
    L"老犁",   L"卜者", L"老桦",   L"影棘游侠",     L"星骑",
    L"艾丝米", L"辉灵", L"圣骑士", L"索林德熊形态", L"影棘游侠恶魔形态",
};

const std::vector<std::string> Mentor::s_vMentorAvatar4MainMenu = {
    "Avatar_BovrakChieftain.png", "Avatar_Orvenko.png", "Avatar_Theldrin.png", "Avatar_Vessaran.png",
    "Avatar_Selvyne.png",         "Avatar_Elsmere.png", "Avatar_Luminar.png",  "Avatar_Aldren.png",
};

const std::vector<std::vector<std::string>> Mentor::s_vMentorSkillIcon = {
    {"BovrakChieftain_Skill1.png", "BovrakChieftain_Skill2.png"},
    {"Orvenko_Skill1.png", "Orvenko_Skill2.png"},
    {"Theldrin_Skill1.png", "Theldrin_Skill2.png"},
    {"Vessaran_Skill1.png"},
    {"Selvyne_Skill1.png", "Selvyne_Skill2.png"},
    {"Elsmere_Skill1.png", "Elsmere_Skill2.png"},
    {"Luminar_Skill1.png", "Luminar_Skill2.png", "Luminar_Skill3.png"},
    {"Aldren_Skill1.png", "Aldren_Skill2.png", "Aldren_Skill3.png"},
};

// Rows run against the order of kinds, as the panels read row 5 - kind: kind 0 gets the last row
// {50, 70, 50} and kind 5 the first, {100, 100, 100}. Kinds 6 and 7 would give a negative row.
const std::vector<std::vector<int32_t>> Mentor::s_vMentorPropertyNum = {
    {100, 100, 100}, {90, 90, 100}, {70, 80, 90}, {60, 70, 80}, {60, 60, 60}, {50, 70, 50},
};

const std::vector<int32_t> Mentor::MENTOR_STAR = {3, 4, 5, 5, 5, 5, 6, 6};

// Keyed by (chapter, stage), so one stage can unlock at most one kind; winning stage 5 of chapter
// 2 gives Elsmere.
const std::map<std::pair<int32_t, int32_t>, Mentor::MentorType> Mentor::MENTOR_UNLOCK_STAGE_INFOR = {
    {{2, 5}, Mentor::Elsmere},
    {{3, 2}, Mentor::Selvyne},
};

// Each row holds as many pairs as the same row of s_vMentorSkillIcon has icons, for instance one
// for kind 3 and three for kind 6. A skill added to one table needs its entry in the other.
const std::vector<std::vector<std::pair<std::string, std::string>>> Mentor::SKILL_RES = {
    {{"BovrakChieftain_QuakeStep_Name.png", "BovrakChieftain_QuakeStep_Desc.png"},
     {"BovrakChieftain_Revive_Name.png", "BovrakChieftain_Revive_Desc.png"}},
    {{"Orvenko_Thunder_Name.png", "Orvenko_Thunder_Desc.png"}, {"Orvenko_Totem_Name.png", "Orvenko_Totem_Desc.png"}},
    {{"Theldrin_Winding_Name.png", "Theldrin_Winding_Desc.png"}, {"Theldrin_Bear_Name.png", "Theldrin_Bear_Desc.png"}},
    {{"Vessaran_Demon_Name.png", "Vessaran_Demon_Desc.png"}},
    {{"Selvyne_StarFalling_Name.png", "Selvyne_StarFalling_Desc.png"},
     {"Selvyne_PunctureShotArrow_Name.png", "Selvyne_PunctureShotArrow_Desc.png"}},
    {{"Elsmere_Frostgale_Name.png", "Elsmere_Frostgale_Desc.png"}, {"Elsmere_Pig_Name.png", "Elsmere_Pig_Desc.png"}},
    {{"Luminar_Laser_Name.png", "Luminar_Laser_Desc.png"},
     {"Luminar_Blind_Name.png", "Luminar_Blind_Desc.png"},
     {"Luminar_Bless_Name.png", "Luminar_Bless_Desc.png"}},
    {{"Aldren_Wings_Name.png", "Aldren_Wings_Desc.png"},
     {"Aldren_Dedicate_Name.png", "Aldren_Dedicate_Desc.png"},
     {"Aldren_Heal_Name.png", "Aldren_Heal_Desc.png"}},
};

int32_t Mentor::SKILL_ATTACK_RANGE_FILTER_IN = 0;

// The position inside a row has meaning, so kind 3 fills entry 2 to keep its vessaran_skill3 sound
// at index 3. Rows differ in length, from four entries down to one for kind 9, so an index into a
// row must be checked against its size.
const std::vector<std::vector<std::string>> Mentor::SOUNDS = {
    {"Audio/BattleField/Boss/bovrak_chieftain_attack", "Audio/BattleField/Boss/bovrak_chieftain_skill1",
     "Audio/BattleField/Boss/bovrak_chieftain_skill2"},
    {"Audio/BattleField/Boss/orvenko_attack", "Audio/BattleField/Boss/orvenko_skill1",
     "Audio/BattleField/Boss/orvenko_skill2"},
    {"Audio/BattleField/Boss/theldrin_attack", "Audio/BattleField/Boss/theldrin_skill1",
     "Audio/BattleField/Boss/theldrin_skill2", "Audio/BattleField/Boss/theldrin_skill0"},
    {"Audio/BattleField/Boss/vessaran_attack", "Audio/BattleField/Boss/vessaran_skill1", "",
     "Audio/BattleField/Boss/vessaran_skill3"},
    {"Audio/BattleField/Mentor/selvyne_attack", "Audio/BattleField/Mentor/selvyne_skill1",
     "Audio/BattleField/Mentor/selvyne_skill2"},
    {"Audio/BattleField/Mentor/elsmere_attack", "Audio/BattleField/Mentor/elsmere_skill1",
     "Audio/BattleField/Mentor/elsmere_skill2"},
    {"Audio/BattleField/Mentor/luminar_attack", "Audio/BattleField/Mentor/luminar_skill1",
     "Audio/BattleField/Mentor/luminar_skill2", "Audio/BattleField/Mentor/luminar_skill3"},
    {"Audio/BattleField/Mentor/aldren_attack", "Audio/BattleField/Mentor/aldren_skill1",
     "Audio/BattleField/Mentor/aldren_skill2", "Audio/BattleField/Mentor/aldren_skill3"},
    {"Audio/BattleField/Boss/bear_attack", "Audio/BattleField/Boss/bear_smile"},
    {"Audio/BattleField/Boss/vessaran_demon_attack"},
};

// The empty row is a static, so the returned reference stays valid after the call, as it does for
// a row of SOUNDS. Callers need no null test, only a size test.
const std::vector<std::string>& Mentor::soundsOf(int32_t type) {
    static const std::vector<std::string> none;
    return (type >= 0 && static_cast<size_t>(type) < SOUNDS.size()) ? SOUNDS[type] : none;
}

void Mentor::BasicInfo::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keyMentorLv(Util::TAG(Player::KEY_MentorLv));
    static const engine::JSONWriter::Name keyMentorExp(Util::TAG(Player::KEY_MentorExp));
    static const engine::JSONWriter::Name keyMentorType(Util::TAG(Player::KEY_MentorType));
    static const engine::JSONWriter::Name keyMentorLock(Util::TAG(Player::KEY_MentorLock));
    static const engine::JSONWriter::Name keyMentorDashBoardIndex(
        Util::TAG(Player::KEY_MentorDashBoardIndex));
    out.beginObject();
    out.value(keyMentorLv, m_nLv);
    out.value(keyMentorExp, m_nExp);
    // The kind is saved as its number, so the values of MentorType are part of the save format:
    // renumbering them would turn a saved hero into another one.
    out.value(keyMentorType, static_cast<int32_t>(m_eType));
    out.value(keyMentorLock, m_bLock);
    out.value(keyMentorDashBoardIndex, m_nDashBoardIndex);
    out.endObject();
}

// Builds the node by running the text-writing overload, so both forms carry the same fields and a
// new field is added in one place.
engine::JSONNode Mentor::BasicInfo::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

namespace {

// The kinds that play a boss's skeleton, drawn for the enemy side.
bool playsBossSkeleton(Mentor::MentorType kind) {
    // Covers kinds 0 to 3 and both second forms. init uses a true answer to index
    // Boss::ARMATURE_SCALE with the kind, so a kind added here needs a boss scale at its own
    // index.
    return kind <= Mentor::Vessaran2 || kind == Mentor::TheldrinBear2 || kind == Mentor::VessaranDemon2;
}

// A battle that runs or holds an in-battle dialogue: a unit made then gets its lifetime.
bool isBattleGoingOn(BattleField::GameState state) {
    // Names the states that do not count, so a game state added later counts as a running battle
    // unless it is listed here.
    return state != BattleField::GAME_STATE_PREPARE && state != BattleField::GAME_STATE_WIN &&
           state != BattleField::GAME_STATE_LOSE && state != BattleField::GAME_STATE_RESULT;
}

// A device short of memory shows the first six kinds as still pictures on the menus.
constexpr int32_t LAST_KIND_WITH_POSE = Mentor::Elsmere;

} // namespace

// This runs before the constructor body of the kind's own class, so a kind can already read the
// reach filter there. The filter is one static shared by all units and is computed again for each
// one made: a visible width of 960 gives 960 x 2.2 / 3 = 704.
Mentor::Mentor() {
    isMentor = true;
    eventHelper = std::make_unique<MentorEventHelper>(this);
    SKILL_ATTACK_RANGE_FILTER_IN =
        static_cast<int32_t>(engine::Director::getInstance()->getVisibleSize().width * 2.2f / 3.f);
}

Mentor::~Mentor() = default;

// Checks the range before the kind indexes the maker table, because an enum with a fixed
// underlying type can hold numbers outside its list. The kind's class is only constructed here;
// completeMentor gives it its kind, level and tables' values.
Mentor* Mentor::createMentor(MentorType kind, int level, int exp, bool display, Mentor* source,
                             bool permanent, bool controlled) {
    if (kind < 0 || kind >= MENTOR_TYPE_COUNT) {
        return nullptr;
    }
    // The class of each kind; the second forms take the unit they come from. A kind without a class of
    // its own yet stands on the base.
    using Maker = Mentor* (*)(Mentor* source);
    // The order must follow MentorType, as the kind is the index; a kind counted without a maker
    // would leave a null pointer at the end. The leading `::` is needed because inside Mentor a
    // plain name such as Luminar means the enumerator, not the class.
    static const Maker MAKERS[MENTOR_TYPE_COUNT] = {
        [](Mentor*) -> Mentor* { return new ::BovrakChieftain2(); },           // BovrakChieftain2
        [](Mentor*) -> Mentor* { return new ::Orvenko2(); },                   // Orvenko2
        [](Mentor*) -> Mentor* { return new ::Theldrin2(); },                  // Theldrin2
        [](Mentor*) -> Mentor* { return new ::Vessaran2(); },                  // Vessaran2
        [](Mentor*) -> Mentor* { return new ::Selvyne(); },                    // Selvyne
        [](Mentor*) -> Mentor* { return new ::Elsmere(); },                    // Elsmere
        [](Mentor*) -> Mentor* { return new ::Luminar(); },                    // Luminar
        [](Mentor*) -> Mentor* { return new ::Aldren(); },                     // Aldren
        [](Mentor* source) -> Mentor* { return new ::TheldrinBear2(source); }, // TheldrinBear2
        [](Mentor* source) -> Mentor* { return new ::VessaranDemon2(source); }, // VessaranDemon2
    };
    return completeMentor(MAKERS[kind](source), kind, level, exp, display, permanent, controlled);
}

Mentor* Mentor::completeMentor(Mentor* made, MentorType kind, int level, int exp, bool display,
                               bool permanent, bool controlled) {
    made->display = display;
    made->mentorType = kind;
    made->level = level;
    // Integer division raises the skill level every second level: levels 1 and 2 give 0, level 3
    // gives 1, level 40 gives 19. The bonus level that getMentorLv adds in battle does not enter
    // here.
    made->skillLevel = (level - 1) / 2;
    made->exp = exp;
    made->skeletonRes = SPINE_RES[kind];
    made->armatureScale = ARMATURE_SCALE[kind];
    made->permanent = permanent;
    made->controlled = controlled;
    made->timeScale = ARMATURE_TIME_SCALE[kind];
    // A unit that cannot be made (its skeleton not cached) is not handed out half made.
    if (!made->init()) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    // Limited to scenes outside battle. The anchor at the middle of the bottom edge puts the
    // picture's feet on the unit's position.
    if (Player::getInstance()->m_bLowDeviceMemory && !BattleScene::s_ptrBattleScene &&
        kind <= LAST_KIND_WITH_POSE) {
        engine::Sprite* pose = Util::createFrameSprite("pose_" + MENTOR_EN_NAMES[kind] + ".png");
        pose->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        made->addChild(pose);
    }
    return made;
}

// The base's init comes first, because the later steps work on the skeleton and on the hit points
// and attack that the talents multiply. Without a running field the unit gets no lifetime and
// stays a plain figure.
bool Mentor::init() {
    if (!UnitInterface::init()) {
        return false;
    }
    facing = 1;
    const BattleField* field = BattleScene::runningField();
    // The permanent ally enters in any state of the field, even while the battle is being
    // prepared; other units need a battle that is going on.
    if (field && (permanent || isBattleGoingOn(field->gameState))) {
        const Hero* hero = Hero::s_ptrHero;
        const float aliveTime =
            static_cast<float>(hero ? hero->talentMentorAliveTime : 0) + s_vAliveTime[mentorType];
        initHelper(static_cast<int>(aliveTime));
    }
    // The turn of 180 degrees about the vertical axis mirrors a skeleton drawn facing the other
    // way. The scale is a ratio to the boss's: with a boss scale of 0.25, a table value of 0.5
    // would give 2.
    if (playsBossSkeleton(mentorType) && skeleton) {
        skeleton->setRotationSkewY(180.f);
        skeleton->setScale(ARMATURE_SCALE[mentorType] / Boss::ARMATURE_SCALE[mentorType]);
    }
    if (controlled) {
        return true; // a steered unit keeps its table numbers
    }
    handleTalentAddOn();
    return true;
}

// This unit stops its actions and becomes visible even when null is returned. A figure made
// without a parent to hold it is left to the autorelease pool. The earlier figure is removed by
// name before the new one is added, so repeated previews do not pile up.
Mentor* Mentor::showSecondFormPreview(MentorType form) {
    Mentor* figure = createMentor(form, 1, 0, true, nullptr, false, false);
    stopAllActions();
    setVisible(true);
    engine::Node* parent = getParent();
    if (!figure || !parent) {
        return nullptr;
    }
    parent->removeChildByName(MAINMENU_MIRROR_NAME);
    parent->addChild(figure, getLocalZOrder(), MAINMENU_MIRROR_NAME);
    figure->setPosition(getPosition());
    return figure;
}

void Mentor::initBasicProperty() {
    if (mentorType >= static_cast<MentorType>(MentorData::HP.size())) {
        return; // the second forms take their numbers from the unit they come from
    }
    // Levels count from 1 and rows from 0, so level 1 reads row 0. In battle the level includes
    // the record's bonus.
    const int32_t row = getMentorLv() - 1;
    maxHp = hp = MentorData::at(MentorData::HP[mentorType], row);
    attackPower = MentorData::at(MentorData::ATTACK[mentorType], row);
}

// armatureScale is filled in by completeMentor after construction, so a call from a constructor
// would multiply by the field's earlier value. The reach loses its fraction: scale 0.5 and factor
// 701 give 350.5, stored as 350, while the half width keeps it.
void Mentor::setKindValues(const KindValues& values) {
    attackInterval = values.attackInterval;
    halfWidth = armatureScale * values.halfWidthFactor;
    attackRange = static_cast<int32_t>(armatureScale * values.reachFactor);
    speed = values.speed;
}

void Mentor::handleTalentAddOn() {
    const Hero* hero = Hero::s_ptrHero;
    const float hpTalent = hero ? hero->talentMentorHp : 0.f;
    const float attackTalent = hero ? hero->talentMentorAttack : 0.f;
    hp = static_cast<int32_t>(static_cast<float>(hp) * (1.f + hpTalent));
    maxHp = hp;
    attackPower = static_cast<int32_t>(static_cast<float>(attackPower) * (1.f + attackTalent));
    attackSpeedFactor += hero ? hero->talentMentorAgility : 0.f;
}

// The cap applies in battle only: level 39 with a bonus of 3 gives 40, while outside battle the
// level is returned as it is. The bonus is read from the profile at each call, so a later change
// to it shows in the next result.
int32_t Mentor::getMentorLv() const {
    if (!BattleScene::s_ptrBattleScene) {
        return level;
    }
    const std::vector<BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    const auto record = std::find_if(records.begin(), records.end(),
                                     [this](const BasicInfo& info) { return info.m_eType == mentorType; });
    const int32_t bonus = record == records.end() ? 0 : record->m_nBonusLv;
    return std::min(level + bonus, MentorData::MAX_LEVEL);
}

// Raises the skill level for the length of one call and puts it back, so `read` sees the higher
// level. The call through the member pointer is still virtual, so passing &Mentor::getSkillEffect
// reaches the kind's own override.
int32_t Mentor::nextLevelEffect(int32_t (Mentor::*read)()) {
    ++skillLevel;
    const int32_t value = (this->*read)();
    --skillLevel;
    return value;
}

int32_t Mentor::getNextSkillEffect() {
    return nextLevelEffect(&Mentor::getSkillEffect);
}

int32_t Mentor::getNextSkill2Effect() {
    return nextLevelEffect(&Mentor::getSkill2Effect);
}

int32_t Mentor::getNextSkill3Effect() {
    return nextLevelEffect(&Mentor::getSkill3Effect);
}

// A kind without a serial just attacks, and this test also keeps the remainder below from dividing
// by zero.
int32_t Mentor::getMentorSerialState() {
    if (stateSerial.empty()) {
        return UnitStateAttack;
    }
    return stateSerial[static_cast<size_t>(serialIndex) % stateSerial.size()];
}

// With three entries the index runs 0, 1, 2 and back to 0. With an empty serial it returns to 0 at
// once, as 1 is not below a size of 0.
void Mentor::nextStep4StateSerial() {
    ++serialIndex;
    if (serialIndex >= static_cast<int32_t>(stateSerial.size())) {
        serialIndex = 0;
    }
}
