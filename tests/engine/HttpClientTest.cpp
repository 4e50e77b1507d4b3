/*
 * Sends real HTTP requests to a small server on the same machine and checks what comes back. The
 * client works apart from the test's thread, and its completions are delivered by the director's
 * main loop, so a test has to run frames before it sees an outcome. `send` builds a request that
 * fills an `Outcome`, and `runFramesUntil` turns the loop until that has happened or time is up.
 * The client is shared by the cases, so the fixture gives it a fresh server's origin and a timeout
 * cap before each one.
 */
#include "engine/network/HttpClient.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/network/CurlLibrary.h"
#include "support/TestNetwork.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using nlohmann::json;
using tools::LoopbackCloud;

namespace {

// What one completion reported. The status starts at -1 because 0 is a real result, given when no
// answer arrived; `calls` would reveal a completion delivered twice.
struct Outcome {
    bool completed = false;
    bool succeeded = false;
    int32_t status = -1;
    std::string body;
    std::thread::id thread;
    int calls = 0;
};

const std::vector<std::string> CLOUD_HEADERS = {
    "Content-Type: application/json",
    std::string("X-AVOSCloud-Application-Id: ") + LoopbackCloud::APPLICATION_ID,
    std::string("X-AVOSCloud-Application-Key: ") + LoopbackCloud::APPLICATION_KEY,
};

// Sends a request whose completion fills `outcome`; the test keeps no count of the request.
void send(HttpRequest::Type type, const std::string& url, const std::string& body, Outcome& outcome,
          const std::vector<std::string>& headers = CLOUD_HEADERS) {
    // Starts with one count, which belongs to this function and is given back at the end; from
    // `send` on the client keeps the request alive.
    auto* request = new HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    request->setHeaders(headers);
    request->setRequestData(body.data(), body.size());
    request->setTag("tag-" + url);
    // The outcome is captured by reference, so it must live until the completion has run. The
    // tests keep it on their stack and wait for it before they return.
    request->setResponseCallback(
        [&outcome](bool succeeded, int32_t status, const std::string& answer, HttpRequest* completed) {
            outcome.completed = true;
            outcome.succeeded = succeeded;
            outcome.status = status;
            outcome.body = answer;
            outcome.thread = std::this_thread::get_id();
            ++outcome.calls;
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix and with it that the completion was handed its own request.
            EXPECT_EQ(completed->getTag().rfind("tag-", 0), 0u);
        });
    HttpClient::getInstance()->send(request);
    request->release();
}

// Runs frames until the outcome is in or `seconds` have passed.
bool runFramesUntil(const Outcome& outcome, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!outcome.completed && std::chrono::steady_clock::now() < deadline) {
        // The short sleep gives the network time to work without spinning; the frame after it is
        // what delivers completions that have arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    return outcome.completed;
}

class HttpClientTest : public testing::Test {
protected:
    // The server has to be started before its origin is read. The cap of 5 s lies below the 10 s
    // that `runFramesUntil` waits, so a stuck request ends as a reported failure and not as a test
    // that gives up.
    void SetUp() override {
        ASSERT_TRUE(m_cloud.start());
        HttpClient::getInstance()->setOrigin(m_cloud.getOrigin());
        HttpClient::getInstance()->setTimeoutCap(5.0);
    }

    LoopbackCloud m_cloud;
};

} // namespace

