#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/resources/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string g_strDirectory;
std::unique_ptr<KeyValueStore> g_ptrInstance;
std::function<void()> g_beforeRenameHook;
std::function<void(size_t)> g_flushObserver;

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

// Reads the whole file; false with errno set when it can't be read (ENOENT: there is none).
bool readAll(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return count == 0;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

KeyValueStore* KeyValueStore::getInstance() {
    if (!g_ptrInstance) {
        if (g_strDirectory.empty()) {
            g_strDirectory = FileUtils::getInstance()->getWritablePath();
            while (g_strDirectory.size() > 1 && g_strDirectory.back() == '/') {
                g_strDirectory.pop_back();
            }
        }
        g_ptrInstance = std::make_unique<KeyValueStore>(g_strDirectory);
    }
    return g_ptrInstance.get();
}

void KeyValueStore::setDirectory(const std::string& directory) {
    g_strDirectory = directory;
    if (g_ptrInstance) {
        g_ptrInstance = std::make_unique<KeyValueStore>(g_strDirectory);
    }
}

const std::string& KeyValueStore::getDirectory() {
    return g_strDirectory;
}

void KeyValueStore::setFlushObserver(std::function<void(size_t bytes)> observer) {
    g_flushObserver = std::move(observer);
}

void KeyValueStore::setBeforeRenameHook(std::function<void()> hook) {
    g_beforeRenameHook = std::move(hook);
}

KeyValueStore::KeyValueStore(const std::string& directory) : m_strDirectory(directory) {
    if (!m_strDirectory.empty()) {
        m_strFilePath = m_strDirectory + "/" + FILE_NAME;
        load();
    }
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const auto found = m_mValues.find(key);
    return found == m_mValues.end() ? defaultValue : found->second;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    m_mValues[key] = value;
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    m_mValues.erase(key);
}

void KeyValueStore::load() {
    std::string text;
    if (!readAll(m_strFilePath, text)) {
        if (errno != ENOENT) {
            // Kept aside like a corrupt file: the next flush must not replace what could not be read.
            const std::string reason = std::string("unreadable (") + std::strerror(errno) + ")";
            keepCorruptFileAside(reason.c_str());
        }
        return;
    }
    if (text.empty()) {
        keepCorruptFileAside("empty");
        return;
    }
    const JSONNode document = JSONNode::parse(text);
    if (document.getKind() != JSONNode::Kind::Object) {
        keepCorruptFileAside("not a JSON object");
        return;
    }
    std::map<std::string, std::string> values;
    for (const JSONNode& member : document) {
        if (member.getKind() != JSONNode::Kind::String) {
            keepCorruptFileAside("holding a value that is not a string");
            return;
        }
        values.emplace(member.getName(), member.asString()); // the first of duplicate keys counts
    }
    m_mValues = std::move(values);
}

void KeyValueStore::keepCorruptFileAside(const char* reason) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = m_strFilePath + ".corrupt-" + std::to_string(n);
        if (!fileExists(aside)) {
            break;
        }
    }
    if (::rename(m_strFilePath.c_str(), aside.c_str()) != 0) {
        log("KeyValueStore: %s is %s and could not be kept aside (%s); starting empty", m_strFilePath.c_str(),
            reason, std::strerror(errno));
        return;
    }
    log("KeyValueStore: %s is %s; kept it as %s and started empty", m_strFilePath.c_str(), reason,
        aside.c_str());
}

std::string KeyValueStore::serialize() const {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : m_mValues) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        JSONNode::appendQuoted(text, key);
        text += ": ";
        JSONNode::appendQuoted(text, value);
    }
    text += m_mValues.empty() ? "}\n" : "\n}\n";
    return text;
}

bool KeyValueStore::flush() {
    if (m_strDirectory.empty()) {
        if (!m_bWarnedNoDirectory) {
            log("KeyValueStore: no data folder set (call KeyValueStore::setDirectory); values stay in "
                "memory");
            m_bWarnedNoDirectory = true;
        }
        return false;
    }
    const std::string temporaryPath = m_strFilePath + ".tmp";
    const std::string text = serialize();
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("KeyValueStore: cannot create %s (%s); the store was not saved", temporaryPath.c_str(),
            std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        log("KeyValueStore: cannot write %s (%s); the store was not saved", temporaryPath.c_str(),
            std::strerror(writeError));
        ::unlink(temporaryPath.c_str());
        return false;
    }
    if (g_beforeRenameHook) {
        g_beforeRenameHook();
    }
    if (::rename(temporaryPath.c_str(), m_strFilePath.c_str()) != 0) {
        log("KeyValueStore: cannot replace %s (%s); the store was not saved", m_strFilePath.c_str(),
            std::strerror(errno));
        ::unlink(temporaryPath.c_str());
        return false;
    }
    // Without this the rename itself may be lost on power failure, bringing the old file back.
    if (!syncDirectory(m_strDirectory)) {
        log("KeyValueStore: cannot sync the folder %s (%s)", m_strDirectory.c_str(), std::strerror(errno));
    }
    if (g_flushObserver) {
        g_flushObserver(text.size());
    }
    return true;
}

} // namespace engine
