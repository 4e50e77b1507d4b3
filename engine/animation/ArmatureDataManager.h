#pragma once

#include "engine/animation/ArmatureData.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// The loaded armature files and the armatures they hold, by armature name (see assets/README.md,
// "Armatures"). The manager counts the data it loaded; armature nodes count the data they play, so
// removing a file never frees what a living node uses. Main thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // files (names below the resource root)
    // Reads the file now and adds its armatures; an armature name already loaded from another file is
    // replaced. A file already added is not read again. Returns false, adding nothing and logging why,
    // when the file is missing, is no JSON object or holds no armature; any other problem is logged,
    // one line each, and read as the field's default.
    bool addArmatureFileInfo(const std::string& file);
    // Removes the armatures the file added (those another file has replaced since stay).
    void removeArmatureFileInfo(const std::string& file);
    // Removes every file and armature.
    void removeAll();
    bool isFileLoaded(const std::string& file) const;

    // The armature of that name, or null (not retained for the caller).
    ArmatureData* getArmatureData(const std::string& name) const;

    // The problems of an armature file, one line each, without logging them; empty for a good file.
    // A good file parses, has at least one armature, and every field is known, of its type and in range.
    static std::vector<std::string> checkFile(const std::string& file);

private:
    ArmatureDataManager() = default;

    std::map<std::string, RefPtr<ArmatureData>> m_mapArmatures; // by armature name
    std::map<std::string, std::vector<std::string>> m_mapFiles; // file -> the armature names it added
};

} // namespace engine