TEST_F(HttpClientTest, SendsTheFourMethodsWithHeadersAndBodyAndCompletesOnTheMainThread) {
    Outcome created;
    send(HttpRequest::Type::POST, "/1.1/classes/Login", R"({"Counter":0})", created);
    ASSERT_TRUE(m_cloud.waitForRequests(1, 10.0));
    // The server already has the request, and this pause leaves time for the answer to reach the
    // client. Without it, the check below could pass merely because nothing had arrived yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(created.completed) << "completions wait for the main loop";
    ASSERT_TRUE(runFramesUntil(created));
    // The completion must run on the thread that turns the main loop, so callbacks may touch the
    // scene without locking.
    EXPECT_EQ(created.thread, std::this_thread::get_id());
    EXPECT_TRUE(created.succeeded);
    EXPECT_EQ(created.status, 201);
    // The server chose this id when it created the object; the PUT and the DELETE below address
    // the object by it.
    const std::string objectId = json::parse(created.body)["objectId"];

    Outcome updated;
    send(HttpRequest::Type::PUT, "/1.1/classes/Login/" + objectId, R"({"Counter":1})", updated);
    ASSERT_TRUE(runFramesUntil(updated));
    EXPECT_TRUE(updated.succeeded);
    EXPECT_EQ(updated.status, 200);
    EXPECT_TRUE(json::parse(updated.body).contains("updatedAt"));

    Outcome queried;
    send(HttpRequest::Type::GET, "/1.1/classes/Login", "", queried);
    ASSERT_TRUE(runFramesUntil(queried));
    // The counter was created as 0, so reading 1 shows that the PUT reached the stored object.
    EXPECT_EQ(json::parse(queried.body)["results"][0]["Counter"], 1);

    Outcome deleted;
    send(HttpRequest::Type::DELETE, "/1.1/classes/Login/" + objectId, "", deleted);
    ASSERT_TRUE(runFramesUntil(deleted));
    EXPECT_TRUE(deleted.succeeded);
    EXPECT_TRUE(m_cloud.getObjects("Login").empty());

    const std::vector<LoopbackCloud::Request> requests = m_cloud.getRequests();
    // Fatal on a mismatch, since the loop and the body checks below index four requests.
    ASSERT_EQ(requests.size(), 4u);
    const char* methods[] = {"POST", "PUT", "GET", "DELETE"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(methods[i]);
        EXPECT_EQ(requests[i].method, methods[i]);
        for (const char* name :
             {"Content-Type", "X-AVOSCloud-Application-Id", "X-AVOSCloud-Application-Key"}) {
            // Exactly one of each: a header that was sent twice fails as well as one that is
            // missing.
            EXPECT_EQ(requests[i].headers.count(name), 1u) << name;
        }
        EXPECT_EQ(requests[i].headers.find("X-AVOSCloud-Application-Key")->second,
                  LoopbackCloud::APPLICATION_KEY);
    }
    EXPECT_EQ(requests[0].body, R"({"Counter":0})");
    EXPECT_EQ(requests[1].body, R"({"Counter":1})");
    EXPECT_EQ(requests[2].body, "");
    EXPECT_EQ(created.calls + updated.calls + queried.calls + deleted.calls, 4) << "one completion each";
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ReportsFailuresWithTheirStatus) {
    // Waits in the server for the next request and replaces its normal answer.
    m_cloud.queueAnswer({500, R"({"code":1,"error":"Internal server error."})"});
    Outcome serverError;
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", serverError);
    ASSERT_TRUE(runFramesUntil(serverError));
    EXPECT_FALSE(serverError.succeeded);
    EXPECT_EQ(serverError.status, 500);
    EXPECT_EQ(serverError.body, R"({"code":1,"error":"Internal server error."})");

    Outcome unauthorized;
    // Passes its own header list without the id and the key, which the server answers with 401. An
    // HTTP error counts as a failure but keeps its real status.
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", unauthorized,
         {"Content-Type: application/json"});
    ASSERT_TRUE(runFramesUntil(unauthorized));
    EXPECT_FALSE(unauthorized.succeeded);
    EXPECT_EQ(unauthorized.status, 401);

    // Nothing listens on this port, so the connection is refused. With no HTTP answer there is no
    // status to pass on, and it is reported as 0.
    HttpClient::getInstance()->setOrigin("http://127.0.0.1:" + std::to_string(testsupport::closedPort()));
    Outcome refused;
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", refused);
    ASSERT_TRUE(runFramesUntil(refused));
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpClientTest, TimesOutAgainstAServerThatNeverAnswers) {
    HttpClient::getInstance()->setTimeoutForConnect(30);
    HttpClient::getInstance()->setTimeoutForRead(30);
    // Both single limits allow 30 s, so only the cap of 0.3 s can end this request early. The 5 s
    // allowed below leave room for a slow machine and still tell the cap from the limits.
    HttpClient::getInstance()->setTimeoutCap(0.3);
    m_cloud.setNeverAnswer(true);
    Outcome held;
    const auto sent = std::chrono::steady_clock::now();
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", held);
    ASSERT_TRUE(runFramesUntil(held, 10.0));
    EXPECT_FALSE(held.succeeded);
    EXPECT_EQ(held.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5)) << "the cap, not the 30 s";
    // The one request did reach the server, so it was the missing answer that ran out of time, and
    // the client did not try again by itself.
    EXPECT_EQ(m_cloud.getRequests().size(), 1u);
}

