#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/json/TextWriter.h"
#include "engine/resources/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::string g_strDirectory;
std::unique_ptr<KeyValueStore> g_ptrInstance;
std::function<void()> g_beforeRenameHook;
std::function<int()> g_readHook;
std::function<int(KeyValueStore::WriteStep)> g_writeStepHook;
std::function<void(size_t)> g_flushObserver;
std::function<void(const std::string&)> g_flushFailureObserver;

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// True, with errno set, when the test hook fails this step of a flush.
bool injectedFailure(KeyValueStore::WriteStep step) {
    const int injected = g_writeStepHook ? g_writeStepHook(step) : 0;
    if (injected != 0) {
        errno = injected;
    }
    return injected != 0;
}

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

// Reads the whole file; false with errno set and `failure` saying why when it can't be read (ENOENT:
// there is none; a folder, a pipe, a device or an oversized file is not read).
bool readAll(const std::string& path, std::string& bytes, std::string& failure) {
    if (g_readHook) {
        const int injected = g_readHook();
        if (injected != 0) {
            errno = injected;
            failure = std::strerror(injected);
            return false;
        }
    }
    return FileUtils::readRegularFile(path, KeyValueStore::MAX_FILE_BYTES, bytes, failure);
}

// False with errno set when the folder could not be opened or synced.
bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// The errors of a file system that cannot sync folders at all.
bool isFolderSyncUnsupported(int error) {
    return error == EINVAL || error == ENOTSUP;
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

void KeyValueStore::reset() {
    g_ptrInstance.reset();
    g_strDirectory.clear();
    g_beforeRenameHook = nullptr;
    g_readHook = nullptr;
    g_writeStepHook = nullptr;
    g_flushObserver = nullptr;
    g_flushFailureObserver = nullptr;
}

const std::string& KeyValueStore::getDirectory() {
    return g_strDirectory;
}

void KeyValueStore::setFlushObserver(std::function<void(size_t bytes)> observer) {
    g_flushObserver = std::move(observer);
}

void KeyValueStore::setFlushFailureObserver(std::function<void(const std::string& reason)> observer) {
    g_flushFailureObserver = std::move(observer);
}

void KeyValueStore::setBeforeRenameHook(std::function<void()> hook) {
    g_beforeRenameHook = std::move(hook);
}

void KeyValueStore::setReadHook(std::function<int()> hook) {
    g_readHook = std::move(hook);
}

void KeyValueStore::setWriteStepHook(std::function<int(WriteStep step)> hook) {
    g_writeStepHook = std::move(hook);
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

void KeyValueStore::setStringForKey(const std::string& key, std::string&& value) {
    m_mValues[key] = std::move(value);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    m_mValues.erase(key);
}

void KeyValueStore::load() {
    removeStaleTemporaryFile();
    std::string bytes;
    std::string failure;
    if (!readAll(m_strFilePath, bytes, failure)) {
        if (errno == EFBIG) {
            keepCorruptFileAside(failure); // no store comes near the size: left, it would block every save
        } else if (errno != ENOENT) {
            m_bFileUnread = true;
            log("KeyValueStore: cannot read %s (%s); left it in place, started empty and will not save "
                "over it until the next start",
                m_strFilePath.c_str(), failure.c_str());
        }
        return;
    }
    std::string_view text = bytes;
    size_t skipped = 0;
    if (text.substr(0, UTF8_BYTE_ORDER_MARK.size()) == UTF8_BYTE_ORDER_MARK) {
        skipped = UTF8_BYTE_ORDER_MARK.size();
        text.remove_prefix(skipped);
    }
    std::string whyNot;
    const JSONNode document = JSONNode::parse(text, whyNot);
    if (document.isNull()) {
        keepCorruptFileAside(skipped == 0 ? whyNot : whyNot + " after the byte-order mark");
        return;
    }
    if (document.getKind() != JSONNode::Kind::Object) {
        keepCorruptFileAside("a JSON array, not an object");
        return;
    }
    std::map<std::string, std::string> values;
    for (const JSONNode& member : document) {
        if (member.getKind() != JSONNode::Kind::String) {
            std::string reason = "holding a value that is not a string (key ";
            JSONNode::appendQuoted(reason, member.getName()); // escaped: the file may hold any bytes
            keepCorruptFileAside(reason + ")");
            return;
        }
        values.emplace(member.getName(), member.asString()); // the first of duplicate keys counts
    }
    m_mValues = std::move(values);
}

void KeyValueStore::removeStaleTemporaryFile() const {
    const std::string temporaryPath = m_strFilePath + ".tmp";
    if (::unlink(temporaryPath.c_str()) == 0) {
        log("KeyValueStore: removed %s, left by a save that was interrupted", temporaryPath.c_str());
    } else if (errno != ENOENT) {
        log("KeyValueStore: cannot remove %s (%s)", temporaryPath.c_str(), std::strerror(errno));
    }
}

void KeyValueStore::keepCorruptFileAside(const std::string& reason) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = m_strFilePath + ".corrupt-" + std::to_string(n);
        if (!fileExists(aside)) {
            break;
        }
    }
    if (::rename(m_strFilePath.c_str(), aside.c_str()) != 0) {
        log("KeyValueStore: %s is corrupt (%s) and could not be kept aside (%s); starting empty",
            m_strFilePath.c_str(), reason.c_str(), std::strerror(errno));
        return;
    }
    log("KeyValueStore: %s is corrupt (%s); kept it as %s and started empty", m_strFilePath.c_str(),
        reason.c_str(), aside.c_str());
}

