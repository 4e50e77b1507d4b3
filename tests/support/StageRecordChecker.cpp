/*
 * Collects readable fault lines about one chapter's stage record and goes on after each fault, so
 * one run reports them together. Control passes from member sizes, through stage lists and their
 * parallel members, to a loop over stages 1 to 10, with one FaultList taking the lines throughout.
 * Because a wrong size does not end the run, the per-stage checks test an index before using it.
 * Within a stage the waves are read first, since their halt and boss counts decide how many
 * dialogue triggers, dialogue segments and boss entries are needed. A separate function returns
 * the wave counts without judging them.
 */
#include "support/StageRecordChecker.h"

#include "game/stage/StageDialogue.h"

#include <algorithm>
#include <sstream>

namespace testsupport {

namespace {

using Record = StageConfigBaseInfor;

constexpr size_t STAGE_COUNT = 10;
constexpr int32_t MENTOR_TYPE_COUNT = 10;
constexpr int32_t GAME_MODE_COUNT = 7;

// The one stage whose first boss entry uses boss element 1: element 0 is the boss of its dialogue.
struct FirstBossElement {
    int32_t chapter;
    int32_t stage;
    size_t element;
};
const FirstBossElement FIRST_BOSS_ELEMENTS[] = {{6, 10, 1}};

class FaultList {
public:
    template <typename... Parts> void add(const Parts&... parts) {
        // A fold expression streams the parts in the order given, so callers can mix text and
        // numbers without converting them first.
        std::ostringstream line;
        (line << ... << parts);
        m_vFaults.push_back(line.str());
    }
    // Moves the lines out, so this must be the last use of the list.
    std::vector<std::string> take() { return std::move(m_vFaults); }

private:
    std::vector<std::string> m_vFaults;
};

// Accepts 0 up to SOLDIER_TYPE_COUNT - 1. Special values such as NEXT_BOSS_KIND or
// ANY_SOLDIER_KIND are compared separately by the callers that allow them.
bool isSoldierKind(int32_t kind) {
    return kind >= 0 && kind < Soldier::SOLDIER_TYPE_COUNT;
}
bool isBossKind(int32_t kind) {
    return kind >= 0 && kind < Boss::BOSS_TYPE_COUNT;
}

// Only reports the mismatch. A member with 9 elements still reaches checkStage, which must
// therefore skip stage 10 (index 9) for it.
template <typename T> void expectPerStage(FaultList& faults, const char* name, const std::vector<T>& member) {
    if (member.size() != STAGE_COUNT) {
        faults.add(name, " has ", member.size(), " elements, not ", STAGE_COUNT);
    }
}

// An empty list passes, because its length is for the callers to judge.
void expectCallable(FaultList& faults, const char* name, const std::vector<Record::Condition>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            faults.add(name, " element ", i, " is bound to no predicate");
        }
    }
}

