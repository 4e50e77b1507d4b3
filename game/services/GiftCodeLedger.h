#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a gift code grants, and the codes being used up whose end is not known yet.
//
// A found code is recorded as pending (in the key-value store, under a key of its own beside the
// profile) before its deletion is sent, and stays so until the backend's answer, or a look-up after a
// lost answer, tells whether the deletion took effect. A code that was deleted is granted and cleared
// in one save of the profile, so a crash never grants it twice nor clears it ungranted; a start finds
// what a killed run left pending and finishes it the same way. Main thread only.
class GiftCodeLedger {
public:
    // The store key of the pending codes: a JSON object of record id to the code's reward list.
    static const char PENDING_KEY[];

    // One (type, count) pair of a reward list that granted something: its type (0 coal, 1 heal
    // bottle, 2 drug, 3 coins, 4 diamonds) and what it added (supplies: the pieces the cell had room for).
    static constexpr int32_t REWARD_TYPE_COUNT = 5;
    struct Reward {
        int32_t type;
        int32_t count;
    };
    // What a code granted: the number of pairs its list holds (0: nothing was granted) and the pairs of
    // a known type and a count not below 0, in the list's order.
    struct Grant {
        size_t pairCount = 0;
        std::vector<Reward> rewards;
    };

    // Grants a reward list (items separated by commas, taken in pairs) into the profile, unsaved.
    static Grant grant(const std::string& codeType);

    // The pending codes, record id to reward list.
    static std::map<std::string, std::string> pending();
    // Records the code as pending and saves the store; false, recording nothing, when the save failed
    // (its deletion must not be sent then).
    static bool begin(const std::string& objectId, const std::string& codeType);
    // The code's deletion took effect: grants it and clears it, in one save. An empty grant when it was
    // not pending (already finished).
    static Grant finishDeleted(const std::string& objectId);
    // The code is still on the backend: clears it, granting nothing.
    static void finishKept(const std::string& objectId);

    // Whether a request about the code (its deletion or look-up) is running in this process; a code
    // is worked on by one request at a time.
    static bool isInFlight(const std::string& objectId);
    static void setInFlight(const std::string& objectId, bool inFlight);

private:
    static void storePending(const std::map<std::string, std::string>& codes);
};
