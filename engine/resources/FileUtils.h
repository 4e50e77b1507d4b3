#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the game's resources below one resource root (the host's --assets; by default the
// source assets/ folder), and names the writable folder where the game keeps its data (the host's
// --data-dir). Configure from the main thread before use; the readers may then be called from any
// thread.
class FileUtils {
public:
    static FileUtils* getInstance();

    // roots
    // The folder every relative resource name is looked up in; a trailing '/' is optional.
    void setResourceRoot(const std::string& directory);
    // The resource root, ending in '/'.
    const std::string& getResourceRoot() const { return m_strResourceRoot; }
    // Folders tried before the root itself, in order: relative ones are taken below the root, absolute
    // ones as they stand.
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& searchPath, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_vSearchPaths; }

    // The folder where the game writes its data, ending in '/'; empty until the host or a test sets it.
    void setWritablePath(const std::string& directory);
    const std::string& getWritablePath() const { return m_strWritablePath; }

    // lookup
    // The absolute path of an existing regular file: an absolute name that exists is returned as it is,
    // a relative name is tried below each search path and then below the root. Empty when none exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // reading; a missing or unreadable file gives an empty result and logs one line naming it
    std::string getStringFromFile(const std::string& filename) const;
    // The same into `contents`, whose room is reused (a reader of many files keeps one string); false and
    // `contents` empty for a missing or unreadable file.
    bool getStringFromFile(const std::string& filename, std::string& contents) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Reads the whole of `path` (a file of the system, not a resource name) when it is a regular file of
    // at most `maxBytes`. False otherwise, `failure` saying why and errno set (ENOENT: there is none):
    // a folder, a named pipe or a device is refused before it is read (a pipe without waiting for a
    // writer), and a larger file after reading `maxBytes` + 1 bytes of it.
    static bool readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                                std::string& failure);

private:
    FileUtils();

    bool readFile(const std::string& filename, std::string& contents) const;

    std::string m_strResourceRoot;
    std::vector<std::string> m_vSearchPaths;
    std::string m_strWritablePath;
};

} // namespace engine