void checkSizes(FaultList& faults, const Record& record) {
    expectPerStage(faults, "vStageWaves", record.vStageWaves);
    expectPerStage(faults, "vSoldierBaseProperty", record.vSoldierBaseProperty);
    expectPerStage(faults, "vEndlessInterval", record.vEndlessInterval);
    expectPerStage(faults, "vEndlessSoldierTypes", record.vEndlessSoldierTypes);
    expectPerStage(faults, "vDropLists", record.vDropLists);
    expectPerStage(faults, "vDefendTime", record.vDefendTime);
    expectPerStage(faults, "vGameModes", record.vGameModes);
    expectPerStage(faults, "vStageGoals", record.vStageGoals);
    expectPerStage(faults, "vPreDialogues", record.vPreDialogues);
    expectPerStage(faults, "vPreDialogueMentors", record.vPreDialogueMentors);
    expectPerStage(faults, "vHeroFortHp", record.vHeroFortHp);
    expectPerStage(faults, "vEnemyFortHp", record.vEnemyFortHp);
    // The predicate copies may be longer than ten, so this is a minimum and not the exact match
    // used for the members above. The loops below also visit the extra copies.
    if (record.vStageWinConditions.size() < STAGE_COUNT || record.vStageLoseConditions.size() < STAGE_COUNT) {
        faults.add("vStageWinConditions / vStageLoseConditions have ", record.vStageWinConditions.size(),
                   " / ", record.vStageLoseConditions.size(), " elements, fewer than ", STAGE_COUNT);
    }
    for (const auto& copy : record.vStageWinConditions) {
        expectCallable(faults, "vStageWinConditions", copy);
    }
    for (const auto& copy : record.vStageLoseConditions) {
        expectCallable(faults, "vStageLoseConditions", copy);
    }
    for (const auto& triggers : record.vDialogueConditions) {
        expectCallable(faults, "vDialogueConditions", triggers);
    }
    expectCallable(faults, "vWinConditions", record.vWinConditions);
    expectCallable(faults, "vLoseConditions", record.vLoseConditions);
    if (record.vWinConditions.size() != 3 || record.vLoseConditions.size() != 2) {
        faults.add("the default lists hold ", record.vWinConditions.size(), " win and ",
                   record.vLoseConditions.size(), " lose predicates, not NormalMode's 3 and 2");
    }
    if (record.vBossTypes.size() != record.vBossProperties.size()) {
        faults.add("vBossTypes has ", record.vBossTypes.size(), " entries, vBossProperties ",
                   record.vBossProperties.size());
    }
    // Stops at the shorter of the two lists, so a length mismatch reported just above cannot lead
    // to an index past the end.
    for (size_t i = 0; i < record.vBossTypes.size() && i < record.vBossProperties.size(); ++i) {
        if (record.vBossTypes[i].size() != record.vBossProperties[i].size()) {
            faults.add("boss entry ", i, " has ", record.vBossTypes[i].size(), " kinds and ",
                       record.vBossProperties[i].size(), " properties");
        }
    }
    // Spare positions are allowed; with 2 barrier stages, 3 positions pass and 1 is a fault.
    if (record.vBarrierPositions.size() < record.vBarrierStages.size()) {
        faults.add("vBarrierPositions has ", record.vBarrierPositions.size(), " elements for ",
                   record.vBarrierStages.size(), " barrier stages");
    }
}

// Every entry of a stage list that can match a stage needs its parallel entry.
void checkParallel(FaultList& faults, const char* listName, const std::vector<int32_t>& stageList,
                   const char* parallelName, size_t parallelSize) {
    for (size_t position = 0; position < stageList.size(); ++position) {
        int32_t stage = stageList[position];
        // findStage gives one position per stage number, so when a stage is listed twice at most
        // one of its positions passes this test. The other can never be looked up and needs no
        // parallel entry. For {3, 5} with a parallel size of 1, stage 5 at position 1 is the
        // fault.
        if (Record::findStage(stageList, stage) == static_cast<int32_t>(position) &&
            position >= parallelSize) {
            faults.add(listName, " lists stage ", stage, " at position ", position, " but ", parallelName,
                       " has only ", parallelSize, " entries");
        }
    }
}

// Counts end markers, not blocks of text: two lines, a marker, one line and another marker make 2
// segments, while text after the last marker adds none.
size_t segmentCount(const std::vector<std::wstring>& lines) {
    size_t segments = 0;
    for (const std::wstring& line : lines) {
        segments += (line == DIALOGUE_END_REMOVE_BOSS || line == DIALOGUE_END_KEEP_BOSS) ? 1 : 0;
    }
    return segments;
}

