#pragma once

#include "engine/json/JSONNode.h"
#include "game/heroes/HeroHelper.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace engine {
class JSONWriter;
}

// The assisting heroes: their kinds, the profile's record of one assisting hero, the tables (names,
// resources, animation names, scales, lifetimes, cool-downs, pictures, sounds), and the base of the
// kinds' units, made by `createMentor`. In battle the unit is a summoned fighter on the helper AI (it
// plays its kind's state serial in order, each entry when in that entry's reach and attack-ready), the
// permanent ally of a battle, or the unit the player steers with the joystick; outside battle it is a
// figure of the menus and dialogues. The listener (MentorEventHelper) deals the hits and casts the
// skills on the animations' events and brings the unit back to idle. The hero is read from
// Hero::s_ptrHero at each use; without one its talents read as 0. Main thread only.
class Mentor : public HeroHelper {
public:
    enum MentorType : int32_t {
        BovrakChieftain2 = 0,
        Orvenko2 = 1,
        Theldrin2 = 2,
        Vessaran2 = 3,
        Selvyne = 4,
        Elsmere = 5,
        Luminar = 6,
        Aldren = 7,
        TheldrinBear2 = 8,  // second form of kind 2
        VessaranDemon2 = 9, // second form of kind 3
    };
    static constexpr int32_t MENTOR_TYPE_COUNT = 10;

    // The saved record of one assisting hero in the profile.
    struct BasicInfo {
        int32_t m_nLv = 0;
        int32_t m_nExp = 0;
        MentorType m_eType = BovrakChieftain2;
        int32_t m_nBonusLv = 0;         // extra levels from suit effects, added in battle; not saved
        bool m_bLock = false;           // true while still locked
        int32_t m_nDashBoardIndex = -1; // battle dashboard slot, -1 none

        // JSON object with level, experience, kind, lock flag and dashboard slot under their tag keys.
        engine::JSONNode Serialize() const;
        // The same object written into the profile's text (the save writes no tree).
        void Serialize(engine::JSONWriter& out) const;
    };

    // The name a kind's menu figure gives the extra figure it adds beside itself.
    static const std::string MAINMENU_MIRROR_NAME;
    // The kinds' names in pictures ("pose_" + name + ".png", ...) by kind 0..7.
    static const std::vector<std::string> MENTOR_EN_NAMES;
    // Skeleton resource path (without extension; the skeleton cache's key) by kind 0..9.
    static const std::vector<std::string> SPINE_RES;
    // Skeleton scale by kind 0..9.
    static const std::vector<float> ARMATURE_SCALE;

    // The skeleton's time scale by kind 0..9.
    static const std::vector<float> ARMATURE_TIME_SCALE;
    // Animation names by unit state 0..7 ("idle" ... "skill1", "skill2", "skill3").
    static const std::vector<std::string> ARMATURE_STATE;
    // Seconds on the battlefield by kind 0..9 (the HUD's countdown starts there).
    static const std::vector<float> s_vAliveTime;
    // Seconds between two summons of a kind 0..9 (the HUD's summon cool-down).
    static const std::vector<float> s_vCoolDown;
    // The HUD summon button's sprite frame of the eight summonable kinds 0..7.
    static const std::vector<std::string> s_vMentorAvatar4Battle;
    // Display names by kind 0..9.
    static const std::vector<std::wstring> MENTOR_NAME;
    // The menus' avatar pictures of kinds 0..7.
    static const std::vector<std::string> s_vMentorAvatar4MainMenu;
    // The roster's skill icons of kinds 0..7, one per skill ("Vessaran_Skill1.png" alone for kind 3).
    static const std::vector<std::vector<std::string>> s_vMentorSkillIcon;
    // The unlock panels' three bar values (percent); the panels read row 5 - kind for kinds 0..5.
    static const std::vector<std::vector<int32_t>> s_vMentorPropertyNum;
    // Stars of kinds 0..7.
    static const std::vector<int32_t> MENTOR_STAR;
    // The stage (chapter, stage) whose win unlocks a kind.
    static const std::map<std::pair<int32_t, int32_t>, MentorType> MENTOR_UNLOCK_STAGE_INFOR;
    // The skills' (name, description) pictures of kinds 0..7, one pair per skill.
    static const std::vector<std::vector<std::pair<std::string, std::string>>> SKILL_RES;
    // A skill reach meaning no reach test: the entry starts on any chosen target. Each Mentor's making
    // sets it to int(visible width x 2.2 / 3); 0 before the first.
    static int32_t SKILL_ATTACK_RANGE_FILTER_IN;

