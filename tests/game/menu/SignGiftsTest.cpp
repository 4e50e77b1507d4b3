// The sign-in screen's gift-code and share tabs against the loopback backend: what a code grants and
// shows, the code used up only once the backend has deleted it, the share reward once a server day,
// and the platform's share report.
#include "engine/network/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Supply.h"
#include "game/services/GiftCodeLedger.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "game/ui/ToastLayer.h"
#include "support/MenuFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestNetwork.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Cuts the value out of a "Name: value" line: in "Key: abc" the separator is at 3, so the text
// from 5 on, "abc", is returned. The line has to contain a colon followed by a space.
std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

class SignGiftsTest : public testsupport::MenuFixture {
protected:
    // The backend gets the very id and key the game's own request headers carry, so the two sides
    // agree without a copy of the values in the tests.
    SignGiftsTest() : cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key)) {}

    // The backend must be running before its origin is handed to the client, and the client must
    // point there before the menu exists, so nothing the menu sends can go elsewhere. Coins,
    // diamonds and supplies start empty, so the totals a test checks are the rewards alone.
    void SetUp() override {
        MenuFixture::SetUp();
        setenv("TZ", "UTC", 1);
        ASSERT_TRUE(cloud.start());
        cloud.setClock(1435541975); // 2015-06-29T01:39:35Z
        engine::HttpClient* client = engine::HttpClient::getInstance();
        client->setOrigin(cloud.getOrigin());
        client->setTimeoutCap(5.0);
        player()->m_nCoin = 0;
        player()->m_nDiamond = 0;
        player()->m_nGuideStep2 = 1;
        player()->m_vSupplies.clear();
        menu = MainMenuScene::create();
        scene->addChild(menu);
        runPastMenuEntry();
    }
    // The HTTP client is a shared instance that outlives the test, while an observer set by a test
    // refers to that test's local variables. It is therefore taken off before the rest of the
    // fixture is torn down.
    void TearDown() override {
        engine::HttpClient::getInstance()->setObserver(nullptr);
        MenuFixture::TearDown();
    }

    // The award view, as the main menu's award button opens it, on its gift-code tab.
    SignLayer* openGiftTab() {
        // The type is a static member read when the layer is created, so it has to be set first.
        // The menu then owns the returned layer; tests that open several remove each one before
        // the next.
        SignLayer::s_SignLayerType = SignLayer::AWARD_VIEW;
        SignLayer* layer = SignLayer::createSignLayer(2);
        menu->addChild(layer, SignLayer::Z_ORDER, SignLayer::NAME);
        layer->tabButtonCallback(layer->m_ptrGiftExchangeTabButton, TouchType::ENDED);
        return layer;
    }

    // Runs frames until every request sent has been answered (at most 10 s).
    void runUntilAnswered() {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop runs one frame before it first looks at the count. Work that is put off to the
        // next frame, such as a share report, thus gets to send its request before zero pending is
        // taken as finished.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runFrames(1);
        } while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline);
        // A failed assertion leaves only this helper; the calling test continues and its own
        // checks then fail as well.
        ASSERT_EQ(client->getPendingCount(), 0);
    }

    // Types the code into the tab's field as a player does and taps the exchange button.
    void redeem(SignLayer* layer, const std::string& code) {
        // The tap has to give the field the keyboard before text can be inserted. The helper
        // returns with the request merely started, so a caller that wants the outcome runs frames
        // until it is answered.
        tapWidget(layer->m_ptrGiftExchangeTextField);
        ASSERT_TRUE(layer->m_ptrGiftExchangeTextField->isAttachedWithIME());
        layer->m_ptrGiftExchangeTextField->insertText(code);
        tapWidget(layer->m_ptrGiftExchangeButton);
    }

    // The toast's text on the layer, empty without one.
    static std::string toastOn(const SignLayer* layer) {
        // Takes the first toast in child order, so a test that wants a particular toast should
        // work on a freshly opened layer.
        for (engine::Node* child : layer->getChildren()) {
            if (auto* toast = dynamic_cast<ToastLayer*>(child)) {
                return toast->getContentLabel()->getString();
            }
        }
        return "";
    }
    static int dialogsOn(const SignLayer* layer) {
        int count = 0;
        for (engine::Node* child : layer->getChildren()) {
            // The comparison counts as 1 for a dialog and 0 for any other child.
            count += dynamic_cast<DialogBoxLayer*>(child) != nullptr;
        }
        return count;
    }
    // The names of the dialog host's gift panels that show.
    static std::vector<std::string> giftPanelsShown(const DialogBoxLayer* dialog) {
        std::vector<std::string> shown;
        for (engine::ui::Layout* panel :
             {dialog->m_ptrGift1Panel, dialog->m_ptrGift2Panel, dialog->m_ptrGift3Panel}) {
            // Reads each panel's own flag, in the order Gift1, Gift2, Gift3, so a result with one
            // name also proves that the other two are hidden.
            if (panel->isVisible()) {
                shown.push_back(panel->getName());
            }
        }
        return shown;
    }

    // A value of the store as its file holds it.
    static std::string storedText(const std::string& key) {
        // Opens a new store on the data directory at each call, so a value the game holds only in
        // memory and has not written does not appear here.
        return engine::KeyValueStore(testsupport::dataDir()).getStringForKey(key);
    }

    tools::LoopbackCloud cloud;
    // Not owned here: the scene holds the menu as its child.
    MainMenuScene* menu = nullptr;
};