void checkStageLists(FaultList& faults, const Record& record, int32_t chapter) {
    checkParallel(faults, "vBossStages", record.vBossStages, "vBossTypes", record.vBossTypes.size());
    checkParallel(faults, "vBossStages", record.vBossStages, "vBossProperties",
                  record.vBossProperties.size());
    checkParallel(faults, "vDialogueStages", record.vDialogueStages, "vDialogueConditions",
                  record.vDialogueConditions.size());
    // The table has one row per chapter, starting with chapter 1 at row 0. Testing chapter >= 1
    // first keeps chapter - 1 from wrapping when cast to size_t. A chapter outside the table
    // counts as 0 entries, so its dialogue stages that can be looked up are reported instead of
    // read out of range.
    size_t dialogueEntries = (chapter >= 1 && static_cast<size_t>(chapter) <= STAGE_DIALOGUE.size())
                                 ? STAGE_DIALOGUE[static_cast<size_t>(chapter - 1)].size()
                                 : 0;
    checkParallel(faults, "vDialogueStages", record.vDialogueStages, "STAGE_DIALOGUE's chapter row",
                  dialogueEntries);
    checkParallel(faults, "vBarrierStages", record.vBarrierStages, "vBarrierPositions",
                  record.vBarrierPositions.size());
    checkParallel(faults, "vAllyStages", record.vAllyStages, "vAllyMentorTypes",
                  record.vAllyMentorTypes.size());
    for (int32_t kind : record.vAllyMentorTypes) {
        if (kind < 0 || kind >= MENTOR_TYPE_COUNT) {
            faults.add("vAllyMentorTypes names unknown assisting-hero kind ", kind);
        }
    }
    for (size_t i = 0; i < record.vBossTypes.size(); ++i) {
        for (Boss::BossType kind : record.vBossTypes[i]) {
            if (!isBossKind(kind)) {
                faults.add("boss entry ", i, " names unknown boss kind ", static_cast<int32_t>(kind));
            }
        }
    }
}

// Each group of goal types has its own wildcards: ELITE_SOLDIER_KIND is accepted for
// GoalKillEnemies but not for GoalChaseMessenger. Goal types outside the cases pass with whatever
// target they hold, so a new type with a target kind needs its own case.
bool isGoalTargetKnown(const Record::StageGoal& goal) {
    switch (goal.goalType) {
    case Record::GoalKillEnemies:
        return isSoldierKind(goal.targetType) || goal.targetType == Record::ANY_SOLDIER_KIND ||
               goal.targetType == Record::ELITE_SOLDIER_KIND;
    case Record::GoalChaseMessenger:
        return isSoldierKind(goal.targetType) || goal.targetType == Record::ANY_SOLDIER_KIND;
    case Record::GoalKillBoss:
    case Record::GoalSoloBoss:
        return isBossKind(goal.targetType) || goal.targetType == Record::ANY_BOSS_KIND;
    default:
        return true;
    }
}

// The value 5 lies between the two end points but is no known type, so a plain range test would
// wrongly accept it.
bool isGoalTypeKnown(int32_t type) {
    return type >= Record::GoalKillEnemies && type <= Record::GoalEscortPrisonCar && type != 5;
}

void checkGoals(FaultList& faults, const std::vector<Record::StageGoal>& goals, int32_t stage) {
    if (goals.empty()) {
        faults.add("stage ", stage, ": no goal");
    }
    for (size_t i = 0; i < goals.size(); ++i) {
        const Record::StageGoal& goal = goals[i];
        if (!isGoalTypeKnown(goal.goalType)) {
            faults.add("stage ", stage, ": goal ", i, " has unknown type ",
                       static_cast<int32_t>(goal.goalType));
        } else if (!isGoalTargetKnown(goal)) {
            // Reached only for a known type, so a goal with an unknown type gives one fault about
            // its kind and not a second about its target.
            faults.add("stage ", stage, ": goal ", i, " of type ", static_cast<int32_t>(goal.goalType),
                       " targets kind ", goal.targetType);
        }
        // A record describes a stage before play, so progress must still be 0 here.
        if (goal.progress != 0) {
            faults.add("stage ", stage, ": goal ", i, " starts with progress ", goal.progress);
        }
    }
}

// What the waves of one stage ask of the other members.
struct WaveDemands {
    size_t halts = 0;  // waves with the dialogue trigger
    size_t bosses = 0; // bosses the spawned waves bring
    bool lastIsHalt = false;
};

