#include "tools/LoopbackCloud.h"

#include <httplib.h>

#include <gtest/gtest.h>

using nlohmann::json;
using tools::LoopbackCloud;

namespace {

httplib::Headers cloudHeaders() {
    return {{"X-AVOSCloud-Application-Id", LoopbackCloud::APPLICATION_ID},
            {"X-AVOSCloud-Application-Key", LoopbackCloud::APPLICATION_KEY}};
}

class LoopbackCloudTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test talks to a backend that did
    // not start.
    void SetUp() override {
        ASSERT_TRUE(m_cloud.start());
        m_cloud.setClock(1435541975, 931); // 2015-06-29T01:39:35.931Z
    }

    LoopbackCloud m_cloud;
};

// The port is read at the time of the call, so the backend must be started before a client is
// made.
httplib::Client clientOf(const LoopbackCloud& cloud) {
    return httplib::Client("127.0.0.1", cloud.getPort());
}

} // namespace

TEST_F(LoopbackCloudTest, CreatesUpdatesQueriesAndDeletesObjects) {
    httplib::Client client = clientOf(m_cloud);
    auto created = client.Post("/1.1/classes/Login", cloudHeaders(), R"({"Counter":1})", "application/json");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    const json createdBody = json::parse(created->body);
    EXPECT_EQ(createdBody["createdAt"], "2015-06-29T01:39:35.931Z");
    const std::string objectId = createdBody["objectId"];
    // A new backend numbers its objects from 1, padded with zeros, so this id holds only while
    // this is the first object created in the test.
    EXPECT_EQ(objectId, "000000000000000000000001");

    // 86400 seconds are one day: the expected updatedAt moves from the 29th to the 30th and keeps
    // its time of day.
    m_cloud.advanceClock(86400);
    auto updated =
        client.Put("/1.1/classes/Login/" + objectId, cloudHeaders(), R"({"Counter":2})", "application/json");
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->status, 200);
    EXPECT_EQ(json::parse(updated->body)["updatedAt"], "2015-06-30T01:39:35.931Z");
    EXPECT_EQ(m_cloud.getObjects("Login").at(0)["Counter"], 2);

    m_cloud.createObject("GiftCode", {{"Code", "A&B #1%"}, {"CodeType", "1,2"}});
    m_cloud.createObject("GiftCode", {{"Code", "other"}, {"CodeType", "3"}});
    // The value holds characters with a meaning in a URL. Sent raw, the & would end the parameter
    // and the # would start a fragment, so the query must be encoded below.
    const std::string where = R"({"Code":"A&B #1%"})";
    auto found = client.Get("/1.1/classes/GiftCode?where=" + httplib::detail::encode_query_param(where),
                            cloudHeaders());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->status, 200);
    const json results = json::parse(found->body)["results"];
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["CodeType"], "1,2");
    // Compares the decoded parameter with the text before encoding. It has to come before the next
    // request, since back() is the latest one.
    EXPECT_EQ(m_cloud.getRequests().back().params.at("where"), where);

    auto all = client.Get("/1.1/classes/GiftCode", cloudHeaders());
    EXPECT_EQ(json::parse(all->body)["results"].size(), 2u);

    const std::string giftId = results[0]["objectId"];
    auto deleted = client.Delete("/1.1/classes/GiftCode/" + giftId, cloudHeaders());
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 200);
    EXPECT_EQ(m_cloud.getObjects("GiftCode").size(), 1u);
    // Deleting the same id twice shows that the object is really gone: the second call finds
    // nothing and gets 404.
    auto again = client.Delete("/1.1/classes/GiftCode/" + giftId, cloudHeaders());
    EXPECT_EQ(again->status, 404);
}