// A label the reply wrote carries the reward panels' character offset; one left alone keeps the
// layout's text and offset.
std::string written(const engine::ui::TextAtlas* label) {
    // The offset acts as the marker for a written label, so a reward of 0 that was really written
    // reads "0" and can be told from a label nobody touched.
    return label->getCharacterOffset() == -7.f ? label->getString() : "(untouched)";
}

} // namespace

// The code's type is a list of item and count pairs: 0 is coal, 1 heal bottles, 2 drugs, 3 coins
// and 4 diamonds. So "0,2,1,3,2,5" grants 2 coal, 3 bottles and 5 drugs. The number of pairs picks
// the panel: one shows Gift3, two Gift2, three Gift1, and four grant their rewards with no dialog
// at all.
TEST_F(SignGiftsTest, EachRewardListGrantsShowsAndSavesAsItReads) {
    struct Case {
        const char* label;
        const char* codeType;
        int32_t diamondsBefore, coalBefore;
        int32_t coins, diamonds, coal, healBottles, drugs; // afterwards
        const char* panel;                                 // shown, "" none; null: no host at all
        const char* diamondLabel;                          // Gift2 and Gift3
        const char* coinLabel;
        const char* coalLabel;
        const char* bottleLabel;
        const char* drugLabel;
        const char* toast;
    };
    const char* U = "(untouched)";
    // Limits show in the numbers. Coal stops at 999, so 10 more on 995 adds 4 and the label says
    // "4"; diamonds stop at 2147483647, yet there the label still says the full "10". A negative
    // count grants nothing and writes no label. An unlisted item is skipped but still counts as a
    // pair, so "7,5,4,10" shows Gift2. Zero coal leaves its label alone, while zero drugs writes
    // "0".
    const Case cases[] = {
        {"one diamond pair", "4,30", 0, 0, 0, 30, 0, 0, 0, "Gift3Panel", "30", U, U, U, U, ""},
        {"coins and diamonds", "3,500,4,20", 0, 0, 500, 20, 0, 0, 0, "Gift2Panel", "20", "500", U, U, U, ""},
        {"three supplies", "0,2,1,3,2,5", 0, 0, 0, 0, 2, 3, 5, "Gift1Panel", U, U, "2", "3", "5", ""},
        {"a lone item", "4", 0, 0, 0, 0, 0, 0, 0, "", U, U, U, U, U, "礼品码无效！"},
        {"no coal", "0,0", 0, 0, 0, 0, 0, 0, 0, "Gift3Panel", U, U, U, U, U, ""},
        {"no drugs still shows", "2,0", 0, 0, 0, 0, 0, 0, 0, "Gift3Panel", U, U, U, U, "0", ""},
        {"a negative count", "3,-500,4,10", 0, 0, 0, 10, 0, 0, 0, "Gift2Panel", "10", U, U, U, U, ""},
        {"an item of eleven digits", "4,99999999999", 0, 0, 0, INT32_MAX, 0, 0, 0, "Gift3Panel", "2147483647",
         U, U, U, U, ""},
        {"a sum past the maximum", "4,10", INT32_MAX - 5, 0, 0, INT32_MAX, 0, 0, 0, "Gift3Panel", "10", U, U,
         U, U, ""},
        {"coal past the cell's room", "0,10", 0, 995, 0, 0, 999, 0, 0, "Gift3Panel", U, U, "4", U, U, ""},
        {"a full cell", "0,10", 0, 999, 0, 0, 999, 0, 0, "Gift3Panel", U, U, U, U, U, ""},
        {"an unlisted type", "7,5,4,10", 0, 0, 0, 10, 0, 0, 0, "Gift2Panel", "10", U, U, U, U, ""},
        {"four pairs", "3,1,4,2,0,1,1,1", 0, 0, 1, 2, 1, 1, 0, nullptr, U, U, U, U, U, ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new code for every row, because a rejected one stays on the backend and must not be
        // found by a later row.
        const std::string code = "CODE" + std::to_string(++number);
        cloud.createObject("GiftCode", {{"Code", code}, {"CodeType", c.codeType}});
        player()->m_nCoin = 0;
        player()->m_nDiamond = c.diamondsBefore;
        // Each unit of coal is one entry in the vector, so 995 coal means 995 entries; assigning
        // also drops what the previous row granted.
        player()->m_vSupplies.assign(static_cast<size_t>(c.coalBefore), Supply(Supply::Coal));
        SignLayer* layer = openGiftTab();
        // Reset after the tab is open, so that only saves made by the redemption are counted.
        saves = 0;
        redeem(layer, code);
        runUntilAnswered();

        EXPECT_EQ(player()->m_nCoin, c.coins);
        EXPECT_EQ(player()->m_nDiamond, c.diamonds);
        EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Coal), c.coal);
        EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::HealBottle), c.healBottles);
        EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Drug), c.drugs);
        EXPECT_EQ(toastOn(layer), c.toast);
        EXPECT_EQ(player()->m_strCodeType, "");
        // The rows mark a refusal by its toast alone, so an empty toast stands for a granted code
        // in the checks below.
        const bool granted = std::string(c.toast).empty();
        EXPECT_EQ(saves, granted ? 2 : 0) << "the code marked pending, then the grant with the mark's end";
        // After a refusal the typed text stays, so the player can correct it.
        EXPECT_EQ(layer->m_ptrGiftExchangeTextField->getString(), granted ? "" : code);
        EXPECT_EQ(menu->getTitleLayer()->m_ptrDiamondLabel->getString(), std::to_string(c.diamonds));
        // A null panel means a grant without a dialog, while the empty name belongs to the refused
        // row. Both must leave no dialog on the layer, and the label checks need one, so they are
        // skipped.
        if (c.panel == nullptr || !granted) {
            EXPECT_EQ(dialogsOn(layer), 0) << "no host that nothing could close";
        } else {
            ASSERT_EQ(dialogsOn(layer), 1);
            const DialogBoxLayer* dialog = layer->dialogBox.get();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(giftPanelsShown(dialog), std::vector<std::string>{c.panel});
            // The diamond labels of Gift2 and Gift3 are both written whichever of the two panels
            // shows: "4,30" shows Gift3, yet Gift2's label reads "30" as well.
            EXPECT_EQ(written(dialog->m_ptrGift2DiamondLabel), c.diamondLabel);
            EXPECT_EQ(written(dialog->m_ptrGift3DiamondLabel), c.diamondLabel);
            EXPECT_EQ(written(dialog->m_ptrGift2CoinLabel), c.coinLabel);
            EXPECT_EQ(written(dialog->m_ptrGift1CoalLabel), c.coalLabel);
            EXPECT_EQ(written(dialog->m_ptrGift1HPBottleLabel), c.bottleLabel);
            EXPECT_EQ(written(dialog->m_ptrGift1DrugLabel), c.drugLabel);
        }
        // Takes the toast and the dialog away with the layer, so the counts of the next row start
        // from none.
        layer->removeFromParent();
    }
}

