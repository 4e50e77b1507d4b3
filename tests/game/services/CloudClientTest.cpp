/*
 * Runs the game's cloud requests (login, configuration, sharing and gift codes) over real HTTP
 * against a backend on the loopback address. A request starts on the profile or on a Screen, and
 * the tests then run director frames until it has been answered. The callback's outcomes are
 * collected in Calls, and the tests compare them with the requests the backend got, the profile in
 * memory and the save on disk. The fixture sets the data folder, the origin and a running scene
 * before anything is sent. Backend mishaps, closed ports and removed screens are used to test the
 * failure paths.
 */
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/GiftCodeLedger.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/TestEnvironment.h"
#include "support/TestNetwork.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using nlohmann::json;
using tools::LoopbackCloud;

namespace {

// The credentials the build gives the client, without their header names.
std::string credential(const std::string& headerLine) {
    // Skips the colon and the space, so "Name: value" gives "value". The line has to contain that
    // separator.
    return headerLine.substr(headerLine.find(": ") + 2);
}

// A screen that sends requests through its own base, as the sign-in screen does.
class Screen : public engine::Node, public Networker {
public:
    static Screen* create() {
        // After autorelease the count from `new` belongs to the pool, so the screen has to be
        // given a parent before the pool lets go of it.
        auto* screen = new Screen();
        screen->init();
        screen->autorelease();
        return screen;
    }
};

// What a test's callback saw: the outcome of each call and the gift-code kind at that moment.
struct Calls {
    std::vector<bool> outcomes;
    std::string codeType;
    Networker::Callback callback() {
        // The callback keeps a pointer to this object, so a Calls has to live until the last
        // answer that may call it. It copies the code kind because the profile's own field can
        // change later.
        return [this](bool success, void*) {
            outcomes.push_back(success);
            codeType = Player::getInstance()->m_strCodeType;
        };
    }
};

// Fixture with a backend, a profile in its first-start state and a running scene with one node as
// main menu, which serves as host for waiting panels.
class CloudClient : public testing::Test {
protected:
    // The backend gets the same credentials as the client, but as bare values, because the
    // client's constants are whole header lines.
    CloudClient() : m_cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key)) {}

    void SetUp() override {
        // Fixes local time at UTC, so conversions to local time give the same day and hour on
        // every machine; tzset makes the change take effect.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::KeyValueStore::setDirectory(testsupport::dataDir());
        // Counts flushes, so a test can tell that nothing was saved or that several changes went
        // into one save.
        engine::KeyValueStore::setFlushObserver([this](size_t) { ++m_nSaves; });
        ASSERT_TRUE(m_cloud.start());
        m_cloud.setClock(1435541975, 931); // 2015-06-29T01:39:35.931Z
        engine::HttpClient* client = engine::HttpClient::getInstance();
        // Sends the client to the loopback backend. Some tests change the origin later to simulate
        // a lost connection.
        client->setOrigin(m_cloud.getOrigin());
        // Shorter than the 10 seconds that runUntil waits, so a request that hangs ends as a
        // failure before the test gives up.
        client->setTimeoutCap(5.0);
        // Keeps the header lines as the client holds them, in the order of the observer's calls.
        // expectRequest pairs them with the backend's requests by index, so a test that replaces
        // this observer cannot use it.
        client->setObserver([this](const engine::HttpRequest& request, bool, int32_t) {
            m_vSentHeaders.push_back(request.getHeaders());
        });

        m_pPlayer = Player::getInstance();
        m_pPlayer->initPlayerFirstTime();
        m_pScene = engine::Scene::create();
        // The scene holds the menu as its child, so the plain pointer stays usable for as long as
        // the scene runs.
        m_pMainMenu = engine::Node::create();
        m_pScene->addChild(m_pMainMenu);
        engine::Director::getInstance()->runWithScene(m_pScene);
        frame();
    }
    // Both observers keep a pointer to this fixture, while the store and the client live on after
    // it. Left in place, they would be called on a destroyed object.
    void TearDown() override {
        engine::KeyValueStore::setFlushObserver(nullptr);
        engine::HttpClient::getInstance()->setObserver(nullptr);
    }

    static void frame() { engine::Director::getInstance()->mainLoop(1.f / 60); }
    // Runs frames until `done` holds or 10 s have passed.
    static bool runUntil(const std::function<bool()>& done) {
        // A steady clock is used because it does not jump when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The short pause gives the network time to work between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        // Asks once more, so a condition that became true in the very last frame still counts.
        return done();
    }
    // Runs frames until every request sent has completed.
    static bool runUntilAnswered() {
        // This also covers follow-up requests, such as the deletion that comes after a gift code's
        // look-up, so a whole exchange can be awaited with one call.
        return runUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; });
    }
    static bool hasWaitingPanel(const engine::Node* host) {
        return host->getChildByTag(Networker::WAITING_PANEL_TAG) != nullptr;
    }
    static json storedProfile() {
        // If nothing has been saved the default gives an empty object, so a missing save shows up
        // as a missing value and not as a parse error.
        return json::parse(engine::KeyValueStore(testsupport::dataDir()).getStringForKey("_0", "{}"));
    }
    static std::string key(const char* name) { return Util::TAG(name); }

    // A header line with an empty value (the build's default credentials) is not sent at all.
    static std::string headerValue(const LoopbackCloud::Request& request, const char* name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? "" : found->second;
    }
    // Checks the request the backend got at `index` (counted from 0) and the header lines the client
    // sent with it.
    void expectRequest(size_t index, const char* method, const std::string& target, const std::string& body) {
        const std::vector<LoopbackCloud::Request> requests = m_cloud.getRequests();
        // A failed ASSERT leaves this helper but not the calling test, and the index is not used
        // after it.
        ASSERT_LT(index, requests.size());
        const LoopbackCloud::Request& request = requests[index];
        EXPECT_EQ(request.method, method);
        EXPECT_EQ(request.target, target);
        EXPECT_EQ(request.body, body);
        EXPECT_EQ(headerValue(request, "Content-Type"), "application/json");
        EXPECT_EQ(headerValue(request, "X-AVOSCloud-Application-Id"), credential(Networker::Application_Id));
        EXPECT_EQ(headerValue(request, "X-AVOSCloud-Application-Key"), credential(Networker::REST_API_Key));
        ASSERT_LT(index, m_vSentHeaders.size());
        // Compares the complete lines, names included, and their order. This also covers
        // credentials with empty values, which the backend does not see.
        EXPECT_EQ(m_vSentHeaders[index],
                  (std::vector<std::string>{"Content-Type: application/json", Networker::Application_Id,
                                            Networker::REST_API_Key}));
    }

    LoopbackCloud m_cloud;
    Player* m_pPlayer = nullptr;
    engine::Scene* m_pScene = nullptr;
    engine::Node* m_pMainMenu = nullptr;
    std::vector<std::vector<std::string>> m_vSentHeaders;
    // Flushes since SetUp installed the observer. The set-up of the profile comes after that, so
    // the tests that expect 0 also rely on it not saving.
    int m_nSaves = 0;
};

} // namespace

