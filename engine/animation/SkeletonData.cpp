/*
 * Turns a JSON skeleton file into a SkeletonData, gathering problems as text so that one bad field
 * does not end the read. Both entry points run the same reader: createWithFile logs the problems
 * and hands out the data, while checkFiles returns the problems and drops the data. Reading goes
 * from the existence checks through the parse to skins and then animations. The atlas is checked
 * for existence but its content is not opened here.
 */
#include "engine/animation/SkeletonData.h"

#include "engine/animation/AnimationFileFields.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/FileUtils.h"

#include <algorithm>
#include <climits>

namespace engine {

// Reads a skeleton stand-in into data, collecting its problems.
class SkeletonDataReader {
public:
    SkeletonDataReader(const std::string& skeletonFile, std::vector<std::string>& problems)
        : m_strFile(skeletonFile), m_vProblems(problems), m_fields("skeleton " + skeletonFile, problems) {}

    // Null when the files are missing or the skeleton is no JSON object (the first problem says why).
    RefPtr<SkeletonData> read(const std::string& atlasFile) {
        FileUtils* files = FileUtils::getInstance();
        // These checks run in order and return at once, so when both files are missing just the
        // skeleton is reported.
        if (!files->isFileExist(m_strFile)) {
            m_vProblems.push_back("skeleton " + m_strFile + ": no such file below the resource root '" +
                                  files->getResourceRoot() + "'");
            return nullptr;
        }
        if (!files->isFileExist(atlasFile)) {
            m_vProblems.push_back("skeleton " + m_strFile + ": its atlas " + atlasFile +
                                  " is missing below the resource root '" + files->getResourceRoot() + "'");
            return nullptr;
        }
        // The false argument turns parse exceptions off. Malformed text then gives a discarded
        // value, which fails is_object() below, so a syntax error and a top-level array end in the
        // same problem line.
        const nlohmann::json document =
            nlohmann::json::parse(files->getStringFromFile(m_strFile), nullptr, false);
        if (!document.is_object()) {
            m_vProblems.push_back("skeleton " + m_strFile + ": not a JSON object");
            return nullptr;
        }
        RefPtr<SkeletonData> data(new SkeletonData());
        data->release(); // the RefPtr holds the only count
        data->m_strSkeletonFile = m_strFile;
        m_fields.checkKnown(document, {"width", "height", "skins", "animations"}, "");
        data->m_fWidth = m_fields.number(document, "width", 0.f, 0.f, "");
        data->m_fHeight = m_fields.number(document, "height", 0.f, 0.f, "");
        readSkins(document, *data);
        readAnimations(document, *data);
        return data;
    }

private:
    void readSkins(const nlohmann::json& document, SkeletonData& data) {
        // Added before the file's list is looked at, so a skeleton without "skins" still has one
        // skin and "default" keeps index 0. A file listing "red", "default", "red" ends up with
        // default, red.
        data.m_vSkins.push_back("default");
        const nlohmann::json* skins = m_fields.array(document, "skins", "");
        if (skins == nullptr) {
            return;
        }
        for (const nlohmann::json& skin : *skins) {
            // A bad entry is reported and skipped while the rest are still read. A repeated name
            // is dropped without a problem line.
            if (!skin.is_string() || skin.get<std::string>().empty()) {
                m_fields.problem("skins", "a skin is a non-empty string");
            } else if (!data.hasSkin(skin.get<std::string>())) {
                data.m_vSkins.push_back(skin.get<std::string>());
            }
        }
    }