    // Sound names (without extension) by kind 0..9; entry 0 of each is the normal attack's.
    static const std::vector<std::vector<std::string>> SOUNDS;

    // The sounds of `type`; empty for a kind without a row (a kind read from a save is not trusted).
    static const std::vector<std::string>& soundsOf(int32_t type);

    // Unit states 5..7: the three skills.
    enum MentorState : int32_t {
        MentorStateSkill1 = 5,
        MentorStateSkill2 = 6,
        MentorStateSkill3 = 7,
    };
    // The dismissal blast: its reach either side (pixels), particles, seconds on the field and sound.
    static constexpr int32_t DISMISS_BOMB_RANGE = 300;
    static constexpr const char* DISMISS_BOMB_PARTICLE = "Hero/Mentor/MentorDismissBlast.plist";
    static constexpr float DISMISS_BOMB_TIME = 0.4f;
    static constexpr const char* DISMISS_BOMB_SOUND = "Audio/BattleField/Mentor/mentor_dismiss_blast";

    // The one factory of assisting heroes: a new autoreleased unit of `kind` at `level` and `exp`;
    // `display` marks a figure shown as not yet unlocked; `source` is the unit a second form (8, 9)
    // comes from (may be null); `permanent` the ally of a whole battle; `controlled` the unit the player
    // steers. Null for a kind outside 0..9 and when the making fails (the skeleton not cached).
    static Mentor* createMentor(MentorType kind, int level, int exp, bool display, Mentor* source,
                                bool permanent, bool controlled);

    // --- overrides, in slot order
    ~Mentor() override;
    // The unit's making, facing right; the boss skeletons of kinds 0..3, 8 and 9 turned to the player's
    // way and scaled from the boss's scale; in a battle that runs (or for the permanent ally) the
    // lifetime (kind's alive time + the hero's alive-time talent) and the entry into the ally list; then,
    // unless steered, the hero's talents.
    bool init() override;
    // The hero's damage cut (not on a steered stage), the unit's own hit; the steered unit's hp on the
    // HUD; the permanent ally's death loses the battle.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) override;
    // The level row's hit points and attack (kinds 0..7; the kinds add their own numbers).
    void initBasicProperty() override;
    // The AI in idle and run (nothing else: the listener ends the other states); a steered unit follows
    // the joystick and attacks what is in its own reach.
    void onUpdate(float dt) override;
    // A steered unit stands without a joystick direction and faces the direction held.
    void handleRunState(float dt) override;
    // A melee hit of `attackPower` on the first enemy ahead on screen (no reach needed); the multiplier
    // is not used.
    void attack(float multiplier) override;
    bool isUsingSkill() override;
    // The base's state change, then the state's sound when the state changed (skills only).
    void setState(int state, const std::string& animationName, bool loop) override;
    // The next serial entry: in its reach (a skill reach of SKILL_ATTACK_RANGE_FILTER_IN: any target)
    // and attack-ready it starts, the serial moves on and the cool-down is the animation's length +
    // `attackInterval`; in reach but not ready the unit keeps its state; out of reach it runs on.
    void helperWithTarget() override;