// Follows one profile through three logins: the first makes the record, one on the same day
// changes nothing locally, and one on the next day counts again.
TEST_F(CloudClient, FirstLoginCreatesTheRecordAndLaterLoginsUpdateItByItsId) {
    Calls calls;
    m_pPlayer->cloudLogin(calls.callback());
    // A login is given no host node, so it must not put a waiting panel on the menu.
    EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
    ASSERT_TRUE(runUntil([&] { return !calls.outcomes.empty(); }));
    // The request carries the counter as it was before the login. It goes up only when the answer
    // arrives, so the backend gets 0 while the profile ends at 1.
    expectRequest(0, "POST", "/1.1/classes/Login", R"({"Counter":0})");
    EXPECT_EQ(calls.outcomes, std::vector<bool>{true});
    const std::string objectId = m_cloud.getObjects("Login").at(0)["objectId"];
    EXPECT_EQ(m_pPlayer->m_strLoginID, objectId);
    EXPECT_EQ(m_pPlayer->m_nLoginCounter, 1);
    EXPECT_TRUE(m_pPlayer->m_bNewDay);
    EXPECT_EQ(m_pPlayer->m_nLoginTime, Networker::decodeUtcTime("2015-06-29T01:39:35.931Z"));
    // The answer's time is 01:39, but the hour is expected to be 0: the stored server time stands
    // for the day, not for the moment.
    EXPECT_EQ(m_pPlayer->m_tmServerTime.tm_hour, 0);
    EXPECT_EQ(storedProfile()[key(Player::KEY_LoginID)], objectId) << "the new record's id is saved at once";

    // The same day: the record is updated, the counter stays.
    m_pPlayer->m_bNewDay = false;
    m_cloud.advanceClock(3600);
    m_pPlayer->cloudLogin(calls.callback());
    ASSERT_TRUE(runUntil([&] { return calls.outcomes.size() == 2; }));
    expectRequest(1, "PUT", "/1.1/classes/Login/" + objectId, R"({"Counter":1})");
    // The flag was cleared just before this login, so false shows that an answer from the same day
    // does not set it again.
    EXPECT_FALSE(m_pPlayer->m_bNewDay);
    EXPECT_EQ(m_pPlayer->m_nLoginCounter, 1);

    // The next day.
    m_cloud.advanceClock(86400);
    m_pPlayer->cloudLogin(calls.callback());
    ASSERT_TRUE(runUntil([&] { return calls.outcomes.size() == 3; }));
    // The counter sent is still 1, because the second login did not raise it.
    expectRequest(2, "PUT", "/1.1/classes/Login/" + objectId, R"({"Counter":1})");
    EXPECT_TRUE(m_pPlayer->m_bNewDay);
    EXPECT_EQ(m_pPlayer->m_nLoginCounter, 2);
    EXPECT_EQ(m_cloud.getObjects("Login").size(), 1u);
    // The backend stays one behind the profile, since it got the value from before the increase.
    // The save on disk already has 2.
    EXPECT_EQ(m_cloud.getObjects("Login").at(0)["Counter"], 1);
    EXPECT_EQ(storedProfile()[key(Player::KEY_LoginCounter)], 2);
}

