/*
 * Serves a small REST object store over local HTTP and can spoil its answers on demand. Each
 * request passes through `handle` on a server thread: it is recorded, waits out the delay and any
 * hold, then is answered by a queued mishap, a queued answer or the object store, in that order of
 * preference. One mutex guards what the control methods and the handlers share, and one condition
 * variable wakes both the waiting handlers and `waitForRequests`. `stop` lets waiting handlers go
 * before it joins the listener thread.
 */
#include "tools/LoopbackCloud.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace tools {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

const std::set<std::string> CLASSES = {"Login", "GiftCode", "Configure"};
constexpr const char* CLASSES_PREFIX = "/1.1/classes/";

std::string errorBody(int code, const std::string& message) {
    return ordered_json{{"code", code}, {"error", message}}.dump();
}

// Fields the server sets itself; values a client sends for them are dropped on creation and on
// update.
bool isReservedField(const std::string& key) {
    return key == "objectId" || key == "createdAt" || key == "updatedAt";
}

int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

struct LoopbackCloud::State {
    std::string applicationId;
    std::string applicationKey;

    httplib::Server server;
    std::thread listener;
    int port = -1;

    // Mutable so that the const getters can lock it. The helpers `now`, `findObject` and
    // `insertObject` do not lock and rely on the caller holding it.
    mutable std::mutex mutex;
    // Shared by waits with different conditions, so it is signalled with `notify_all` and each
    // wait checks its own predicate.
    mutable std::condition_variable changed;
    bool stopping = false;
    // Empty means the system clock; once set, time stands still until `setClock` or `advanceClock`
    // is called.
    std::optional<int64_t> clockMilliseconds;
    double delaySeconds = 0.0;
    bool neverAnswer = false;
    std::deque<Answer> queuedAnswers;
    std::map<std::string, std::deque<Mishap>> mishaps; // by method
    uint64_t releases = 0;                             // times `releaseHeld` was called
    // Each class's objects stay in creation order. A push or an erase can move them, so pointers
    // and references into a list hold only while the mutex does.
    std::map<std::string, std::vector<ordered_json>> objects;
    uint64_t nextObjectNumber = 1;
    std::vector<Request> requests;

    int64_t nowMilliseconds() const { return clockMilliseconds ? *clockMilliseconds : systemMilliseconds(); }
    std::string now() const {
        const int64_t ms = nowMilliseconds();
        // Rounds down, also before 1970, so the millisecond part stays within 0 to 999: -1 ms
        // gives second -1 and 999 ms.
        const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return formatTime(static_cast<std::time_t>(seconds), static_cast<int>(ms - seconds * 1000));
    }

    void handle(const httplib::Request& request, httplib::Response& response);
    // Carries out or answers a request that meets a mishap (the lock held on entry and on return).
    void answerWithMishap(const Mishap& mishap, const httplib::Request& request, httplib::Response& response,
                          std::unique_lock<std::mutex>& lock);
    // Takes the mutex itself, so callers must have released it; `std::mutex` cannot be locked
    // twice by one thread.
    void answerObjects(const httplib::Request& request, httplib::Response& response);
    ordered_json* findObject(const std::string& className, const std::string& objectId);
    // Adds an object (the mutex held); returns it.
    const ordered_json& insertObject(const std::string& className, const json& fields);
};

LoopbackCloud::LoopbackCloud(std::string applicationId, std::string applicationKey)
    : m_ptrState(std::make_unique<State>()) {
    m_ptrState->applicationId = std::move(applicationId);
    m_ptrState->applicationKey = std::move(applicationKey);
    // One request a connection: a connection left waiting for another would hold up `stop`.
    m_ptrState->server.set_keep_alive_max_count(1);
    // One handler for every method; registered per method because only routed handlers get the body.
    const auto handler = [state = m_ptrState.get()](const httplib::Request& request,
                                                    httplib::Response& response) {
        state->handle(request, response);
    };
    // The pattern matches any path, so a request for an unknown one is recorded too and gets its
    // 404 from `answerObjects`.
    m_ptrState->server.Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);
}

// The listener thread uses `State`, so it must be joined before that is freed; destroying a
// joinable `std::thread` would end the process.
LoopbackCloud::~LoopbackCloud() {
    stop();
}