// A found code is granted once and is gone; unknown and rejected codes grant nothing, and a code of a
// kind the screen does not grant stays on the backend.
TEST_F(SignGiftsTest, ACodeIsGrantedOnceAndOnlyCodesListingPairsAreUsedUp) {
    cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
    cloud.createObject("GiftCode", {{"Code", "ODD"}, {"CodeType", "4"}});
    // The rows share one backend and one profile, so their order matters. Two codes exist at
    // first; the first row uses up ABC, and the one left from then on is ODD. The diamonds stay at
    // 30 because none of the later rows may add to them.
    const struct {
        const char* code;
        int32_t diamonds;
        const char* toast;
        size_t codesLeft;
    } rows[] = {{"ABC", 30, "", 1},
                {"ABC", 30, "礼品码无效！", 1},
                {"NOPE", 30, "礼品码无效！", 1},
                {"ODD", 30, "礼品码无效！", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        SignLayer* layer = openGiftTab();
        redeem(layer, row.code);
        runUntilAnswered();
        EXPECT_EQ(player()->m_nDiamond, row.diamonds);
        EXPECT_EQ(toastOn(layer), row.toast);
        EXPECT_EQ(cloud.getObjects("GiftCode").size(), row.codesLeft);
        layer->removeFromParent();
    }
    const std::vector<tools::LoopbackCloud::Request> requests = cloud.getRequests();
    std::vector<std::string> methods;
    for (const auto& request : requests) {
        methods.push_back(request.method);
    }
    // The first row accounts for GET and DELETE, and each of the other three for a single GET. A
    // refused code of an ungranted kind must thus not be sent for deletion.
    EXPECT_EQ(methods, (std::vector<std::string>{"GET", "DELETE", "GET", "GET", "GET"})) << "one deletion";
}

// While the backend has not deleted the code, nothing is granted: a deletion refused (the look-up after
// it still finds the code) or whose end is unknown (the look-up fails too) is a failed request, the code
// stays redeemable and the player's text stays in the field to try again.
TEST_F(SignGiftsTest, AFailedDeletionGrantsNothingAndKeepsTheCode) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Both rows let the lookup succeed and spoil what follows. The queued 500 is used up by the
    // deletion, so the check after it reaches the backend, finds the code and settles the matter.
    // With the origin moved to a closed port that check fails too, and the code has to stay marked
    // as pending.
    const struct {
        const char* label;
        std::function<void()> breakTheDeletion; // run as the lookup's answer arrives
        bool pending;                           // the code's end is not known
    } rows[] = {
        {"server error",
         [&] {
             cloud.queueAnswer({500, R"({"code":1,"error":"Internal server error."})"});
         },
         false},
        {"connection lost",
         [&] { client->setOrigin("http://127.0.0.1:" + std::to_string(testsupport::closedPort())); }, true},
    };
    cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The tag limits this to the answer of the first lookup, the one moment between finding
        // the code and sending its deletion. The lambda refers to the current row, and each pass
        // replaces it with its own.
        client->setObserver([&](const engine::HttpRequest& request, bool, int32_t) {
            if (request.getTag() == "exchangeGiftCode") {
                row.breakTheDeletion();
            }
        });
        SignLayer* layer = openGiftTab();
        // Writes the profile out first so that the snapshot matches the state in memory. Otherwise
        // a later difference could come from older unsaved changes and not from the failed
        // exchange.
        player()->save2Flash();
        const std::string profileBefore = storedText("_0");
        redeem(layer, "ABC");
        runUntilAnswered();
        EXPECT_EQ(toastOn(layer), "网络连接失败！");
        EXPECT_EQ(player()->m_nDiamond, 0);
        EXPECT_EQ(storedText("_0"), profileBefore) << "the profile is not saved";
        EXPECT_EQ(storedText(GiftCodeLedger::PENDING_KEY).empty(), !row.pending);
        EXPECT_EQ(dialogsOn(layer), 0);
        EXPECT_EQ(layer->m_ptrGiftExchangeTextField->getString(), "ABC");
        EXPECT_EQ(player()->m_strCodeType, "");
        EXPECT_EQ(cloud.getObjects("GiftCode").size(), 1u);
        EXPECT_EQ(menu->getChildByTag(Networker::WAITING_PANEL_TAG), nullptr);
        // The address must be right again before the pending code is taken up; in the second row
        // the client still points to the closed port.
        client->setOrigin(cloud.getOrigin());
        // Resolves what the ledger still holds. In the second row the deletion never reached the
        // backend, so the code still exists: the pending mark goes away and no diamonds are
        // granted.
        Networker::finishPendingGiftCodes(); // as the next start does
        runUntilAnswered();
        EXPECT_EQ(storedText(GiftCodeLedger::PENDING_KEY), "");
        EXPECT_EQ(player()->m_nDiamond, 0);
        layer->removeFromParent();
    }
}