TEST_F(CloudClient, ConfigurationSwitchesAreWrittenIntoTheProfileAndSaved) {
    // The switches arrive as the strings "1" and "0", whereas the cast version is a number, so the
    // client has to read both forms.
    m_cloud.createObject("Configure", {{"GDT_AD", "1"},
                                       {"domob_video", "0"},
                                       {"WeChatShare", "1"},
                                       {"CastVersion", 3},
                                       {"Boardcast", "Server maintenance at nine"}});
    // One below the version in the answer, so the broadcast is a new one for this profile.
    m_pPlayer->m_nWebCastVersion = 2;
    Calls calls;
    m_pPlayer->cloudConfigure(calls.callback());
    ASSERT_TRUE(runUntil([&] { return !calls.outcomes.empty(); }));
    expectRequest(0, "GET", "/1.1/classes/Configure", "");
    EXPECT_EQ(calls.outcomes, std::vector<bool>{true});
    EXPECT_TRUE(m_pPlayer->m_bGdtAd);
    EXPECT_FALSE(m_pPlayer->m_bDomobVideo);
    EXPECT_FALSE(m_pPlayer->m_bTestAd4AppStore);
    EXPECT_EQ(m_pPlayer->m_strBroadcast, "Server maintenance at nine");
    // The new version is held as pending here; it is a separate field from the version the profile
    // already had.
    EXPECT_EQ(m_pPlayer->m_nPendingCastVersion, 3);
    // The whole answer is stored with a single flush and not with one for each setting.
    EXPECT_EQ(m_nSaves, 1);
}

