#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// String values under string keys, kept in one human-readable file: `store.json` in the data folder,
// a JSON object of key to string, one member a line.
//
// Values live in memory; `flush` writes them all to a temporary file, syncs it, renames it over
// `store.json` and syncs the folder. A crash at any moment therefore leaves either the old or the new
// file whole, and keys set before one flush land together. A file system that cannot sync folders
// (EINVAL, ENOTSUP) gets a logged warning; any other failure of a step, the temporary file's close
// included, fails the flush.
//
// Loading: a missing file starts the store empty, silently. A file that is not a store (empty, not JSON,
// invalid UTF-8, not an object of strings, larger than MAX_FILE_BYTES) is corrupt: it is kept beside the
// store as `store.json.corrupt-N` (the first free N from 1), one line names the reason, and the store
// starts empty. A file that could not be read (any other read error, passing ones such as too many open
// files included, and a `store.json` that is no regular file) is left where it is: the store starts
// empty, logs one line and refuses every flush of this run, so the values it may hold are never
// replaced; the next start reads it again. A UTF-8
// byte-order mark at the start is skipped. A `store.json.tmp` left by a save that was killed is removed.
//
// Keys and values are UTF-8; invalid sequences are stored as U+FFFD. Main thread only.
class KeyValueStore {
public:
    static constexpr const char* FILE_NAME = "store.json";
    // A store file larger than this is not read but kept aside as corrupt (a profile's store holds some
    // kilobytes).
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

    // The process-wide store, opened on first use in the folder given to `setDirectory`, else in the
    // writable path of FileUtils (the host's --data-dir). Without either it keeps its values in memory
    // only and its flushes write nothing (one line is logged).
    static KeyValueStore* getInstance();
    // Sets the data folder of the process-wide store (the host's --data-dir, a test's data folder).
    // Call before first use; a store already open reopens in the new folder, dropping unflushed values.
    static void setDirectory(const std::string& directory);
    static const std::string& getDirectory();
    // Closes the process-wide store without a flush and forgets its folder, observers and hooks: the
    // next `getInstance` opens it as a fresh process would (tests).
    static void reset();

    // Opens the store of `directory` (empty: memory only) and loads its file.
    explicit KeyValueStore(const std::string& directory);

    // values
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setStringForKey(const std::string& key, const std::string& value);
    // The same, taking the text it is given (a profile's tens of kilobytes are not copied).
    void setStringForKey(const std::string& key, std::string&& value);
    void deleteValueForKey(const std::string& key);
    // Replaces the file with the current values (see the class comment). Returns false, keeping the
    // old file, when the folder can't be written (one line logged) or the file could not be read at
    // load (said once, at load).
    bool flush();

    // The file's path; empty for a memory-only store.
    const std::string& getFilePath() const { return m_strFilePath; }

    // Called after each flush that replaced the file, with the file's size in bytes (the host's
    // timeline prints "save BYTES"). Process-wide; null removes it.
    static void setFlushObserver(std::function<void(size_t bytes)> observer);

    // Called after each flush that failed, with what failed (the host's timeline prints "save failed
    // REASON" and the run ends with exit code 1). Process-wide; null removes it.
    static void setFlushFailureObserver(std::function<void(const std::string& reason)> observer);

    // Called during each flush after the temporary file is written and synced, before it replaces
    // the store: tests stop or kill the writer here to show that a crash leaves the old file whole.
    static void setBeforeRenameHook(std::function<void()> hook);
    // Called as the store opens its file for reading; a non-zero result fails the read with that errno
    // (tests inject passing errors such as EMFILE). Null removes it.
    static void setReadHook(std::function<int()> hook);
    // The steps of a flush after the temporary file is written, in their order.
    enum class WriteStep { SyncFile, CloseFile, SyncFolder };
    // Called after each of those steps succeeded; a non-zero result fails the step with that errno
    // (tests: a folder sync refused by the file system, a close that reports a lost write). Null
    // removes it.
    static void setWriteStepHook(std::function<int(WriteStep step)> hook);

private:
    void load();
    void removeStaleTemporaryFile() const;
    void keepCorruptFileAside(const std::string& reason);
    std::string serialize() const;
    bool failFlush(const std::string& reason) const;

    std::string m_strDirectory;
    std::string m_strFilePath;
    std::map<std::string, std::string> m_mValues;
    bool m_bWarnedNoDirectory = false;
    bool m_bWarnedFolderSync = false;
    bool m_bFileUnread = false; // the file exists but could not be read: flushes are refused
};

} // namespace engine