std::string KeyValueStore::serialize() const {
    // Room for the texts and their quoting (a stored JSON text escapes about a byte in four) and for
    // what the quoting asks ahead, so that the file's text grows once or not at all.
    size_t room = 4 + JSONNode::QUOTE_ROOM_AHEAD;
    for (const auto& [key, value] : m_mValues) {
        room += 8 + key.size() + value.size() + value.size() / 4;
    }
    std::string text;
    text.reserve(room);
    {
        // One writer for the whole file: room is made for the text once, not for each key and value.
        TextWriter out(text);
        out.put('{');
        bool first = true;
        for (const auto& [key, value] : m_mValues) {
            out.put(first ? std::string_view("\n  ") : std::string_view(",\n  "));
            first = false;
            JSONNode::quoteTo(out, key);
            out.put(": ");
            JSONNode::quoteTo(out, value);
        }
        out.put(m_mValues.empty() ? std::string_view("}\n") : std::string_view("\n}\n"));
    }
    return text;
}

bool KeyValueStore::failFlush(const std::string& reason) const {
    log("KeyValueStore: %s; the store was not saved", reason.c_str());
    if (g_flushFailureObserver) {
        g_flushFailureObserver(reason);
    }
    return false;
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
    if (m_bFileUnread) {
        // Said in the log at load; the observer still hears of every save that did not happen.
        if (g_flushFailureObserver) {
            g_flushFailureObserver(m_strFilePath + " could not be read at start");
        }
        return false;
    }
    const std::string temporaryPath = m_strFilePath + ".tmp";
    const std::string text = serialize();
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failFlush("cannot create " + temporaryPath + " (" + std::strerror(errno) + ")");
    }
    bool written = writeAll(fd, text) && ::fsync(fd) == 0 && !injectedFailure(WriteStep::SyncFile);
    int writeError = errno;
    // A failed close may be the first report of a failed write (on a network or quota-bound file
    // system): it fails the flush like the write itself.
    const bool closed = ::close(fd) == 0 && !injectedFailure(WriteStep::CloseFile);
    if (!closed && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        ::unlink(temporaryPath.c_str());
        return failFlush("cannot write " + temporaryPath + " (" + std::strerror(writeError) + ")");
    }
    if (g_beforeRenameHook) {
        g_beforeRenameHook();
    }
    if (::rename(temporaryPath.c_str(), m_strFilePath.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporaryPath.c_str());
        return failFlush("cannot replace " + m_strFilePath + " (" + std::strerror(renameError) + ")");
    }
    // Without this the rename itself may be lost on power failure, bringing the old file back.
    if (!syncDirectory(m_strDirectory) || injectedFailure(WriteStep::SyncFolder)) {
        if (!isFolderSyncUnsupported(errno)) {
            return failFlush("cannot sync the folder " + m_strDirectory + " (" + std::strerror(errno) + ")");
        }
        if (!m_bWarnedFolderSync) {
            log("KeyValueStore: the file system of %s cannot sync folders (%s); saving without it",
                m_strDirectory.c_str(), std::strerror(errno));
            m_bWarnedFolderSync = true;
        }
    }
    if (g_flushObserver) {
        g_flushObserver(text.size());
    }
    return true;
}

} // namespace engine