// The screen goes while the deletion runs (the back key): the screen hears nothing, and the code's end
// still decides: deleted, its rewards reach the profile and are saved; not deleted, nothing is granted
// and it stays redeemable.
TEST_F(SignGiftsTest, AScreenThatGoesWhileTheDeletionRunsHearsNothingAndTheCodeIsStillFinished) {
    // The first row ends with no codes because its own was deleted; the second leaves its one code
    // in place.
    const struct {
        const char* label;
        bool deleted;
        int32_t diamonds;
        size_t codesLeft;
    } rows[] = {{"deleted", true, 30, 0}, {"not deleted", false, 0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cloud.createObject("GiftCode", {{"Code", row.label}, {"CodeType", "4,30"}});
        // Set before the code is redeemed so that it meets this row's deletion. The flag decides
        // whether the backend really deletes the object, and the answer is held back until
        // releaseHeld, which leaves time to close the screen in between.
        cloud.queueMishap("DELETE", {row.deleted, 0});
        player()->m_nDiamond = 0;
        const size_t requestsBefore = cloud.getRequests().size();
        SignLayer* layer = openGiftTab();
        // A weak reference, so that watching the layer does not keep it alive; a strong one would
        // make the check for its end fail.
        const engine::WeakRef<SignLayer> watch(layer);
        redeem(layer, row.label);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Waits for two more requests, the lookup and the deletion, as seen by the backend.
        // runUntilAnswered would not do here: the held deletion counts as pending, so it would
        // wait out its ten seconds and fail.
        while (cloud.getRequests().size() < requestsBefore + 2 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runFrames(1);
        }
        ASSERT_EQ(cloud.getRequests().size(), requestsBefore + 2) << "the deletion is sent";
        layer->returnMainMenuButtonCallback(layer->m_ptrSign_MainMenuReturnButton, TouchType::ENDED);
        runFrames(1);
        ASSERT_TRUE(watch.expired());
        // Only after the layer is known to be gone, so whatever handles the answer has to work
        // without the screen.
        cloud.releaseHeld();
        runUntilAnswered();
        EXPECT_EQ(player()->m_nDiamond, row.diamonds);
        EXPECT_EQ(storedText(GiftCodeLedger::PENDING_KEY), "");
        EXPECT_EQ(menu->getChildByTag(Networker::WAITING_PANEL_TAG), nullptr);
        EXPECT_EQ(cloud.getObjects("GiftCode").size(), row.codesLeft);
        // Emptied by hand so that nothing this row left there can reach the next one.
        player()->m_strCodeType.clear();
    }
}

// The screen goes before the answer: nothing runs on it, and the rewards the answer left behind are
// not granted for the next code that finds nothing.
TEST_F(SignGiftsTest, AScreenClosedBeforeTheAnswerHearsNothingAndLeavesNothingBehind) {
    cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
    // Keeps the lookup unanswered long enough for the screen to be closed first; without the delay
    // the answer could arrive while the layer still exists.
    cloud.setDelay(0.2);
    SignLayer* layer = openGiftTab();
    const engine::WeakRef<SignLayer> watch(layer);
    redeem(layer, "ABC");
    layer->returnMainMenuButtonCallback(layer->m_ptrSign_MainMenuReturnButton, TouchType::ENDED);
    runFrames(1);
    ASSERT_TRUE(watch.expired());
    runUntilAnswered();
    EXPECT_EQ(player()->m_nDiamond, 0);
    EXPECT_EQ(menu->getChildByTag(Networker::WAITING_PANEL_TAG), nullptr);
    // The lookup did find the code, but with its screen gone no deletion may follow, so the object
    // count is still one.
    EXPECT_EQ(cloud.getObjects("GiftCode").size(), 1u) << "nobody waits for it: it stays redeemable";

    cloud.setDelay(0);
    SignLayer* next = openGiftTab();
    // An unknown code on a new screen is the probe: had the reward list "4,30" from the first
    // answer been kept, this empty result could still pay out 30 diamonds.
    redeem(next, "NOPE");
    runUntilAnswered();
    EXPECT_EQ(toastOn(next), "礼品码无效！");
    EXPECT_EQ(player()->m_nDiamond, 0);
}

// The hint depends on two things, the keyboard and the text. It is hidden while either is there
// and returns only once the keyboard is closed and the field is empty.
TEST_F(SignGiftsTest, TheHintHidesWhileTheKeyboardIsUpAndAnEmptyFieldSendsNothing) {
    SignLayer* layer = openGiftTab();
    engine::ui::TextField* field = layer->m_ptrGiftExchangeTextField;
    engine::ui::ImageView* hint = layer->m_ptrGiftExchange_Image6;
    ASSERT_TRUE(hint->isVisible());
    tapWidget(field);
    EXPECT_FALSE(hint->isVisible());
    field->insertText("A");
    field->detachWithIME();
    EXPECT_FALSE(hint->isVisible()) << "a typed code hides it";
    field->attachWithIME();
    // Removes the only character, so the tap on the button meets an empty field. That tap still
    // has to close the keyboard, although it sends nothing.
    field->deleteBackward();
    tapWidget(layer->m_ptrGiftExchangeButton);
    EXPECT_FALSE(field->isAttachedWithIME()) << "the button closes the keyboard";
    EXPECT_TRUE(hint->isVisible());
    runFrames(2);
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0);
    // The backend's list covers the whole test, so this also shows that opening the menu and the
    // tab sends no request by itself.
    EXPECT_TRUE(cloud.getRequests().empty());
}