TEST_F(CloudClient, AGiftCodeIsFoundDeletedAndOnlyThenReported) {
    // Quotes, a backslash, query syntax and a percent sign stay inside the where-clause's string.
    const std::string code = "A&B #1% \"x\\y\"=z";
    // The kind "4,30" stands for a reward of 30 diamonds, as the test of failed deletions below
    // shows.
    m_cloud.createObject("GiftCode", {{"Code", code}, {"CodeType", "4,30"}});
    // A second code that does not match, to show that the deletion hits the record found and no
    // other.
    m_cloud.createObject("GiftCode", {{"Code", "other"}, {"CodeType", "3,500"}});
    Calls calls;
    size_t codesWhenCalled = 0;
    bool panelWhenCalled = false;
    const Networker::Callback report = calls.callback();
    // The wrapper looks at the backend and at the panel at the moment of the call and then passes
    // the result on. After the call it would be too late to see which came first.
    m_pPlayer->exchangeGiftCode(
        code,
        [&](bool success, void* data) {
            codesWhenCalled = m_cloud.getObjects("GiftCode").size();
            panelWhenCalled = hasWaitingPanel(m_pMainMenu);
            report(success, data);
        },
        m_pMainMenu);
    EXPECT_TRUE(hasWaitingPanel(m_pMainMenu));
    ASSERT_TRUE(runUntil([&] { return !calls.outcomes.empty(); }));
    const std::string where = R"({"Code":"A&B #1% \"x\\y\"=z"})";
    // The where-clause is encoded as one piece. The next check reads it back decoded as a single
    // parameter, so the & and = inside the code have not split the query.
    expectRequest(0, "GET", "/1.1/classes/GiftCode?where=" + Networker::EncodeURL(where), "");
    EXPECT_EQ(m_cloud.getRequests().at(0).params, (std::map<std::string, std::string>{{"where", where}}));
    // The backend numbers its records from 1, so this is the first code created above.
    expectRequest(1, "DELETE", "/1.1/classes/GiftCode/000000000000000000000001", "");
    EXPECT_EQ(calls.outcomes, std::vector<bool>{true});
    EXPECT_EQ(calls.codeType, "4,30");
    EXPECT_EQ(codesWhenCalled, 1u) << "told only after the deletion";
    EXPECT_TRUE(panelWhenCalled) << "the panel waits for the deletion too";
    EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
    ASSERT_EQ(m_cloud.getObjects("GiftCode").size(), 1u);
    EXPECT_EQ(m_cloud.getObjects("GiftCode").at(0)["Code"], "other");

    // The sign-in screen empties the kind after granting; the same code again finds nothing.
    m_pPlayer->m_strCodeType.clear();
    // An unknown code still calls back with true, because the look-up itself worked. The caller
    // has to look at the code kind, which is empty here, to see that there is nothing to grant.
    m_pPlayer->exchangeGiftCode(code, calls.callback(), m_pMainMenu);
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(calls.outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(calls.codeType, "");
    // The look-up and deletion of the first exchange plus the look-up of the second.
    EXPECT_EQ(m_cloud.getRequests().size(), 3u) << "nothing to delete";
}

// A code is granted when, and only when, the backend has deleted it. A deletion whose answer is no
// success is followed by one more look-up: the code gone (the answer was lost after the deletion) is
// granted; still there, it is not and stays redeemable. A look-up that fails as well leaves the code
// pending, and finishing the pending codes (as a start does) settles it the same way.
TEST_F(CloudClient, AGiftCodeWhoseDeletionIsNoSuccessIsGrantedOnlyWhenALookUpFindsItGone) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::closedPort());
    // In a mishap the first value tells whether the deletion is carried out and the second is the
    // status answered. Take the last row: the code is deleted, the answer is 502 and the look-up
    // fails, so the callback gets false, no diamonds are added and the code stays pending.
    // Finishing it later finds the code gone and adds the 30.
    const struct {
        const char* label;
        LoopbackCloud::Mishap deletion;
        bool lookUpLost; // the connection lost from the deletion's answer on
        bool outcome;
        int32_t diamondsAtOnce;
        bool pending;
        int32_t diamondsFinally; // once the pending codes are finished
        bool codeLeft;
    } rows[] = {
        {"answer lost after the deletion", {true, 502}, false, true, 30, false, 30, false},
        {"deletion refused", {false, 500}, false, false, 0, false, 0, true},
        {"deletion refused, look-up lost", {false, 500}, true, false, 0, true, 0, true},
        {"answer lost after the deletion, look-up lost", {true, 502}, true, false, 0, true, 30, false},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string code = "GIFT" + std::to_string(++number);
        const std::string objectId = m_cloud.createObject("GiftCode", {{"Code", code}, {"CodeType", "4,30"}});
        m_cloud.queueMishap("DELETE", row.deletion);
        // Replaces the fixture's observer, and is itself replaced in the next round, as it refers
        // to the current row. Moving the origin to a closed port once the deletion has been
        // answered makes the look-up that follows fail.
        client->setObserver([&](const engine::HttpRequest& request, bool, int32_t) {
            if (request.getTag() == "deleteGiftCode" && row.lookUpLost) {
                client->setOrigin(closed);
            }
        });
        // The zero is saved as well, since the checks read the file: without the save it could
        // still hold the 30 of an earlier row.
        m_pPlayer->m_nDiamond = 0;
        m_pPlayer->save2Flash();
        Calls calls;
        m_pPlayer->exchangeGiftCode(code, calls.callback(), m_pMainMenu);
        ASSERT_TRUE(runUntilAnswered());
        EXPECT_EQ(calls.outcomes, std::vector<bool>{row.outcome});
        EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
        EXPECT_EQ(m_pPlayer->m_nDiamond, row.diamondsAtOnce);
        // Read back from the file: the grant and the pending mark's end land in the same save.
        const engine::KeyValueStore saved(testsupport::dataDir());
        EXPECT_EQ(storedProfile()[key(Player::KEY_Diamond)], row.diamondsAtOnce);
        // The pending entry is searched for the record's id, so it has to name this code and not
        // merely be filled.
        EXPECT_EQ(saved.getStringForKey(GiftCodeLedger::PENDING_KEY).find(objectId) != std::string::npos,
                  row.pending);

        // The connection is back before the pending codes are finished, as at a later start of the
        // game.
        client->setOrigin(m_cloud.getOrigin());
        Networker::finishPendingGiftCodes();
        ASSERT_TRUE(runUntilAnswered());
        // For rows that were settled at once this shows that finishing does not grant a second
        // time.
        EXPECT_EQ(m_pPlayer->m_nDiamond, row.diamondsFinally);
        EXPECT_EQ(storedProfile()[key(Player::KEY_Diamond)], row.diamondsFinally);
        EXPECT_TRUE(GiftCodeLedger::pending().empty());
        EXPECT_EQ(engine::KeyValueStore(testsupport::dataDir()).getStringForKey(GiftCodeLedger::PENDING_KEY),
                  "");
        const auto codes = m_cloud.getObjects("GiftCode");
        EXPECT_EQ(std::any_of(codes.begin(), codes.end(), [&](const json& c) { return c["Code"] == code; }),
                  row.codeLeft);
        m_pPlayer->m_strCodeType.clear();
    }
    // Finishing again finds nothing to do: each code was granted at most once.
    Networker::finishPendingGiftCodes();
    // Nothing is pending any more, so no request is sent and there is nothing to wait for.
    EXPECT_EQ(client->getPendingCount(), 0u);
    EXPECT_EQ(m_pPlayer->m_nDiamond, 30);
    // Puts the saved profile back to no diamonds at the end.
    m_pPlayer->m_nDiamond = 0;
    m_pPlayer->save2Flash();
}