TEST_F(LoopbackCloudTest, RejectsMissingKeysUnknownClassesAndBadBodies) {
    httplib::Client client = clientOf(m_cloud);
    struct Row {
        const char* label;
        httplib::Headers headers;
        const char* path;
        const char* body;
        int status;
    };
    httplib::Headers wrongKey = cloudHeaders();
    // Headers is a multimap, so emplace alone would leave the right key in place beside the wrong
    // one.
    wrongKey.erase("X-AVOSCloud-Application-Key");
    wrongKey.emplace("X-AVOSCloud-Application-Key", "wrong");
    const Row rows[] = {
        {"no headers", {}, "/1.1/classes/Login", "{}", 401},
        {"wrong key", wrongKey, "/1.1/classes/Login", "{}", 401},
        {"unknown class", cloudHeaders(), "/1.1/classes/Player", "{}", 404},
        {"other path", cloudHeaders(), "/1.1/batch", "{}", 404},
        {"body not an object", cloudHeaders(), "/1.1/classes/Login", "[1]", 400},
        {"body not json", cloudHeaders(), "/1.1/classes/Login", "Counter=1", 400},
        {"unknown object", cloudHeaders(), "/1.1/classes/Login/ffff", "{}", 404},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The path picks the verb: "/1.1/classes/Login" has no slash after the class and is
        // posted, while "/1.1/classes/Login/ffff" names an object and is put.
        auto response = std::string(row.path).find("/Login/") != std::string::npos
                            ? client.Put(row.path, row.headers, row.body, "application/json")
                            : client.Post(row.path, row.headers, row.body, "application/json");
        // The result is empty when no response came, so it is checked before it is dereferenced.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, row.status);
        EXPECT_TRUE(json::parse(response->body).contains("error")) << response->body;
    }
    // The body and keys would be accepted as JSON; only the content type is wrong.
    auto textBody = client.Post("/1.1/classes/Login", cloudHeaders(), "{}", "text/plain");
    EXPECT_EQ(textBody->status, 415);
    // None of the refused requests may have stored an object on its way to the error.
    EXPECT_TRUE(m_cloud.getObjects("Login").empty());
}

TEST_F(LoopbackCloudTest, AnswersQueuedWrongAnswersLateAnswersAndHeldRequests) {
    httplib::Client client = clientOf(m_cloud);
    m_cloud.queueAnswer({500, "oops"});
    auto wrong = client.Get("/1.1/classes/Configure", cloudHeaders());
    EXPECT_EQ(wrong->status, 500);
    EXPECT_EQ(wrong->body, "oops");
    EXPECT_EQ(client.Get("/1.1/classes/Configure", cloudHeaders())->status, 200)
        << "one queued answer, used once";

    m_cloud.setDelay(0.3);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Get("/1.1/classes/Configure", cloudHeaders())->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    // The delay stays on until it is cleared. Left at 0.3 s it would outlast the 0.2 s read
    // timeout set below, and the held request would time out for the wrong reason.
    m_cloud.setDelay(0);

    m_cloud.setNeverAnswer(true);
    // The arguments are seconds and microseconds, so the client gives up after 0.2 s.
    client.set_read_timeout(0, 200000);
    EXPECT_FALSE(client.Get("/1.1/classes/Configure", cloudHeaders())) << "held: the client times out";
    m_cloud.setNeverAnswer(false);
    // A new client is used because the old one keeps its short read timeout.
    EXPECT_EQ(clientOf(m_cloud).Get("/1.1/classes/Configure", cloudHeaders())->status, 200);
}

// A backend stopped the moment it has started (a test that sends nothing) stops: the stop must not
// come before its listener runs, or the listener would accept for ever and the stop wait with it.
TEST(LoopbackCloudStop, ABackendStoppedRightAfterItsStartStops) {
    // Whether the stop overtakes the listener depends on thread timing, so one round would show
    // little; each round uses a new backend.
    for (int round = 0; round < 200; ++round) {
        LoopbackCloud cloud;
        ASSERT_TRUE(cloud.start());
        cloud.stop();
    }
}