bool LoopbackCloud::start() {
    State& state = *m_ptrState;
    if (state.port > 0) {
        return true;
    }
    // Binding here rather than on the listener thread makes the port known, and a failure
    // reportable, before `start` returns.
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) {
        return false;
    }
    state.listener = std::thread([&state] { state.server.listen_after_bind(); });
    // The server's stop only ends a listen that is already running: one asked before the listener got
    // there would leave it accepting for ever and the join in `stop` waiting with it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!state.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state.server.is_running();
}

void LoopbackCloud::stop() {
    State& state = *m_ptrState;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Set under the mutex so that a handler cannot test its predicate, miss the change and
        // then sleep through the notification.
        state.stopping = true;
    }
    state.changed.notify_all();
    // Handlers have to be woken before this point, because the listen call returns only after the
    // server's workers have finished.
    state.server.stop();
    if (state.listener.joinable()) {
        state.listener.join();
    }
}

int LoopbackCloud::getPort() const {
    return m_ptrState->port;
}

std::string LoopbackCloud::getOrigin() const {
    return "http://127.0.0.1:" + std::to_string(m_ptrState->port);
}

void LoopbackCloud::setClock(std::time_t utcSeconds, int milliseconds) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    m_ptrState->clockMilliseconds = static_cast<int64_t>(utcSeconds) * 1000 + milliseconds;
}

void LoopbackCloud::advanceClock(double seconds) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    // Starts from the current reading, so the first call without `setClock` also freezes the
    // clock. Rounding keeps 1.005 s at 1005 ms where truncating the floating-point product could
    // lose one.
    m_ptrState->clockMilliseconds =
        m_ptrState->nowMilliseconds() + static_cast<int64_t>(std::llround(seconds * 1000.0));
}

std::string LoopbackCloud::formatTime(std::time_t utcSeconds, int milliseconds) {
    std::tm fields{};
    // Converts in UTC whatever the host's time zone; `tm` counts years from 1900 and months from
    // 0, hence the additions below. Second 0 with 7 ms gives 1970-01-01T00:00:00.007Z.
    gmtime_r(&utcSeconds, &fields);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  milliseconds);
    return text;
}

void LoopbackCloud::setDelay(double seconds) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    // Read when a request begins its wait, so a request already being delayed keeps its old delay.
    m_ptrState->delaySeconds = seconds;
}

void LoopbackCloud::setNeverAnswer(bool never) {
    {
        std::lock_guard<std::mutex> lock(m_ptrState->mutex);
        m_ptrState->neverAnswer = never;
    }
    m_ptrState->changed.notify_all();
}

void LoopbackCloud::queueAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    m_ptrState->queuedAnswers.push_back(std::move(answer));
}

void LoopbackCloud::queueMishap(const std::string& method, Mishap mishap) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    m_ptrState->mishaps[method].push_back(mishap);
}

void LoopbackCloud::releaseHeld() {
    {
        std::lock_guard<std::mutex> lock(m_ptrState->mutex);
        // A count rather than a flag: each held request compares it with the value it saw on
        // arrival, so nothing has to be reset afterwards.
        ++m_ptrState->releases;
    }
    m_ptrState->changed.notify_all();
}

std::string LoopbackCloud::createObject(const std::string& className, const nlohmann::json& fields) {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    return m_ptrState->insertObject(className, fields)["objectId"];
}

const ordered_json& LoopbackCloud::State::insertObject(const std::string& className, const json& fields) {
    char objectId[32];
    // Zero-padded hexadecimal: object number 26 becomes 22 zeros followed by 1a. The counter is
    // shared by all classes, so IDs do not repeat between them.
    std::snprintf(objectId, sizeof objectId, "%024llx", static_cast<unsigned long long>(nextObjectNumber++));
    // Read once so that both timestamps of a new object are equal.
    const std::string time = now();
    ordered_json object = {{"objectId", objectId}, {"createdAt", time}, {"updatedAt", time}};
    // Anything but a JSON object adds no fields, leaving just the ID and the two times.
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (!isReservedField(key)) {
                object[key] = value;
            }
        }
    }
    objects[className].push_back(std::move(object));
    return objects[className].back();
}