// Covers three look-ups that must not lead to a deletion: no record, a kind without an amount, and
// a record without a kind.
TEST_F(CloudClient, AnUnknownCodeOrAKindTheClientRejectsIsLeftOnTheBackend) {
    m_cloud.createObject("GiftCode", {{"Code", "ODD"}, {"CodeType", "4"}});
    m_cloud.createObject("GiftCode", {{"Code", "NONE"}});
    const struct {
        const char* code;
        // With no record the kind keeps its earlier value "before". A record that was found
        // overwrites it, with "4" or with an empty string.
        const char* codeType; // the kind the callback finds
    } rows[] = {{"UNKNOWN", "before"}, {"ODD", "4"}, {"NONE", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        m_pPlayer->m_strCodeType = "before";
        Calls calls;
        m_pPlayer->exchangeGiftCode(row.code, calls.callback(), m_pMainMenu);
        ASSERT_TRUE(runUntilAnswered());
        // The callback gets true in all three cases, because the backend's answer was usable; it
        // tells nothing about a reward.
        EXPECT_EQ(calls.outcomes, std::vector<bool>{true});
        EXPECT_EQ(calls.codeType, row.codeType);
        // The last request is still the look-up, so the code was not deleted.
        EXPECT_EQ(m_cloud.getRequests().back().method, "GET");
        EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
    }
    EXPECT_EQ(m_cloud.getObjects("GiftCode").size(), 2u);
}

TEST_F(CloudClient, FailuresCallBackFalseOnceRemoveTheWaitingPanelAndChangeNothing) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const struct {
        const char* label;
        std::function<void()> arrange;
    } rows[] = {
        {"server error",
         [&] {
             // Two answers are queued because each round sends two requests, the share and the
             // gift code.
             for (int i = 0; i < 2; ++i) {
                 m_cloud.queueAnswer({500, R"({"code":1,"error":"Internal server error."})"});
             }
         }},
        {"refused",
         [&] { client->setOrigin("http://127.0.0.1:" + std::to_string(testsupport::closedPort())); }},
        {"no origin", [&] { client->setOrigin(""); }},
        // last: the held requests go on to the backend once released
        {"time-out",
         [&] {
             m_cloud.setNeverAnswer(true);
             client->setTimeoutCap(0.3);
         }},
    };
    // With an id in place the share updates a record instead of making one, and the check below
    // can show that a failure does not clear the id.
    m_pPlayer->m_strLoginID = "000000000000000000000009";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        row.arrange();
        Calls share;
        Calls gift;
        m_pPlayer->weChatShareLog(share.callback(), m_pMainMenu);
        m_pPlayer->exchangeGiftCode("CODE", gift.callback(), m_pMainMenu);
        m_pPlayer->m_callback = share.callback(); // each completion calls the object's newest callback
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(runUntilAnswered());
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5))
            << "the cap, not the 30 s";
        // Both failures arrive at the share's callback, as it was the newest one when they
        // completed. The gift callback had been replaced by then and is not called.
        EXPECT_EQ(share.outcomes, (std::vector<bool>{false, false}));
        EXPECT_EQ(gift.outcomes, std::vector<bool>{});
        EXPECT_FALSE(hasWaitingPanel(m_pMainMenu)) << "both panels removed";
        EXPECT_EQ(m_pPlayer->m_nDiamond, 0);
        EXPECT_EQ(m_pPlayer->m_nWeChatTime, 0);
        EXPECT_EQ(m_pPlayer->m_strLoginID, "000000000000000000000009");
        // Undoes whatever the row arranged, so the next round starts with a working backend and
        // the usual limit.
        m_cloud.setNeverAnswer(false);
        client->setTimeoutCap(5.0);
        client->setOrigin(m_cloud.getOrigin());
    }
    EXPECT_EQ(m_nSaves, 0);
}

