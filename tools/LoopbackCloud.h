#pragma once

#include <nlohmann/json.hpp>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tools {

// A stand-in for the hosted cloud backend, for tests: an HTTP server on 127.0.0.1 (port chosen by the
// system) speaking the backend's version-1.1 REST interface for the classes "Login", "GiftCode" and
// "Configure" under "/1.1/classes/", keeping its objects in memory.
//
//   POST   /1.1/classes/C        body: JSON object -> 201 {"objectId","createdAt"}
//   PUT    /1.1/classes/C/ID     body: JSON object -> 200 {"objectId","updatedAt"}; 404 unknown ID
//   GET    /1.1/classes/C?where=JSON             -> 200 {"results":[objects whose fields equal the where's]}
//   GET    /1.1/classes/C/ID                     -> 200 the object; 404 unknown ID
//   DELETE /1.1/classes/C/ID                     -> 200 {}; 404 unknown ID
//
// Objects carry "objectId" (24 lowercase hex digits, counted from 1), "createdAt" and "updatedAt"
// (texts such as 2015-06-29T01:39:35.931Z from the cloud's clock) and their fields. Every request
// must carry "X-AVOSCloud-Application-Id" and "X-AVOSCloud-Application-Key" with the values given to
// the constructor (401 otherwise); a request with a body must say "Content-Type: application/json"
// (415 otherwise). Errors answer {"code":N,"error":TEXT}.
//
// Tests can make it answer late, wrongly or never, or carry a request out and lose its answer. All members
// are thread-safe; the server answers on its own threads.
class LoopbackCloud {
public:
    static constexpr const char* APPLICATION_ID = "loopbackAppId00000000000-gzGzoHsz";
    static constexpr const char* APPLICATION_KEY = "loopbackAppKey0000000000";

    struct Request {
        std::string method;
        std::string target; // path and query as sent (still percent-encoded)
        std::string path;
        std::map<std::string, std::string> params; // decoded query parameters
        std::multimap<std::string, std::string> headers;
        std::string body;
    };

    struct Answer {
        int status;
        std::string body;
    };

    explicit LoopbackCloud(std::string applicationId = APPLICATION_ID,
                           std::string applicationKey = APPLICATION_KEY);
    ~LoopbackCloud(); // stops the server

    // Starts listening on 127.0.0.1 at a free port; false when that fails.
    bool start();
    // Stops answering; requests held by `setNeverAnswer` are let go first.
    void stop();
    int getPort() const;
    // "http://127.0.0.1:PORT", the origin to give the HTTP client.
    std::string getOrigin() const;

    // clock of "createdAt" and "updatedAt": the system clock until set
    void setClock(std::time_t utcSeconds, int milliseconds = 0);
    void advanceClock(double seconds);
    static std::string formatTime(std::time_t utcSeconds, int milliseconds);

    // misbehaviour
    // Every answer waits this long first (seconds; 0 = at once).
    void setDelay(double seconds);
    // While set, requests are held without an answer until cleared or the server stops.
    void setNeverAnswer(bool never);
    // The next requests get these answers, in order, in place of the real ones (headers unchecked).
    void queueAnswer(Answer answer);
    // How one request goes wrong.
    struct Mishap {
        bool carriedOut; // the request takes effect on the objects first (its real answer is then lost)
        int status;      // answered in its place; 0: no answer until `releaseHeld` or the server stops
    };
    // The next request of `method` ("DELETE", ...) meets `mishap`; several queue in order. A held request
    // is answered when released: with its real answer when it was carried out, else 503.
    void queueMishap(const std::string& method, Mishap mishap);
    // Lets go the requests held so far.
    void releaseHeld();

    // objects
    // Adds an object with `fields` to class `className` as a POST would; returns its objectId.
    std::string createObject(const std::string& className, const nlohmann::json& fields);
    // The objects of a class, in creation order.
    std::vector<nlohmann::json> getObjects(const std::string& className) const;

    // inspection
    std::vector<Request> getRequests() const;
    // Blocks until `count` requests have arrived or `seconds` passed; true when they have.
    bool waitForRequests(size_t count, double seconds) const;

private:
    struct State;
    std::unique_ptr<State> m_ptrState;
};

} // namespace tools