std::vector<nlohmann::json> LoopbackCloud::getObjects(const std::string& className) const {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    std::vector<nlohmann::json> copies;
    const auto found = m_ptrState->objects.find(className);
    if (found != m_ptrState->objects.end()) {
        for (const ordered_json& object : found->second) {
            // Going through text turns the ordered type into the plain one callers get, and makes
            // copies that outlive the lock.
            copies.push_back(json::parse(object.dump()));
        }
    }
    return copies;
}

std::vector<LoopbackCloud::Request> LoopbackCloud::getRequests() const {
    std::lock_guard<std::mutex> lock(m_ptrState->mutex);
    return m_ptrState->requests;
}

bool LoopbackCloud::waitForRequests(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(m_ptrState->mutex);
    // Counts all requests recorded since construction, not those after this call, and includes
    // ones still held without an answer. On timeout the result is the predicate's last value.
    return m_ptrState->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [this, count] { return m_ptrState->requests.size() >= count; });
}

void LoopbackCloud::State::handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock<std::mutex> lock(mutex);
    Request received{request.method, request.target, request.path, {}, {}, request.body};
    for (const auto& [name, value] : request.params) {
        // A repeated query parameter keeps its first value; repeated headers are all kept, in a
        // multimap.
        received.params.emplace(name, value);
    }
    for (const auto& [name, value] : request.headers) {
        received.headers.emplace(name, value);
    }
    // Recorded before any waiting, so a test can use `waitForRequests` to learn that a request has
    // arrived and is being held.
    requests.push_back(std::move(received));
    changed.notify_all();

    if (delaySeconds > 0.0) {
        // The predicate keeps unrelated notifications from cutting the delay short; only stopping
        // does. The mutex is free during the wait, so other requests go on.
        changed.wait_for(lock, std::chrono::duration<double>(delaySeconds), [this] { return stopping; });
    }
    changed.wait(lock, [this] { return stopping || !neverAnswer; });
    if (stopping) {
        response.status = 503;
        return;
    }
    std::deque<Mishap>& mishapsOfMethod = mishaps[request.method];
    if (!mishapsOfMethod.empty()) {
        // Copied before the pop destroys it, and used after the lock may have been released.
        // Queued answers stay untouched for a later request.
        const Mishap mishap = mishapsOfMethod.front();
        mishapsOfMethod.pop_front();
        answerWithMishap(mishap, request, response, lock);
        return;
    }
    if (!queuedAnswers.empty()) {
        const Answer answer = std::move(queuedAnswers.front());
        queuedAnswers.pop_front();
        response.status = answer.status;
        response.set_content(answer.body, "application/json; charset=utf-8");
        return;
    }
    lock.unlock();
    answerObjects(request, response);
}

void LoopbackCloud::State::answerWithMishap(const Mishap& mishap, const httplib::Request& request,
                                            httplib::Response& response, std::unique_lock<std::mutex>& lock) {
    // Leaves the real answer in `response`: a status below overwrites it, while a hold sends it
    // after release.
    if (mishap.carriedOut) {
        lock.unlock();
        answerObjects(request, response);
        lock.lock();
    }
    if (mishap.status != 0) {
        response.status = mishap.status;
        response.set_content(errorBody(mishap.status, "Failed on purpose."),
                             "application/json; charset=utf-8");
        return;
    }
    // Only a later release counts: if two have happened already, this request waits for the third.
    const uint64_t heldAt = releases;
    changed.wait(lock, [this, heldAt] { return stopping || releases > heldAt; });
    // Stopping replaces even the real answer of a request that was carried out.
    if (stopping || !mishap.carriedOut) {
        response.status = 503;
        response.set_content(errorBody(503, "Held."), "application/json; charset=utf-8");
    }
}

ordered_json* LoopbackCloud::State::findObject(const std::string& className, const std::string& objectId) {
    for (ordered_json& object : objects[className]) {
        if (object["objectId"] == objectId) {
            return &object;
        }
    }
    return nullptr;
}