// A request may outlive the object that sent it. The answer still has to be processed for the
// profile and the panel removed, but the callback of the closed screen may not run.
TEST_F(CloudClient, AScreenClosedBeforeItsAnswerLosesOnlyItsCallback) {
    m_cloud.createObject("GiftCode", {{"Code", "GIFT"}, {"CodeType", "4,30"}});
    // The delay makes sure that the screen is removed before the first answer arrives.
    m_cloud.setDelay(0.2);
    bool called = false;
    const auto mark = [&called](bool, void*) { called = true; };

    Screen* signLayer = Screen::create();
    m_pScene->addChild(signLayer);
    frame(); // the pool lets go: the scene holds the screen's only count
    const engine::WeakRef<engine::Node> watch(signLayer);
    // The first panel sits on the screen and goes away with it. The second sits on the main menu,
    // outlives the screen and has to be removed by the answer.
    signLayer->weChatShareLog(mark, signLayer);
    signLayer->exchangeGiftCode("GIFT", mark, m_pMainMenu);
    m_pPlayer->m_bSuppressCallback = true;
    // Drops the last count on the screen and destroys it while both requests are still open.
    signLayer->removeFromParent();
    ASSERT_TRUE(watch.expired()) << "the screen is gone before the answers";

    ASSERT_TRUE(runUntilAnswered());
    EXPECT_FALSE(called);
    EXPECT_EQ(m_pPlayer->m_nDiamond, 10) << "the share answer is still handled";
    EXPECT_EQ(storedProfile()[key(Player::KEY_Diamond)], 10);
    // The look-up's answer is handled as far as storing the kind, but no deletion follows.
    EXPECT_EQ(m_pPlayer->m_strCodeType, "4,30");
    EXPECT_EQ(m_cloud.getObjects("GiftCode").size(), 1u) << "a code nobody waits for stays redeemable";
    EXPECT_TRUE(GiftCodeLedger::pending().empty());
    EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
    EXPECT_FALSE(m_pPlayer->m_bSuppressCallback);
}

// A copy of the profile is made and destroyed while the original waits for an answer. Destroying
// the copy must not make the request look as if its sender were gone.
TEST_F(CloudClient, AGoneCopyOfTheProfileDoesNotSilenceTheProfile) {
    Calls calls;
    m_pPlayer->cloudConfigure(calls.callback());
    { const Player snapshot(*m_pPlayer); }
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(calls.outcomes, std::vector<bool>{true});
}