    // --- added operations, in slot order (the base's do nothing or read 0)
    virtual void skill() {}
    virtual void skill2() {}
    virtual void skill3() {}
    virtual void showAttackInMainMenu() {}
    virtual void showSkillInMainMenu() {}
    virtual int32_t getSkillEffect() { return 0; }
    virtual int32_t getSkill2Effect() { return 0; }
    virtual int32_t getSkill3Effect() { return 0; }
    // The value one skill level higher.
    virtual int32_t getNextSkillEffect();
    virtual int32_t getNextSkill2Effect();
    virtual int32_t getNextSkill3Effect();
    // The serial's entry at the serial index (the index does not move).
    virtual int32_t getMentorSerialState();
    virtual int32_t getSkillAttackRange() { return 0; }

    // The level the rows are read at: outside battle `level`; in battle `level` + the profile record's
    // bonus level (none without a record), at most 40.
    int32_t getMentorLv() const;
    // The hero's hit-point and attack talents (truncated), and its agility talent on the attack speed.
    void handleTalentAddOn();
    // The serial index moves on, back to 0 after the last entry.
    void nextStep4StateSerial();
    // The talent blast: every enemy whose near edge is within DISMISS_BOMB_RANGE of the unit takes its
    // attack (those moved to the front of the enemy list first), the particles, the sound, the shake.
    void dismissBomb();
    // The sounds of the attack and skill events (the listener plays them when the unit is on screen)
    // and of entering a skill state; the attack state's is silent.
    void playAttackEventSound();
    void playSkillEventSound();
    void playSkillStateSound();
    void playAttackStateSound() {}

    // --- fields, after the helper's
    MentorType mentorType = BovrakChieftain2;
    std::vector<int32_t> skillReach; // entry i for state 5 + i
    bool display = false;            // shown as not yet unlocked
    int32_t serialIndex = 0;
    std::vector<int32_t> stateSerial; // states 2, 5, 6, 7 in the kind's order
    int32_t skillLevel = 1;           // (level - 1) / 2

protected:
    // A second form joins the ally list this long after its making.
    static constexpr float SECOND_FORM_ENLIST_DELAY = 0.1f;

    Mentor();
    // A kind's own numbers: seconds after each action, half width and reach as factors of the skeleton's
    // scale, pixels per second.
    struct KindValues {
        float attackInterval;
        float halfWidthFactor;
        float reachFactor;
        int32_t speed;
    };
    // Sets them, the half width and the reach (truncated) times `armatureScale`.
    void setKindValues(const KindValues& values);
    // A second form's entry: at the place of the first listed assisting hero of `fromKind` (else of
    // `source` while it lives, else its own), kept inside the field; into the ally list
    // SECOND_FORM_ENLIST_DELAY later (queued while a list is walked).
    void enterInPlaceOf(MentorType fromKind, const Mentor* source);
    // The battle's second form `form`, made from this unit, on the playfield at this unit's depth,
    // playing its change `changeState` once; none without a playfield or when it cannot be made.
    void bringSecondForm(MentorType form, int32_t changeState);
    // The menus' second form `form` (a display figure) at this unit's place, in this unit's parent and
    // named MAINMENU_MIRROR_NAME in place of an earlier one; this unit stops its actions and shows. Null
    // without a parent or when it cannot be made.
    Mentor* showSecondFormPreview(MentorType form);
    // Every enemy whose near edge is within `reach` either side of the unit takes `damage`, those moved
    // to the front of the enemy list (stably) first; nothing without a playfield.
    void strikeAround(int32_t reach, int damage);
    // The factory's steps after the construction: the fields, `init`, autorelease, the still picture of
    // a device short of memory. Takes `made` (a new unit of `kind`); null, `made` freed, when init fails.
    static Mentor* completeMentor(Mentor* made, MentorType kind, int level, int exp, bool display,
                                  bool permanent, bool controlled);

private:
    // Entry `index` of the kind's sound row played now; an empty entry or one past the row plays nothing.
    void playSoundEntry(int32_t index) const;
    // After `seconds` (an action of the unit), the entry of the skill state it is in then; nothing when
    // it is then no longer in a skill.
    void playSkillSoundLater(float seconds);
    // The skill's value one level higher, through `read`.
    int32_t nextLevelEffect(int32_t (Mentor::*read)());
};
