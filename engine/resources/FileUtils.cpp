/*
 * Turns resource names into paths of existing files and reads those files whole. The folders are
 * stored with a trailing slash, so a lookup is plain joining of strings. The resource readers
 * share one route: fullPathForFilename finds the file, readWholeFile loads it and readFile logs a
 * failure. readRegularFile stands apart: it takes a system path, limits the size and reports
 * through its failure text and errno instead of the log. The setters change the folders without a
 * lock while lookups read them, hence configuration comes first.
 */
#include "engine/resources/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// An empty directory stays empty, since adding a slash would turn it into the root of the file
// system.
std::string withTrailingSlash(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') {
        return directory;
    }
    return directory + '/';
}

// A regular file, or a link to one.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file in one read of its size (and more, should it have grown meanwhile), into the room
// `bytes` already has; `bytes` is empty when the file cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool read = ::fstat(fd, &info) == 0;
    bytes.resize(read ? static_cast<size_t>(info.st_size) : 0);
    size_t used = 0;
    while (read) {
        // The end of the file shows only as a read of 0 bytes, and that needs free room to ask
        // for. A file of 100 bytes fills its 100, the buffer grows to 4196, the next read gives 0
        // and the final resize cuts it back to 100.
        if (used == bytes.size()) {
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t count = ::read(fd, bytes.data() + used, bytes.size() - used);
        // A signal arrived before any byte was read; nothing is lost, so the read is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            read = count == 0;
            break;
        }
        used += static_cast<size_t>(count);
    }
    ::close(fd);
    bytes.resize(read ? used : 0);
    return read;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : m_strResourceRoot(withTrailingSlash(GAME_ASSETS_DIR)) {}

void FileUtils::setResourceRoot(const std::string& directory) {
    m_strResourceRoot = withTrailingSlash(directory);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    m_vSearchPaths.clear();
    for (const std::string& searchPath : searchPaths) {
        addSearchPath(searchPath);
    }
}

// Paths are tried from the first to the last, so one added at the front overrides the files of the
// same name in all the others.
void FileUtils::addSearchPath(const std::string& searchPath, bool front) {
    const std::string folder = withTrailingSlash(searchPath);
    if (front) {
        m_vSearchPaths.insert(m_vSearchPaths.begin(), folder);
    } else {
        m_vSearchPaths.push_back(folder);
    }
}

void FileUtils::setWritablePath(const std::string& directory) {
    m_strWritablePath = withTrailingSlash(directory);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (filename.front() == '/') {
        return isRegularFile(filename) ? filename : std::string();
    }
    for (const std::string& searchPath : m_vSearchPaths) {
        const std::string folder = searchPath.front() == '/' ? searchPath : m_strResourceRoot + searchPath;
        const std::string candidate = folder + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    const std::string candidate = m_strResourceRoot + filename;
    return isRegularFile(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readFile(const std::string& filename, std::string& contents) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        // The caller's string may still hold the file read before, which must not pass for this
        // one.
        contents.clear();
        log("FileUtils: no file '%s' below the resource root '%s' (check the name or --assets)",
            filename.c_str(), m_strResourceRoot.c_str());
        return false;
    }
    if (!readWholeFile(path, contents)) {
        log("FileUtils: cannot read '%s'", path.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string contents;
    readFile(filename, contents);
    return contents;
}

bool FileUtils::getStringFromFile(const std::string& filename, std::string& contents) const {
    return readFile(filename, contents);
}

// Reads into a string first and then copies, so both copies of the bytes exist for a moment.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string contents;
    if (!readFile(filename, contents)) {
        return {};
    }
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

bool FileUtils::readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                                std::string& failure) {
    // Not blocking: opening a named pipe for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool read = false;
    int error = 0;
    // The type is asked of the open descriptor, not of the path, so the file checked is the very
    // file that is read even if the path is replaced meanwhile. A folder can be opened for reading
    // and gets this far.
    if (::fstat(fd, &info) != 0) {
        error = errno;
        failure = std::strerror(error);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        failure = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else {
        bytes.clear();
        char buffer[16384];
        for (;;) {
            // One byte beyond the limit is asked for, to tell a full file from one too large. With
            // maxBytes 10, a file of 10 bytes gives 10 and then 0 and is accepted; one of 11 bytes
            // passes the limit and is refused without reading the rest.
            const size_t wanted = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
            const ssize_t count = ::read(fd, buffer, wanted);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                error = errno;
                failure = std::strerror(error);
                break;
            }
            bytes.append(buffer, static_cast<size_t>(count));
            if (bytes.size() > maxBytes) {
                error = EFBIG;
                failure = "larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            if (count == 0) {
                read = true;
                break;
            }
        }
    }
    ::close(fd);
    // Closing the file may change errno, so the saved error is put back last; after a success it
    // is 0.
    errno = error;
    return read;
}

} // namespace engine