TEST_F(CloudClient, ASuccessAnswerThatIsNotUsableIsAFailureAndChangesNothing) {
    // Each body is sent with status 200, so the failure has to be found in the content. The rows
    // cover text that is not JSON, missing or unreadable fields, and ids that do not fit into a
    // path.
    const struct {
        const char* label;
        const char* body;
        std::function<void(Networker::Callback)> send;
    } rows[] = {
        {"login, not JSON", "<html>busy</html>", [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        {"login, no time", R"({"objectId":"abc"})", [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        {"login, unreadable time", R"({"updatedAt":"soon"})",
         [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        {"share, empty object", "{}",
         [&](Networker::Callback c) { m_pPlayer->weChatShareLog(c, m_pMainMenu); }},
        {"share, no id", R"({"createdAt":"2015-06-29T01:39:35.931Z"})",
         [&](Networker::Callback c) { m_pPlayer->weChatShareLog(c, m_pMainMenu); }},
        {"configuration, not JSON", "", [&](Networker::Callback c) { m_pPlayer->cloudConfigure(c); }},
        {"configuration, no results", R"({"error":"x"})",
         [&](Networker::Callback c) { m_pPlayer->cloudConfigure(c); }},
        {"gift code, not JSON", "null",
         [&](Networker::Callback c) { m_pPlayer->exchangeGiftCode("X", c, m_pMainMenu); }},
        {"gift code, record without id", R"({"results":[{"CodeType":"4,30"}]})",
         [&](Networker::Callback c) { m_pPlayer->exchangeGiftCode("X", c, m_pMainMenu); }},
        {"login, a broken date", R"({"createdAt":"xx-yy-zzTaa:bb:cc","objectId":"abc"})",
         [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        // Ids that would aim later requests elsewhere: another host, another resource, a query.
        {"login, an id holding a scheme", R"({"createdAt":"2015-06-29T01:39:35.931Z","objectId":"x://y"})",
         [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        {"login, an id climbing the path",
         R"({"createdAt":"2015-06-29T01:39:35.931Z","objectId":"../Login/abc"})",
         [&](Networker::Callback c) { m_pPlayer->cloudLogin(c); }},
        {"share, an id with a query", R"({"createdAt":"2015-06-29T01:39:35.931Z","objectId":"a?b=1"})",
         [&](Networker::Callback c) { m_pPlayer->weChatShareLog(c, m_pMainMenu); }},
        {"gift code, an id with a slash", R"({"results":[{"objectId":"1/../2","CodeType":"4,30"}]})",
         [&](Networker::Callback c) { m_pPlayer->exchangeGiftCode("X", c, m_pMainMenu); }},
    };
    m_pPlayer->m_strLoginID = "";
    // Numbers that no answer in the table would give, so a partly processed answer would show in
    // the checks below.
    m_pPlayer->m_nLoginCounter = 5;
    m_pPlayer->m_nLoginTime = 77;
    m_pPlayer->m_bGdtAd = true;
    m_pPlayer->m_strCodeType = "";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Queued before sending, so this answer is used in place of the backend's own.
        m_cloud.queueAnswer({200, row.body});
        Calls calls;
        row.send(calls.callback());
        ASSERT_TRUE(runUntilAnswered());
        EXPECT_EQ(calls.outcomes, std::vector<bool>{false});
        EXPECT_FALSE(hasWaitingPanel(m_pMainMenu));
        // An answer is either used as a whole or not at all: a valid time next to a bad id must
        // not change the login time either.
        EXPECT_EQ(m_pPlayer->m_strLoginID, "");
        EXPECT_EQ(m_pPlayer->m_nLoginCounter, 5);
        EXPECT_EQ(m_pPlayer->m_nLoginTime, 77);
        EXPECT_FALSE(m_pPlayer->m_bNewDay);
        EXPECT_EQ(m_pPlayer->m_nDiamond, 0);
        EXPECT_TRUE(m_pPlayer->m_bGdtAd);
        EXPECT_EQ(m_pPlayer->m_strCodeType, "");
    }
    EXPECT_EQ(m_nSaves, 0);
    // One request for each row, so the gift-code rows stop after the look-up.
    EXPECT_EQ(m_cloud.getRequests().size(), std::size(rows)) << "no deletion was sent";
}

// A profile saved by an earlier build may hold any id: it goes out as one encoded path segment.
TEST_F(CloudClient, AStoredIdIsSentAsOnePathSegment) {
    for (const char* id : {"../Configure", "a?where=x", "x://elsewhere.example/"}) {
        SCOPED_TRACE(id);
        m_pPlayer->m_strLoginID = id;
        // The answer does not matter for this test, so the login is simply refused; what counts is
        // the address it was sent to.
        m_cloud.queueAnswer({404, "{}"});
        Calls calls;
        m_pPlayer->cloudLogin(calls.callback());
        ASSERT_TRUE(runUntilAnswered());
        // The list of requests grows over the rounds, so the newest one is taken.
        const LoopbackCloud::Request request = m_cloud.getRequests().back();
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.target, "/1.1/classes/Login/" + Networker::EncodeURL(id));
    }
}

// The flag holds for one answer. It is cleared after a success as well as after a failure, and the
// login itself still counts.
TEST_F(CloudClient, ASuppressedLoginCallsNoCallbackAndClearsTheFlag) {
    Calls calls;
    m_pPlayer->m_bSuppressCallback = true;
    m_pPlayer->cloudLogin(calls.callback());
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(m_pPlayer->m_nLoginCounter, 1) << "the answer is handled";
    EXPECT_FALSE(m_pPlayer->m_bSuppressCallback);

    // Has to be set again, because the first answer has already cleared it.
    m_pPlayer->m_bSuppressCallback = true;
    m_cloud.queueAnswer({503, "{}"});
    m_pPlayer->cloudLogin(calls.callback());
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_FALSE(m_pPlayer->m_bSuppressCallback);
    EXPECT_EQ(calls.outcomes, std::vector<bool>{});
}

// Two shares on the same server day. The first makes the login record, because the profile has no
// id yet, and grants 10 diamonds; the second only updates the record.
TEST_F(CloudClient, TheShareRewardIsGrantedOncePerServerDay) {
    Calls calls;
    m_pPlayer->weChatShareLog(calls.callback(), m_pMainMenu);
    ASSERT_TRUE(runUntil([&] { return !calls.outcomes.empty(); }));
    expectRequest(0, "POST", "/1.1/classes/Login", R"({"Counter":0})");
    const std::string objectId = m_cloud.getObjects("Login").at(0)["objectId"];
    EXPECT_EQ(m_pPlayer->m_strLoginID, objectId) << "the share made the record";
    EXPECT_EQ(m_pPlayer->m_nLoginCounter, 0) << "the share does not count logins";

    // Ten minutes later is still the same day by the backend's clock.
    m_cloud.advanceClock(600);
    m_pPlayer->weChatShareLog(calls.callback(), m_pMainMenu);
    ASSERT_TRUE(runUntilAnswered());
    expectRequest(1, "PUT", "/1.1/classes/Login/" + objectId, R"({"Counter":0})");
    // The backend accepts both requests, yet the second callback gets false, which here means that
    // no reward was granted.
    EXPECT_EQ(calls.outcomes, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_pPlayer->m_nDiamond, 10);
    // Still the time of the first share; the refused one does not move it.
    EXPECT_EQ(m_pPlayer->m_nWeChatTime, Networker::decodeUtcTime("2015-06-29T01:39:35.931Z"));
    EXPECT_EQ(storedProfile()[key(Player::KEY_Diamond)], 10);
}

// The callback removes the screen that sent the request, which also hosts the waiting panel, so
// after the call neither of them may be touched by the code handling the answer.
TEST_F(CloudClient, ACallbackMayCloseTheScreenThatSentTheRequestAndHostsItsPanel) {
    Screen* signLayer = Screen::create();
    m_pScene->addChild(signLayer);
    // After this frame the scene alone holds the screen, so removing it inside the callback really
    // destroys it.
    frame();
    const engine::WeakRef<engine::Node> watch(signLayer);
    std::vector<bool> outcomes;
    signLayer->weChatShareLog(
        [&outcomes, signLayer](bool success, void*) {
            // The outcome is noted first, because removing the screen may destroy the callback
            // that is running.
            outcomes.push_back(success);
            signLayer->removeFromParent();
        },
        signLayer);
    EXPECT_TRUE(hasWaitingPanel(signLayer));
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(watch.expired());
    // The reward belongs to the shared profile and not to the screen, so it stays after the screen
    // is gone.
    EXPECT_EQ(m_pPlayer->m_nDiamond, 10);
}
