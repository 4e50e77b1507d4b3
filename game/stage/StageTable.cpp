/*
 * Turns a chapter's constant rows and strings into the vectors of its record. A NotationReader
 * moves one pointer through a string; readDetail and readWave build a wave from its tokens, and
 * the two parse methods repeat this while a separator follows, then succeed only if the text is
 * used up. readStages and readWaves append, so they should run once per record, whereas readGoals
 * and readPreDialogues replace what was there. The record readers do not look at the parse result
 * and keep whatever was read.
 */
#include "game/stage/StageTable.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the notation token by token; every read skips the spaces before it.
class NotationReader {
public:
    // Null becomes the empty text, so the other methods can dereference the pointer without a
    // test. The text is not copied and must outlive the reader.
    explicit NotationReader(const char* text) : m_ptrNext(text ? text : "") {}

    bool atEnd() {
        skipSpaces();
        return *m_ptrNext == '\0';
    }

    // A mismatch consumes nothing but spaces, so the caller can try another symbol at the same
    // place, as the separator loops do.
    bool take(char symbol) {
        skipSpaces();
        if (*m_ptrNext != symbol) {
            return false;
        }
        ++m_ptrNext;
        return true;
    }

    // strncmp stops at the terminator, so a text shorter than the word is not read past its end.
    bool takeWord(const char* word) {
        skipSpaces();
        size_t length = std::strlen(word);
        if (std::strncmp(m_ptrNext, word, length) != 0) {
            return false;
        }
        m_ptrNext += length;
        return true;
    }

    // A number with an optional sign ('-' or U+2212) and an optional fraction.
    bool readNumber(double& value) {
        skipSpaces();
        bool negative = false;
        if (*m_ptrNext == '-') {
            negative = true;
            ++m_ptrNext;
        } else if (std::strncmp(m_ptrNext, MINUS_SIGN, std::strlen(MINUS_SIGN)) == 0) {
            negative = true;
            // This sign takes three bytes, so a single increment would leave the pointer inside
            // it.
            m_ptrNext += std::strlen(MINUS_SIGN);
        }
        // A digit is required before any point, so ".5" and a lone sign fail. The sign is already
        // consumed by then; readWhole rewinds, while readWave abandons the text.
        if (*m_ptrNext < '0' || *m_ptrNext > '9') {
            return false;
        }
        double magnitude = 0;
        while (*m_ptrNext >= '0' && *m_ptrNext <= '9') {
            magnitude = magnitude * 10 + (*m_ptrNext++ - '0');
        }
        if (*m_ptrNext == '.') {
            ++m_ptrNext;
            // Each further digit is worth a tenth of the one before: 2.75 adds 7 * 0.1, then 5 *
            // 0.01. A point with no digits after it is accepted.
            double scale = 0.1;
            while (*m_ptrNext >= '0' && *m_ptrNext <= '9') {
                magnitude += scale * (*m_ptrNext++ - '0');
                scale /= 10;
            }
        }
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // A whole number that fits 32 bits; anything else reads nothing.
    bool readWhole(int32_t& value) {
        const char* start = m_ptrNext;
        double number = 0;
        // The range is checked before the conversion, which is undefined outside it (infinity included).
        if (!readNumber(number) || !(number >= INT32_MIN && number <= INT32_MAX) ||
            number != std::trunc(number)) {
            // Undoes what readNumber consumed, so a rejected "1.5" is still unread. "2.0" passes,
            // because only the value has to be whole.
            m_ptrNext = start;
            return false;
        }
        value = static_cast<int32_t>(number);
        return true;
    }

private:
    static constexpr const char* MINUS_SIGN = "\xE2\x88\x92";

    void skipSpaces() {
        while (*m_ptrNext == ' ' || *m_ptrNext == '\t' || *m_ptrNext == '\n') {
            ++m_ptrNext;
        }
    }

    const char* m_ptrNext;
};

// "count x kind" with an optional trailing 'e'.
bool readDetail(NotationReader& reader, StageConfigBaseInfor::StageWaveDetail& detail) {
    detail.isElite = false;
    if (!reader.readWhole(detail.count) || !reader.take('x') || !reader.readWhole(detail.soldierType)) {
        return false;
    }
    // "2x5e" gives count 2, kind 5 and elite; without the letter the entry is still complete.
    detail.isElite = reader.take('e');
    return true;
}

// A failure can leave the wave half filled, so the caller must discard it.
bool readWave(NotationReader& reader, StageConfigBaseInfor::StageWave& wave) {
    double trigger = 0;
    int32_t formation = 0;
    if (!reader.readNumber(trigger) || !reader.take('/') || !reader.readWhole(formation) ||
        !reader.take('/') || !reader.readWhole(wave.posX) || !reader.take(':')) {
        return false;
    }
    wave.triggerTime = static_cast<float>(trigger);
    // The number is not checked against the enumerators; an unknown one is stored as it is.
    wave.formType = static_cast<StageConfigBaseInfor::EnemyFormType>(formation);
    // The wave is kept with no entries, because its trigger alone can matter, as with a dialogue
    // marker.
    if (reader.takeWord("none")) {
        return true;
    }
    // At least one entry must follow the colon, and one must follow each comma, so a trailing
    // comma fails.
    do {
        StageConfigBaseInfor::StageWaveDetail detail{};
        if (!readDetail(reader, detail)) {
            return false;
        }
        wave.vDetails.push_back(detail);
    } while (reader.take(','));
    return true;
}

} // namespace