TEST_F(SignGiftsTest, TheRemoteSwitchesShowTheShareAndGiftCodeTabs) {
    const struct {
        bool domobVideo, testAd4AppStore;
    } rows[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.domobVideo << row.testAd4AppStore);
        // Set before the layers are created, as the tabs take their visibility from these switches
        // at creation. The four rows cover every combination, so a tab that followed the wrong
        // switch would fail in the two mixed ones.
        player()->m_bDomobVideo = row.domobVideo;
        player()->m_bTestAd4AppStore = row.testAd4AppStore;
        // The same switches must hold whichever view the screen opens with; the sign tab stays
        // visible in all of them.
        for (int32_t kind : {SignLayer::DAILY_SIGN, SignLayer::WEB_CAST, SignLayer::AWARD_VIEW}) {
            SignLayer::s_SignLayerType = kind;
            SignLayer* layer = SignLayer::createSignLayer(1);
            EXPECT_EQ(layer->m_ptrWeChatTabButton->isVisible(), row.domobVideo);
            EXPECT_EQ(layer->m_ptrGiftExchangeTabButton->isVisible(), row.testAd4AppStore);
            EXPECT_TRUE(layer->m_ptrSignTabButton->isVisible());
        }
    }
}

// A share reported twice on one server day pays 10 diamonds and shows them once.
TEST_F(SignGiftsTest, AShareIsRewardedOnceAServerDay) {
    SignLayer* layer = openGiftTab();
    saves = 0;
    // The backend's clock was set to 01:39:35 UTC, far from midnight, so both reports fall on the
    // same server day. The first pass must pay the 10 diamonds and open the dialog; the second has
    // to find both numbers unchanged.
    for (int share = 0; share < 2; ++share) {
        SCOPED_TRACE(share);
        shareCallback(0, 200, "");
        runUntilAnswered();
        EXPECT_EQ(player()->m_nDiamond, 10);
        EXPECT_EQ(dialogsOn(layer), 1);
    }
    // One save for two reports: the second, unpaid one does not write the profile again.
    EXPECT_EQ(saves, 1);
    const DialogBoxLayer* dialog = layer->dialogBox.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(giftPanelsShown(dialog), std::vector<std::string>{"Gift3Panel"});
    EXPECT_EQ(written(dialog->m_ptrGift3DiamondLabel), "10");
    EXPECT_EQ(menu->getTitleLayer()->m_ptrDiamondLabel->getString(), "10");
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/get_coin.ogg"), 1u);
}

// The platform's report reaches the open screen only with status 200, on the main thread's next frame.
TEST_F(SignGiftsTest, AShareReportAsksForTheRewardOnlyWithStatus200AndAnOpenScreen) {
    // Only the first row, with status 200 and an open screen, may reach the backend. The rows with
    // one condition met show that neither is enough alone.
    const struct {
        int status;
        bool open;
        size_t requests; // sent to the backend
    } rows[] = {{200, true, 1}, {200, false, 0}, {404, true, 0}, {0, false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.status << (row.open ? " open" : " closed"));
        // The backend's list grows over all rows, so each row compares with its own starting size.
        const size_t before = cloud.getRequests().size();
        SignLayer* layer = row.open ? openGiftTab() : nullptr;
        // Called with no frame in between, so the count of zero below shows that the callback only
        // queues the work. The first frame of runUntilAnswered then carries it out.
        shareCallback(0, row.status, "");
        EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0)
            << "not before the main thread runs it";
        runUntilAnswered();
        EXPECT_EQ(cloud.getRequests().size() - before, row.requests);
        if (layer) {
            layer->removeFromParent();
        }
        // Put back after every row so that a share rewarded in one row cannot affect the next.
        player()->m_nWeChatTime = 0;
    }
}