    void readAnimations(const nlohmann::json& document, SkeletonData& data) {
        const auto animations = document.find("animations");
        // Having no "animations" key is accepted silently; a value of the wrong type is reported.
        if (animations == document.end()) {
            return;
        }
        if (!animations->is_object()) {
            m_fields.problem("", "\"animations\" must be an object of animations by name");
            return;
        }
        // nlohmann::json keeps object keys sorted and unique, so the animations are stored in name
        // order, not in the file's order, and a name occurs once.
        for (auto entry = animations->begin(); entry != animations->end(); ++entry) {
            const std::string where = "animation \"" + entry.key() + "\"";
            if (!entry->is_object()) {
                m_fields.problem(where, "an animation is an object");
                continue;
            }
            SkeletonAnimationData animation;
            animation.name = entry.key();
            m_fields.checkKnown(*entry, {"duration", "events"}, where);
            // The missing length is reported, yet the animation is kept and its events are still
            // read.
            if (entry->find("duration") == entry->end()) {
                m_fields.problem(where, "\"duration\" (seconds) is missing");
            }
            animation.duration = m_fields.number(*entry, "duration", 0.f, 0.f, where);
            readEvents(*entry, where, animation);
            data.m_vAnimations.push_back(std::move(animation));
        }
    }

    // Fills the animation's two parallel lists, in three steps: collect the events, sort them by
    // time, then copy the times out.
    void readEvents(const nlohmann::json& object, const std::string& where,
                    SkeletonAnimationData& animation) {
        const nlohmann::json* events = m_fields.array(object, "events", where);
        if (events == nullptr) {
            return;
        }
        for (const nlohmann::json& fields : *events) {
            const std::string name = m_fields.elementName(fields, "an event", where);
            // An event without a usable name is left out entirely, and its other fields are not
            // looked at.
            if (name.empty()) {
                continue;
            }
            m_fields.checkKnown(fields, {"time", "name", "int", "float", "string"}, where);
            SkeletonEvent event;
            event.name = name;
            event.time = m_fields.number(fields, "time", 0.f, 0.f, where);
            event.intValue = m_fields.integer(fields, "int", 0, INT_MIN, where);
            event.floatValue = m_fields.number(fields, "float", 0.f, -1e9f, where);
            event.stringValue = m_fields.text(fields, "string", where);
            animation.events.push_back(std::move(event));
        }
        // The sort must be stable to keep the file's order among equal times. Events A at 0.5, B
        // at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
        // Runs after the sort so that eventTimes[i] is the time of events[i]. Reordering or adding
        // events later without rebuilding this list would break the pairing.
        for (const SkeletonEvent& event : animation.events) {
            animation.eventTimes.push_back(event.time);
        }
    }

    std::string m_strFile;
    // The caller's list, held by reference: it must outlive the reader.
    std::vector<std::string>& m_vProblems;
    AnimationFileFields m_fields;
};

SkeletonData* SkeletonData::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale) {
    std::vector<std::string> problems;
    RefPtr<SkeletonData> data = SkeletonDataReader(skeletonFile, problems).read(atlasFile);
    // Logged before the null check, so problems show up both for a failed load and for data that
    // loaded with defaults.
    for (const std::string& problem : problems) {
        log("%s", problem.c_str());
    }
    if (!data) {
        return nullptr;
    }
    data->m_fScale = scale;
    // The local RefPtr gives up its count when the function returns. This extra count keeps the
    // object alive past that point and is the one handed to autoreleased().
    data->retain();
    return autoreleased(data.get());
}

std::vector<std::string> SkeletonData::checkFiles(const std::string& skeletonFile,
                                                  const std::string& atlasFile) {
    std::vector<std::string> problems;
    // The returned RefPtr is a temporary, so the data read for the check is freed at the end of
    // this statement.
    SkeletonDataReader(skeletonFile, problems).read(atlasFile);
    return problems;
}

// Compares whole names, case included. The reader also calls it while filling the list, to filter
// out duplicates.
bool SkeletonData::hasSkin(const std::string& name) const {
    return std::find(m_vSkins.begin(), m_vSkins.end(), name) != m_vSkins.end();
}

// Linear search that returns a pointer into m_vAnimations. It stays good because the vector is
// filled while reading and not changed afterwards; growing it later could move the elements.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonAnimationData& animation : m_vAnimations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

} // namespace engine
