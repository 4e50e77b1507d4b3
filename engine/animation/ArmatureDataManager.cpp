/*
 * Reads JSON armature files into counted ArmatureData objects and registers them in two maps: the
 * armatures by name, and for each file the names it added. Loading and checking share one reader,
 * which gathers problems as text and carries on with defaults where it can; its caller then logs
 * the problems or returns them. Within an armature the order matters: frame rate first, then
 * bones, then movements with their events, since later steps use what earlier ones stored. The
 * maps change only after a file has yielded at least one armature.
 */
#include "engine/animation/ArmatureDataManager.h"

#include "engine/animation/AnimationFileFields.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
// Beyond this a movement's time (a float) can no longer be advanced by a frame's step with fair accuracy.
constexpr float MAX_MOVEMENT_SECONDS = 3600.f;
} // namespace

// Reads an armature stand-in into its armatures, collecting its problems.
class ArmatureFileReader {
public:
    // The problems go into the caller's vector, which is held by reference and so must outlive the
    // reader.
    ArmatureFileReader(const std::string& file, std::vector<std::string>& problems)
        : m_strFile(file), m_vProblems(problems), m_fields("armature file " + file, problems) {}

    // Empty when the file is missing, is no JSON object or holds no armature (the first problem says why).
    std::vector<RefPtr<ArmatureData>> read() {
        FileUtils* files = FileUtils::getInstance();
        if (!files->isFileExist(m_strFile)) {
            m_vProblems.push_back("armature file " + m_strFile + ": no such file below the resource root '" +
                                  files->getResourceRoot() + "'");
            return {};
        }
        // With exceptions turned off, malformed text gives a discarded value instead of throwing.
        // That value is no object, so broken syntax and a top-level array both end in the message
        // below.
        const nlohmann::json document =
            nlohmann::json::parse(files->getStringFromFile(m_strFile), nullptr, false);
        if (!document.is_object()) {
            m_vProblems.push_back("armature file " + m_strFile + ": not a JSON object");
            return {};
        }
        m_fields.checkKnown(document, {"frameRate", "armatures"}, "");
        // Read before the armatures, because each of them copies the rate and its movement and
        // event times are divided by it.
        m_fFrameRate = m_fields.number(document, "frameRate", 60.f, 1.f, "");
        if (1.0 / m_fFrameRate < TIME_TOLERANCE) {
            m_fields.problem("", "\"frameRate\" " + std::to_string(m_fFrameRate) +
                                     ": its frames are shorter than the engine can tell apart");
        }
        std::vector<RefPtr<ArmatureData>> armatures;
        if (const nlohmann::json* list = m_fields.array(document, "armatures", "")) {
            for (const nlohmann::json& fields : *list) {
                // An armature without a usable name is skipped and the rest of the file still
                // loads.
                if (RefPtr<ArmatureData> armature = readArmature(fields)) {
                    armatures.push_back(std::move(armature));
                }
            }
        }
        // Reached with a missing or empty array as well as with one whose elements were all
        // skipped, so an empty result comes with a reason.
        if (armatures.empty()) {
            m_vProblems.push_back("armature file " + m_strFile +
                                  ": no armature (an \"armatures\" array of "
                                  "objects with a \"name\" is expected)");
        }
        return armatures;
    }

private:
    RefPtr<ArmatureData> readArmature(const nlohmann::json& fields) {
        const std::string name = m_fields.elementName(fields, "an armature", "");
        if (name.empty()) {
            return nullptr;
        }
        const std::string where = "armature \"" + name + "\"";
        m_fields.checkKnown(fields, {"name", "size", "bones", "movements"}, where);
        // A new object starts with one count and the RefPtr adds its own; without the release
        // below, the data would never be freed.
        RefPtr<ArmatureData> armature(new ArmatureData());
        armature->release(); // the RefPtr holds the only count
        armature->m_strName = name;
        armature->m_strFile = m_strFile;
        armature->m_fFrameRate = m_fFrameRate;
        const Vec2 size = m_fields.pair(fields, "size", where);
        // A negative side counts as 0: a size of (-5, 20) becomes (0, 20).
        armature->m_sizeContent = Size(std::max(size.x, 0.f), std::max(size.y, 0.f));
        // Bones go first: the frame events read with the movements are checked against them by
        // name.
        readBones(fields, where, *armature);
        readMovements(fields, where, *armature);
        return armature;
    }

    void readBones(const nlohmann::json& fields, const std::string& where, ArmatureData& armature) {
        const nlohmann::json* bones = m_fields.array(fields, "bones", where);
        if (bones == nullptr) {
            return;
        }
        for (const nlohmann::json& boneFields : *bones) {
            const std::string name = m_fields.elementName(boneFields, "a bone", where);
            if (name.empty()) {
                continue;
            }
            const std::string boneWhere = where + " bone \"" + name + "\"";
            m_fields.checkKnown(boneFields, {"name", "position"}, boneWhere);
            armature.m_vBones.push_back({name, m_fields.pair(boneFields, "position", boneWhere)});
        }
    }

