#pragma once

#include "engine/network/HttpRequest.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Scheduler;
struct CurlLibrary;

// The HTTP client: requests run with libcurl on one worker thread (several at a time); each request's
// completion runs on the main thread, from the start of a later Director::mainLoop, exactly once, on
// success, failure and time-out alike. Only http and https are spoken; redirects are not followed.
// libcurl is loaded and started, and the worker started, with the first request that has somewhere
// to go; a run that sends none never loads it.
//
// A URL without scheme and host ("/1.1/classes/Login") goes to the configured origin (the host's
// --cloud URL, or a test's loopback server); with no origin such a request fails at once (status 0,
// still completed on the main thread).
//
// Main thread only, except that the worker delivers through the scheduler's main-thread queue.
class HttpClient {
public:
    static HttpClient* getInstance();
    ~HttpClient();

    // Starts `request` now, not queued behind others. The client holds a count of the request until its
    // completion has run, so the caller may release its own at once.
    void send(HttpRequest* request);

    // time-outs, in seconds, for requests sent from now on (0: none); the defaults are 30 and 60
    void setTimeoutForConnect(int seconds) { m_nConnectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_nConnectTimeout; }
    // The whole transfer, answer included.
    void setTimeoutForRead(int seconds) { m_nReadTimeout = seconds; }
    int getTimeoutForRead() const { return m_nReadTimeout; }
    // Caps every time-out at this many seconds (tests); 0 removes the cap.
    void setTimeoutCap(double seconds) { m_dTimeoutCap = seconds; }
    double getTimeoutCap() const { return m_dTimeoutCap; }

    // "http://127.0.0.1:8080" or "https://cloud.example.com"; empty: none.
    void setOrigin(const std::string& origin);
    const std::string& getOrigin() const { return m_strOrigin; }
    // Where a request for `url` goes: an absolute URL as it is, a path below the origin, or empty when
    // it is a path and there is no origin.
    std::string resolveUrl(const std::string& url) const;

    // Called on the main thread for every completion, just before the request's own (the host's
    // timeline).
    using Observer = std::function<void(const HttpRequest& request, bool succeeded, int32_t status)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // Requests sent whose completion has not run yet.
    size_t getPendingCount() const { return m_uPending; }
    // Blocks until every request sent so far has its completion queued for the main thread (they run
    // in the next frame), or until `seconds` have passed; true when none is left unanswered. For the
    // host's scripts and tests, which need the network's answers at a known frame; the game never waits.
    bool waitForAnswers(double seconds);

private:
    struct Transfer;
    struct Delivery;

    HttpClient();
    // Loads libcurl and starts the worker the first time; false when the library is unusable.
    bool startWorker();
    void runWorker();
    void deliver(std::unique_ptr<Transfer> transfer, bool succeeded, int32_t status, std::string body);

    Scheduler* m_pScheduler; // the director's, alive for the whole process
    int m_nConnectTimeout = 30;
    int m_nReadTimeout = 60;
    double m_dTimeoutCap = 0.0;
    std::string m_strOrigin;
    Observer m_observer;
    size_t m_uPending = 0;

    // shared with the worker
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Transfer>> m_vIncoming;
    size_t m_uUnanswered = 0; // sent, completion not yet queued
    std::condition_variable m_answered;
    bool m_bStopping = false;
    const CurlLibrary* m_pCurl = nullptr; // loaded before the worker starts
    void* m_pMulti = nullptr; // CURLM*: made before the worker starts, used by it (and to wake it)
    std::thread m_worker;
};

} // namespace engine