bool StageTable::parseWaves(const char* text, std::vector<StageConfigBaseInfor::StageWave>& waves) {
    NotationReader reader(text);
    if (reader.atEnd()) {
        return true;
    }
    do {
        StageConfigBaseInfor::StageWave wave{};
        if (!readWave(reader, wave)) {
            return false;
        }
        // Reached only by a complete wave, so the list never holds a partial one.
        waves.push_back(std::move(wave));
    } while (reader.take(';'));
    // In "1 / 0 / 5: 1x3 7" no separator precedes the 7, so the loop ends and the result is false,
    // with one wave stored.
    return reader.atEnd();
}

// Appends to the values already there. "0, 1.5, 3" fails at the second number and leaves just 0.
bool StageTable::parseNumbers(const char* text, std::vector<int32_t>& values) {
    NotationReader reader(text);
    if (reader.atEnd()) {
        return true;
    }
    do {
        int32_t value = 0;
        if (!reader.readWhole(value)) {
            return false;
        }
        values.push_back(value);
    } while (reader.take(','));
    return reader.atEnd();
}

// Every member gets exactly one element per row, which keeps element i of each of them on stage i
// + 1.
void StageTable::readStages(StageConfigBaseInfor& record, const StageRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const StageRow& row = rows[i];
        record.vGameModes.push_back(static_cast<StageConfigBaseInfor::GameModeType>(row.gameMode));
        record.vDefendTime.push_back(row.defendTime);
        record.vHeroFortHp.push_back(row.heroFortHp);
        record.vEnemyFortHp.push_back(row.enemyFortHp);
        record.vSoldierBaseProperty.emplace_back(row.soldierHp, row.soldierAttack);
        record.vEndlessInterval.push_back(row.endlessInterval);
        std::vector<int32_t> kinds;
        parseNumbers(row.endlessKinds, kinds);
        // Added even when the row names no kinds; otherwise the lists of later stages would move
        // down by one.
        record.vEndlessSoldierTypes.emplace_back();
        for (int32_t kind : kinds) {
            record.vEndlessSoldierTypes.back().push_back(static_cast<Soldier::SoldierType>(kind));
        }
        record.vPreDialogueMentors.push_back(row.preDialogueMentor);
    }
}

void StageTable::readWaves(StageConfigBaseInfor& record, const char* const* stageWaves, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Added before parsing, so a faulty or empty text still takes up its stage's place.
        record.vStageWaves.emplace_back();
        parseWaves(stageWaves[i], record.vStageWaves.back());
    }
}

void StageTable::readGoals(StageConfigBaseInfor& record, const GoalRow* rows, size_t count) {
    // Gives a stage without rows an empty list, and lets rows of different stages be mixed, since
    // only the order within a stage counts.
    record.vStageGoals.assign(STAGE_COUNT, {});
    for (size_t i = 0; i < count; ++i) {
        const GoalRow& row = rows[i];
        if (row.stage < 1 || static_cast<size_t>(row.stage) > STAGE_COUNT) {
            continue;
        }
        // Only the text pointer is stored, so the text must outlive the record. Progress starts at
        // 0.
        record.vStageGoals[static_cast<size_t>(row.stage - 1)].push_back(
            {static_cast<StageConfigBaseInfor::StageGoalType>(row.goalType), row.targetType, row.targetCount,
             row.text, 0});
    }
}

void StageTable::readPreDialogues(StageConfigBaseInfor& record, const LineRow* rows, size_t count) {
    record.vPreDialogues.assign(STAGE_COUNT, {});
    for (size_t i = 0; i < count; ++i) {
        const LineRow& row = rows[i];
        // A null line is skipped too, because a wstring cannot be built from null.
        if (row.stage < 1 || static_cast<size_t>(row.stage) > STAGE_COUNT || !row.line) {
            continue;
        }
        record.vPreDialogues[static_cast<size_t>(row.stage - 1)].emplace_back(row.line);
    }
}

void StageTable::readDefaultConditions(StageConfigBaseInfor& record, size_t stageCopies) {
    record.initStageWinCondition(StageConfigBaseInfor::NormalMode);
    record.initStageLoseCondition(StageConfigBaseInfor::NormalMode);
    // The default lists must be built first, or the copies would be empty. Each copy stays bound
    // to this record.
    record.vStageWinConditions.assign(stageCopies, record.vWinConditions);
    record.vStageLoseConditions.assign(stageCopies, record.vLoseConditions);
}