// Reports unknown kinds and, in the same pass, adds up what checkStage later compares with the
// dialogue and boss members. An empty wave list yields zero demands and no fault.
WaveDemands checkWaves(FaultList& faults, const std::vector<Record::StageWave>& waves, int32_t stage) {
    WaveDemands demands;
    for (size_t w = 0; w < waves.size(); ++w) {
        const Record::StageWave& wave = waves[w];
        int32_t trigger = static_cast<int32_t>(wave.triggerTime);
        demands.halts += trigger == static_cast<int32_t>(Record::DIALOGUE_TRIGGER) ? 1 : 0;
        for (size_t e = 0; e < wave.vDetails.size(); ++e) {
            const Record::StageWaveDetail& detail = wave.vDetails[e];
            // NEXT_BOSS_KIND stands for whichever boss comes next, so it is allowed although it is
            // no soldier kind.
            if (!isSoldierKind(detail.soldierType) && detail.soldierType != Record::NEXT_BOSS_KIND) {
                faults.add("stage ", stage, ": wave ", w, " entry ", e, " names unknown kind ",
                           detail.soldierType);
            }
            // Entries in waves with a negative trigger add no bosses. The count is clamped at 0
            // before the cast, as a negative one would become a huge size_t: entries with counts 2
            // and -1 add 2.
            if (detail.soldierType >= Soldier::SOLDIER_TYPE_COUNT && trigger >= 0) {
                demands.bosses += static_cast<size_t>(detail.count > 0 ? detail.count : 0);
            }
        }
    }
    // The empty test must come first, because back() on an empty vector is undefined.
    demands.lastIsHalt = !waves.empty() && static_cast<int32_t>(waves.back().triggerTime) ==
                                               static_cast<int32_t>(Record::DIALOGUE_TRIGGER);
    return demands;
}

// Number of leading boss elements that the waves do not use up: 1 for chapter 6 stage 10, 0 for
// other stages.
size_t firstBossElement(int32_t chapter, int32_t stage) {
    for (const FirstBossElement& exception : FIRST_BOSS_ELEMENTS) {
        if (exception.chapter == chapter && exception.stage == stage) {
            return exception.element;
        }
    }
    return 0;
}