TEST_F(HttpClientTest, PathsWithoutAnOriginFailAtOnceWithoutLoadingCurlAndAbsoluteUrlsNeedNone) {
    // The process does not bring libcurl in with it: the first request that goes somewhere does. Shown
    // from a fresh process (as ctest runs each test); after an earlier test of the same run sent a
    // request, the library is in already and only the rest is checked.
    const auto curlInProcess = [] {
        // RTLD_NOLOAD asks without loading: the result is null unless the library is already in
        // the process.
        return dlopen(engine::CurlLibrary::fileName(), RTLD_LAZY | RTLD_NOLOAD);
    };
    const bool freshProcess = !engine::CurlLibrary::isLoaded();
    if (freshProcess) {
        EXPECT_EQ(curlInProcess(), nullptr);
    }
    HttpClient::getInstance()->setOrigin("");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("/1.1/classes/Login"), "");
    Outcome noOrigin;
    send(HttpRequest::Type::POST, "/1.1/classes/Login", "{}", noOrigin);
    EXPECT_FALSE(noOrigin.completed) << "even at once, the completion comes from the main loop";
    // One frame is enough, because the failure was known when the request was sent and only its
    // delivery was waiting.
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_TRUE(noOrigin.completed);
    EXPECT_FALSE(noOrigin.succeeded);
    EXPECT_EQ(noOrigin.status, 0);
    EXPECT_TRUE(m_cloud.getRequests().empty());
    if (freshProcess) {
        EXPECT_FALSE(engine::CurlLibrary::isLoaded()) << "a request with nowhere to go starts nothing";
        EXPECT_EQ(curlInProcess(), nullptr);
    }

    Outcome absolute;
    // The origin is still empty here, so success shows that a full URL is used without one. It is
    // also the request that brings the library in.
    send(HttpRequest::Type::GET, m_cloud.getOrigin() + "/1.1/classes/Configure", "", absolute);
    ASSERT_TRUE(runFramesUntil(absolute));
    EXPECT_TRUE(absolute.succeeded);
    EXPECT_TRUE(engine::CurlLibrary::isLoaded());
    EXPECT_NE(curlInProcess(), nullptr);

    // The origin ends in a slash. Paths with and without a leading slash must both be joined to it
    // with exactly one slash.
    HttpClient::getInstance()->setOrigin("http://cloud.example/");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("/1.1/batch"), "http://cloud.example/1.1/batch");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("1.1/batch"), "http://cloud.example/1.1/batch");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("https://other.example/x"), "https://other.example/x");
    // Only a leading scheme makes a URL absolute: a "://" inside a path or query stays below the origin.
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("/1.1/classes/Login/x://y"),
              "http://cloud.example/1.1/classes/Login/x://y");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("x?next=http://y"), "http://cloud.example/x?next=http://y");
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("://y"), "http://cloud.example/://y");
    // A scheme has to begin with a letter, so `1a` is not one and the text is treated as a path
    // below the origin.
    EXPECT_EQ(HttpClient::getInstance()->resolveUrl("1a://y"), "http://cloud.example/1a://y");

    Outcome otherScheme;
    // A full URL, so the origin is not put before it, but its scheme is refused: the request
    // completes as failed and with no content.
    send(HttpRequest::Type::GET, "file:///etc/passwd", "", otherScheme);
    ASSERT_TRUE(runFramesUntil(otherScheme));
    EXPECT_FALSE(otherScheme.succeeded) << "only http and https are spoken";
    EXPECT_EQ(otherScheme.body, "");
}

TEST_F(HttpClientTest, KeepsTheRequestAliveUntilItsCompletionAndTellsTheObserverFirst) {
    std::vector<std::string> seen;
    // The observer is told of the finished request with its final status; it stores the URL as the
    // caller set it, without the origin.
    HttpClient::getInstance()->setObserver([&seen](const HttpRequest& request, bool, int32_t status) {
        seen.push_back(std::string(request.getMethodName()) + " " + request.getUrl() + " " +
                       std::to_string(status));
    });
    auto* request = new HttpRequest();
    // Watches the request without adding a count, so it shows when the last real one is given up.
    engine::WeakRef<HttpRequest> weak(request);
    request->setUrl("/1.1/classes/Configure");
    request->setHeaders(CLOUD_HEADERS);
    int marker = 0;
    request->setUserData(&marker);
    Outcome outcome;
    request->setResponseCallback(
        [&](bool succeeded, int32_t status, const std::string&, HttpRequest* completed) {
            EXPECT_EQ(seen.size(), 1u) << "the observer runs first";
            EXPECT_EQ(completed->getUserData(), &marker);
            outcome.completed = true;
            outcome.succeeded = succeeded;
            outcome.status = status;
        });
    HttpClient::getInstance()->send(request);
    // The test's own count ends here, before an answer can have been delivered; from now on the
    // client's count alone keeps the request alive.
    request->release();
    EXPECT_FALSE(weak.expired()) << "the client holds the request";
    ASSERT_TRUE(runFramesUntil(outcome));
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(weak.expired()) << "and lets it go after the completion";
    EXPECT_EQ(seen, std::vector<std::string>{"GET /1.1/classes/Configure 200"});
    // The client outlives this test, while `seen` is a local that the observer refers to. Leaving
    // it set would make a later request write to a dead vector.
    HttpClient::getInstance()->setObserver(nullptr);
}

TEST_F(HttpClientTest, WaitingForAnswersLeavesTheCompletionsToTheNextFrame) {
    m_cloud.setDelay(0.2);
    Outcome late;
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", late);
    // Blocks until the delayed answer is in but runs no completion itself; the single frame below
    // then delivers it.
    ASSERT_TRUE(HttpClient::getInstance()->waitForAnswers(10.0));
    EXPECT_FALSE(late.completed);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_TRUE(late.completed);
    EXPECT_TRUE(late.succeeded);

    m_cloud.setDelay(0);
    m_cloud.setNeverAnswer(true);
    Outcome held;
    send(HttpRequest::Type::GET, "/1.1/classes/Configure", "", held);
    // Gives up after 0.1 s, well before the client's 5 s cap ends the request, so false here means
    // that an answer is still awaited.
    EXPECT_FALSE(HttpClient::getInstance()->waitForAnswers(0.1)) << "still unanswered";
    m_cloud.setNeverAnswer(false);
    // Only the completion is required, not success. The frames run until the request has ended,
    // because its callback refers to `held` on this stack.
    ASSERT_TRUE(runFramesUntil(held));
}