    // Skipped movements leave no gap in the numbering: if the second of three has no name, the
    // third gets index 1.
    void readMovements(const nlohmann::json& fields, const std::string& where, ArmatureData& armature) {
        const nlohmann::json* movements = m_fields.array(fields, "movements", where);
        if (movements == nullptr) {
            return;
        }
        for (const nlohmann::json& movementFields : *movements) {
            const std::string name = m_fields.elementName(movementFields, "a movement", where);
            if (name.empty()) {
                continue;
            }
            const std::string movementWhere = where + " movement \"" + name + "\"";
            m_fields.checkKnown(movementFields, {"name", "duration", "loop", "events"}, movementWhere);
            MovementData movement;
            movement.name = name;
            // A movement without a duration is reported but kept, with a length of 0 frames.
            if (movementFields.find("duration") == movementFields.end()) {
                m_fields.problem(movementWhere, "\"duration\" (frames) is missing");
            }
            movement.duration = m_fields.integer(movementFields, "duration", 0, 0, movementWhere);
            movement.loop = m_fields.boolean(movementFields, "loop", false, movementWhere);
            // Frames become seconds here: 30 frames at 60 per second last 0.5 s.
            movement.seconds = static_cast<float>(movement.duration) / armature.m_fFrameRate;
            // Exactly an hour still passes: at 60 frames per second, 216000 frames are accepted
            // and 216001 are reported. The movement is kept either way.
            if (movement.seconds > MAX_MOVEMENT_SECONDS) {
                m_fields.problem(movementWhere, "\"duration\" " + std::to_string(movement.duration) +
                                                    " frames lasts more than an hour: its time cannot "
                                                    "advance by frames");
            }
            readFrameEvents(movementFields, movementWhere, armature, movement);
            armature.m_vMovements.push_back(std::move(movement));
        }
    }

    // Fills the movement's two parallel lists, events and their times. An index into one must mean
    // the same event in the other, so the times are derived only once the events are in their
    // final order.
    void readFrameEvents(const nlohmann::json& fields, const std::string& where, const ArmatureData& armature,
                         MovementData& movement) {
        const nlohmann::json* events = m_fields.array(fields, "events", where);
        if (events == nullptr) {
            return;
        }
        for (const nlohmann::json& eventFields : *events) {
            const std::string name = m_fields.elementName(eventFields, "a frame event", where);
            if (name.empty()) {
                continue;
            }
            m_fields.checkKnown(eventFields, {"frame", "bone", "name"}, where);
            FrameEventData event;
            event.name = name;
            event.frame = m_fields.integer(eventFields, "frame", 0, 0, where);
            event.bone = m_fields.text(eventFields, "bone", where);
            // An empty bone name is allowed and means the event belongs to no bone. An unknown one
            // is reported, but the event stays in the movement with the name as written.
            if (!event.bone.empty() && armature.findBone(event.bone) == nullptr) {
                m_fields.problem(where, "frame event \"" + name + "\" names no bone of the armature: \"" +
                                            event.bone + "\"");
            }
            movement.events.push_back(std::move(event));
        }
        // A stable sort keeps events of the same frame in file order: frames 30, 10, 30 become 10,
        // 30, 30 with the two 30s in their original sequence. At 60 frames per second their times
        // are then about 0.167, 0.5 and 0.5.
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
        for (const FrameEventData& event : movement.events) {
            movement.eventTimes.push_back(static_cast<float>(event.frame) / armature.m_fFrameRate);
        }
    }

    std::string m_strFile;
    std::vector<std::string>& m_vProblems;
    AnimationFileFields m_fields;
    float m_fFrameRate = 60.f;
};

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // To read a changed file again, it has to be removed first. A file that failed to load is not
    // remembered, so a later call tries it again.
    if (isFileLoaded(file)) {
        return true;
    }
    std::vector<std::string> problems;
    const std::vector<RefPtr<ArmatureData>> armatures = ArmatureFileReader(file, problems).read();
    for (const std::string& problem : problems) {
        // The text goes in as an argument, not as the format, because names taken from the file
        // may contain percent signs.
        log("%s", problem.c_str());
    }
    if (armatures.empty()) {
        return false;
    }
    // The entry is created only after the check for an empty result, since its mere presence makes
    // isFileLoaded return true.
    std::vector<std::string>& names = m_mapFiles[file];
    for (const RefPtr<ArmatureData>& armature : armatures) {
        // Replacing an entry drops only the manager's count on the old data. The earlier file's
        // name list is left alone and may still mention this armature.
        m_mapArmatures[armature->getName()] = armature;
        names.push_back(armature->getName());
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    const auto loaded = m_mapFiles.find(file);
    if (loaded == m_mapFiles.end()) {
        return;
    }
    // The file comparison protects replaced armatures. If A and B both define "hero" and B was
    // added last, removing A finds "hero" in its list but sees B's data there and leaves it.
    for (const std::string& name : loaded->second) {
        const auto armature = m_mapArmatures.find(name);
        if (armature != m_mapArmatures.end() && armature->second->getFile() == file) {
            m_mapArmatures.erase(armature);
        }
    }
    // Erased last, because the loop above reads the name list stored in this entry.
    m_mapFiles.erase(loaded);
}

void ArmatureDataManager::removeAll() {
    m_mapArmatures.clear();
    m_mapFiles.clear();
}

bool ArmatureDataManager::isFileLoaded(const std::string& file) const {
    return m_mapFiles.count(file) != 0;
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    const auto armature = m_mapArmatures.find(name);
    return armature == m_mapArmatures.end() ? nullptr : armature->second.get();
}

std::vector<std::string> ArmatureDataManager::checkFile(const std::string& file) {
    std::vector<std::string> problems;
    // The armatures read are dropped at once and the manager's maps are not touched, so checking a
    // file neither loads nor replaces anything.
    ArmatureFileReader(file, problems).read();
    return problems;
}

} // namespace engine