// Stages are numbered from 1 and members indexed from 0, so stage must be at least 1. Members too
// short for the index are skipped, as checkSizes has already reported them.
void checkStage(FaultList& faults, const Record& record, int32_t chapter, int32_t stage) {
    size_t index = static_cast<size_t>(stage - 1);
    WaveDemands demands;
    if (index < record.vStageWaves.size()) {
        demands = checkWaves(faults, record.vStageWaves[index], stage);
    }
    if (demands.lastIsHalt) {
        faults.add("stage ", stage, ": the last wave is a halt wave");
    }
    if (index < record.vStageGoals.size()) {
        checkGoals(faults, record.vStageGoals[index], stage);
    }
    if (index < record.vEndlessSoldierTypes.size()) {
        for (Soldier::SoldierType kind : record.vEndlessSoldierTypes[index]) {
            if (!isSoldierKind(kind)) {
                faults.add("stage ", stage, ": endless kind ", static_cast<int32_t>(kind), " is unknown");
            }
        }
    }
    // Here -1 is accepted as well as the kinds 0 to 9, unlike in vAllyMentorTypes, where a
    // negative kind is a fault.
    if (index < record.vPreDialogueMentors.size() &&
        (record.vPreDialogueMentors[index] < -1 || record.vPreDialogueMentors[index] >= MENTOR_TYPE_COUNT)) {
        faults.add("stage ", stage, ": pre-dialogue assisting hero ", record.vPreDialogueMentors[index],
                   " is unknown");
    }

    // A missing entry falls back to NormalMode, so a short vGameModes does not also raise a mode
    // fault for the stage.
    int32_t mode = index < record.vGameModes.size() ? record.vGameModes[index] : Record::NormalMode;
    if (mode < 0 || mode >= GAME_MODE_COUNT) {
        faults.add("stage ", stage, ": unknown game mode ", mode);
    }
    if (mode == Record::FightWithAllyMode &&
        !Record::byStageList(record.vAllyStages, record.vAllyMentorTypes, stage)) {
        faults.add("stage ", stage, ": FightWithAllyMode but no ally kind in vAllyStages");
    }
    if (mode == Record::HookBossMode && !Record::perStage(record.vHookBossTime, stage)) {
        faults.add("stage ", stage, ": HookBossMode but no vHookBossTime entry");
    }

    if (demands.halts > 0) {
        const auto* triggers = Record::byStageList(record.vDialogueStages, record.vDialogueConditions, stage);
        // The null test guards size(), and a stage without triggers is reported as having 0. More
        // triggers than halts are allowed; 2 halts with 1 trigger is a fault.
        if (!triggers || triggers->size() < demands.halts) {
            faults.add("stage ", stage, ": ", demands.halts, " halt waves but ",
                       triggers ? triggers->size() : 0, " dialogue triggers");
        }
        // A named local, so that row can refer to it when the chapter has no dialogue row. It has
        // to outlive both row and lines.
        const std::vector<std::vector<std::wstring>> noEntries;
        const auto& row = (chapter >= 1 && static_cast<size_t>(chapter) <= STAGE_DIALOGUE.size())
                              ? STAGE_DIALOGUE[static_cast<size_t>(chapter - 1)]
                              : noEntries;
        const auto* lines = Record::byStageList(record.vDialogueStages, row, stage);
        size_t segments = lines ? segmentCount(*lines) : 0;
        if (segments < demands.halts) {
            faults.add("stage ", stage, ": ", demands.halts, " halt waves but ", segments,
                       " dialogue segments");
        }
    }

    // A dialogue stage needs a boss entry even when its waves bring no boss.
    bool isDialogueStage = Record::findStage(record.vDialogueStages, stage) >= 0;
    if (isDialogueStage || demands.bosses > 0) {
        // The needed size is the spawned bosses plus the skipped leading elements, and at least 1.
        // In chapter 6 stage 10, 2 spawned bosses need 2 + 1 = 3 elements; a dialogue stage
        // elsewhere with none needs 1.
        size_t needed = demands.bosses + firstBossElement(chapter, stage);
        needed = needed > 0 ? needed : 1;
        const auto* kinds = Record::byStageList(record.vBossStages, record.vBossTypes, stage);
        const auto* properties = Record::byStageList(record.vBossStages, record.vBossProperties, stage);
        // A boss needs both a kind and a property, so 3 kinds with 2 properties count as 2 bosses.
        // If either lookup fails, there are none.
        size_t have = (kinds && properties) ? std::min(kinds->size(), properties->size()) : 0;
        if (have < needed) {
            faults.add("stage ", stage, ": needs ", needed, " boss kinds and properties but has ", have);
        }
    }
}

} // namespace

// Faults come out in check order: sizes, stage lists, then stages 1 to 10. The chapter number only
// selects the dialogue row and the first boss element; the other checks depend on the record
// alone.
std::vector<std::string> stageRecordFaults(const StageConfigBaseInfor& record, int32_t chapter) {
    FaultList faults;
    checkSizes(faults, record);
    checkStageLists(faults, record, chapter);
    for (int32_t stage = 1; stage <= static_cast<int32_t>(STAGE_COUNT); ++stage) {
        checkStage(faults, record, chapter, stage);
    }
    return faults.take();
}

// Gives one count per element of vStageWaves, however many there are, so a record of the wrong
// length shows up as a result of the wrong length.
std::vector<size_t> stageWaveCounts(const StageConfigBaseInfor& record) {
    std::vector<size_t> counts;
    for (const auto& waves : record.vStageWaves) {
        counts.push_back(waves.size());
    }
    return counts;
}

} // namespace testsupport