void LoopbackCloud::State::answerObjects(const httplib::Request& request, httplib::Response& response) {
    const auto reply = [&response](int status, const std::string& body) {
        response.status = status;
        response.set_content(body, "application/json; charset=utf-8");
    };
    // The checks down to the body's parsing read only the request, constants and the credentials
    // set in the constructor, so they run without the mutex.
    if (request.get_header_value("X-AVOSCloud-Application-Id") != applicationId ||
        request.get_header_value("X-AVOSCloud-Application-Key") != applicationKey) {
        reply(401, errorBody(401, "Unauthorized."));
        return;
    }
    // Tests only the beginning, so "application/json; charset=utf-8" passes as well.
    if (!request.body.empty() && request.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        reply(415, errorBody(107, "Content-Type must be application/json."));
        return;
    }
    const std::string& path = request.path;
    if (path.rfind(CLASSES_PREFIX, 0) != 0) {
        reply(404, errorBody(404, "Unknown path " + path));
        return;
    }
    const std::string rest = path.substr(std::string(CLASSES_PREFIX).size());
    // For "Login/0a" the class is "Login" and the ID "0a". Without a slash `find` gives npos,
    // `substr` takes the whole text and the ID stays empty, meaning the class itself.
    const size_t slash = rest.find('/');
    const std::string className = rest.substr(0, slash);
    const std::string objectId = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (CLASSES.count(className) == 0 || objectId.find('/') != std::string::npos) {
        reply(404, errorBody(101, "Class or object doesn't exist."));
        return;
    }

    json body;
    if (request.method == "POST" || request.method == "PUT") {
        body = json::parse(request.body, nullptr, false);
        // Malformed text parses to a discarded value, so it is refused here along with an empty
        // body, arrays and plain values.
        if (!body.is_object()) {
            reply(400, errorBody(107, "Malformed json object. A json dictionary is expected."));
            return;
        }
    }

    std::lock_guard<std::mutex> lock(mutex);
    if (request.method == "POST" && objectId.empty()) {
        const ordered_json& created = insertObject(className, body);
        reply(201,
              ordered_json{{"objectId", created["objectId"]}, {"createdAt", created["createdAt"]}}.dump());
        return;
    }
    if (request.method == "GET" && objectId.empty()) {
        // An empty condition matches every object, so a GET without `where` lists the whole class.
        json where = json::object();
        if (request.has_param("where")) {
            where = json::parse(request.get_param_value("where"), nullptr, false);
            if (!where.is_object()) {
                reply(400, errorBody(107, "Invalid where clause."));
                return;
            }
        }
        ordered_json results = ordered_json::array();
        for (const ordered_json& object : objects[className]) {
            bool matches = true;
            for (const auto& [key, value] : where.items()) {
                // All keys must match. The `contains` test has to come first, since indexing a
                // const object with a missing key is undefined.
                matches = matches && object.contains(key) && json::parse(object[key].dump()) == value;
            }
            if (matches) {
                results.push_back(object);
            }
        }
        reply(200, ordered_json{{"results", results}}.dump());
        return;
    }
    // An empty ID finds nothing, so a PUT or DELETE on a whole class gets 404.
    ordered_json* object = objectId.empty() ? nullptr : findObject(className, objectId);
    if (object == nullptr) {
        reply(404, errorBody(101, "Object not found."));
        return;
    }
    if (request.method == "GET") {
        reply(200, object->dump());
    } else if (request.method == "PUT") {
        // Merges: fields the body does not name keep their values.
        for (const auto& [key, value] : body.items()) {
            if (!isReservedField(key)) {
                (*object)[key] = value;
            }
        }
        const std::string time = now();
        (*object)["updatedAt"] = time;
        reply(200, ordered_json{{"objectId", objectId}, {"updatedAt", time}}.dump());
    } else if (request.method == "DELETE") {
        auto& list = objects[className];
        // The pointer's distance from the list's start is the object's index: 2 for the third one.
        // Erasing closes the gap, so creation order holds.
        list.erase(list.begin() + (object - list.data()));
        reply(200, "{}");
    } else {
        // Reached, for example, by a POST to an existing object's ID; with an unknown ID it has
        // already got 404.
        reply(405, errorBody(405, "Method not allowed."));
    }
}

} // namespace tools
