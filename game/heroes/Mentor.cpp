#include "game/heroes/Mentor.h"

#include "engine/json/JSONWriter.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

const std::string Mentor::MAINMENU_MIRROR_NAME = "MAINMENU_MIRROR_NAME";

const std::vector<std::string> Mentor::MENTOR_EN_NAMES = {
    "BovrakChieftain", "Orvenko", "Theldrin", "Vessaran", "Selvyne", "Elsmere", "Luminar", "Aldren",
};

const std::vector<std::string> Mentor::SPINE_RES = {
    "Boss/BovrakChieftain/bovrakin", "Boss/Orvenko/ovka",           "Boss/Theldrin/teldrino",
    "Boss/Vessaran/vesarin",         "Hero/Mentor/Selvyne/selvina", "Hero/Mentor/Elsmere/elsmira",
    "Hero/Mentor/Luminar/luvira",    "Hero/Mentor/Aldren/aldreno",  "Boss/Theldrin/xiong",
    "Boss/Vessaran/vesarin_demon",
};

const std::vector<float> Mentor::ARMATURE_SCALE = {0.5f,  0.5f,  0.5f,  0.45f, 0.5f,
                                                   0.65f, 0.65f, 0.65f, 0.5f,  0.45f};

const std::vector<float> Mentor::ARMATURE_TIME_SCALE = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f};

const std::vector<std::string> Mentor::ARMATURE_STATE = {"idle", "run",    "attack", "attacked",
                                                         "dead", "skill1", "skill2", "skill3"};

const std::vector<float> Mentor::s_vAliveTime = {17, 15, 18, 20, 20, 25, 20, 20, 17, 17};

const std::vector<float> Mentor::s_vCoolDown = {30, 35, 35, 35, 40, 40, 45, 45, 35, 35};

const std::vector<std::string> Mentor::s_vMentorAvatar4Battle = {
    "Mentor_BovrakChieftain.png", "Mentor_Orvenko.png", "Mentor_Theldrin.png", "Mentor_Vessaran.png",
    "Mentor_Selvyne.png",         "Mentor_Elsmere.png", "Mentor_Luminar.png",  "Mentor_Aldren.png",
};

const std::vector<std::wstring> Mentor::MENTOR_NAME = {
    L"老犁",   L"卜者", L"老桦",   L"影棘游侠",     L"星骑",
    L"艾丝米", L"辉灵", L"圣骑士", L"索林德熊形态", L"影棘游侠恶魔形态",
};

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
    out.value(keyMentorType, static_cast<int32_t>(m_eType));
    out.value(keyMentorLock, m_bLock);
    out.value(keyMentorDashBoardIndex, m_nDashBoardIndex);
    out.endObject();
}

engine::JSONNode Mentor::BasicInfo::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

namespace {

// The kinds that play a boss's skeleton, drawn for the enemy side.
bool playsBossSkeleton(Mentor::MentorType kind) {
    return kind <= Mentor::Vessaran2 || kind == Mentor::TheldrinBear2 || kind == Mentor::VessaranDemon2;
}

// A device short of memory shows the first six kinds as still pictures on the menus.
constexpr int32_t LAST_KIND_WITH_POSE = Mentor::Elsmere;

} // namespace

Mentor::Mentor() {
    isMentor = true;
}

Mentor* Mentor::createMentor(MentorType kind, int level, int exp, bool display, Mentor* /*source*/,
                             bool permanent, bool controlled) {
    if (kind < 0 || kind >= MENTOR_TYPE_COUNT) {
        return nullptr;
    }
    auto* mentor = new Mentor();
    mentor->display = display;
    mentor->mentorType = kind;
    mentor->level = level;
    mentor->skillLevel = (level - 1) / 2;
    mentor->exp = exp;
    mentor->skeletonRes = SPINE_RES[kind];
    mentor->armatureScale = ARMATURE_SCALE[kind];
    mentor->permanent = permanent;
    mentor->controlled = controlled;
    mentor->timeScale = ARMATURE_TIME_SCALE[kind];
    // Kept when its making fails: the figure stands without a skeleton.
    mentor->init();
    mentor->autorelease();
    if (Player::getInstance()->m_bLowDeviceMemory && !BattleScene::s_ptrBattleScene &&
        kind <= LAST_KIND_WITH_POSE) {
        engine::Sprite* pose = Util::createFrameSprite("pose_" + MENTOR_EN_NAMES[kind] + ".png");
        pose->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        mentor->addChild(pose);
    }
    return mentor;
}

bool Mentor::init() {
    if (!UnitInterface::init()) {
        return false;
    }
    facing = 1;
    if (playsBossSkeleton(mentorType) && skeleton) {
        skeleton->setRotationSkewY(180.f);
        skeleton->setScale(ARMATURE_SCALE[mentorType] / Boss::ARMATURE_SCALE[mentorType]);
    }
    return true;
}
