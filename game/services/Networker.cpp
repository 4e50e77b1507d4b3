#include "game/services/Networker.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

// The build settings (CMake cache variables GAME_CLOUD_BASE_URL, GAME_CLOUD_APPLICATION_ID and
// GAME_CLOUD_APPLICATION_KEY); empty unless the build sets them.
#ifndef GAME_CLOUD_BASE_URL
#define GAME_CLOUD_BASE_URL ""
#endif
#ifndef GAME_CLOUD_APPLICATION_ID
#define GAME_CLOUD_APPLICATION_ID ""
#endif
#ifndef GAME_CLOUD_APPLICATION_KEY
#define GAME_CLOUD_APPLICATION_KEY ""
#endif

const std::string Networker::Cloud_Url_Login = GAME_CLOUD_BASE_URL "/1.1/classes/Login";
const std::string Networker::Cloud_Url_GiftCode = GAME_CLOUD_BASE_URL "/1.1/classes/GiftCode";
const std::string Networker::Cloud_Url_Configure = GAME_CLOUD_BASE_URL "/1.1/classes/Configure";
const std::string Networker::Cloud_Url_Batch = GAME_CLOUD_BASE_URL "/1.1/batch";
const std::string Networker::GiftCode_Batch_Url = "/1.1/classes/GiftCode";
const std::string Networker::Application_Id = "X-AVOSCloud-Application-Id: " GAME_CLOUD_APPLICATION_ID;
const std::string Networker::REST_API_Key = "X-AVOSCloud-Application-Key: " GAME_CLOUD_APPLICATION_KEY;

namespace {

const char TAG_LOGIN[] = "cloudLogin";
const char TAG_SHARE[] = "weChatShareLog";
const char TAG_CONFIGURE[] = "cloudConfigure";
const char TAG_EXCHANGE_GIFT_CODE[] = "exchangeGiftCode";
const char TAG_DELETE_GIFT_CODE[] = "deleteGiftCode";
const char TAG_CHECK_GIFT_CODE[] = "checkGiftCode";

// Hours of the decoded server time that count as meal time for the lucky wheel.
constexpr int MEAL_HOURS[] = {11, 12, 19, 20};
constexpr int32_t LOGIN_CYCLE_DAYS = 15;

std::tm localTime(int seconds) {
    // The tests change TZ between conversions; localtime_r alone may keep the zone it read first.
    tzset();
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// Whether the local calendar day of `later` comes after that of `earlier`.
bool isLaterDay(const std::tm& later, const std::tm& earlier) {
    return later.tm_year > earlier.tm_year ||
           (later.tm_year == earlier.tm_year && later.tm_yday > earlier.tm_yday);
}

bool isMealHour(int hour) {
    for (int mealHour : MEAL_HOURS) {
        if (hour == mealHour) {
            return true;
        }
    }
    return false;
}

// The member's text, empty when absent.
std::string textOf(const engine::JSONNode& node, const char* key) {
    return JSONHelper::optString(node, key);
}

// {"Counter":n}, the body of the login and share requests.
std::string counterBody(int32_t loginCounter) {
    engine::JSONNode body = engine::JSONNode::makeObject();
    body.pushBack(engine::JSONNode("Counter", loginCounter));
    return body.write();
}

// The decimal number a date or clock piece starts with (1 to 4 digits), when it lies within
// [minimum, maximum]; -1 otherwise (no digits, too many, out of range).
int numberOf(const std::string& piece, int minimum, int maximum) {
    size_t digits = 0;
    int value = 0;
    while (digits < piece.size() && std::isdigit(static_cast<unsigned char>(piece[digits]))) {
        if (++digits > 4) {
            return -1;
        }
        value = value * 10 + (piece[digits - 1] - '0');
    }
    return digits > 0 && value >= minimum && value <= maximum ? value : -1;
}

// The login counter's next day: 1 after the fifteenth (or from any count outside the cycle), else one more.
int32_t nextLoginCount(int32_t counter) {
    return counter >= LOGIN_CYCLE_DAYS || counter < 1 ? 1 : counter + 1;
}

// The URL of a request by its tag and suffix.
std::string urlFor(const std::string& tag, const std::string& suffix) {
    if (tag == TAG_EXCHANGE_GIFT_CODE || tag == TAG_DELETE_GIFT_CODE || tag == TAG_CHECK_GIFT_CODE) {
        return Networker::Cloud_Url_GiftCode + suffix;
    }
    if (suffix == "batch") {
        return Networker::Cloud_Url_Batch;
    }
    if (tag == TAG_CONFIGURE) {
        return Networker::Cloud_Url_Configure;
    }
    return Networker::Cloud_Url_Login + suffix;
}

// The query part of a look-up: "?where=" and the URL-encoded JSON object {key: value}. The value only
// ever becomes a JSON string inside the clause, and the whole clause is percent-encoded: no character
// of it can add to or end the query.
std::string whereQuery(const char* key, const std::string& value) {
    engine::JSONNode where = engine::JSONNode::makeObject();
    where.pushBack(engine::JSONNode(key, value));
    return "?where=" + Networker::EncodeURL(where.write());
}

// The backend's record ids are letters and digits; anything else is no id of ours.
bool isObjectId(const std::string& text) {
    constexpr size_t MAX_ID_LENGTH = 64;
    return !text.empty() && text.size() <= MAX_ID_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

} // namespace

Networker::Networker() : m_ptrOwnerToken(std::make_shared<Networker*>(this)) {}

Networker::Networker(const Networker& other)
    : m_callback(other.m_callback), m_ptrOwnerToken(std::make_shared<Networker*>(this)) {}

Networker& Networker::operator=(const Networker& other) {
    m_callback = other.m_callback;
    return *this;
}

Networker::~Networker() {
    *m_ptrOwnerToken = nullptr;
}

Networker* Networker::orphan() {
    // Never destroyed: completions may still arrive while static destructors run.
    static Networker* const s_pOrphan = new Networker();
    return s_pOrphan;
}

Networker* Networker::senderOf(const OwnerToken& token) {
    return *token ? *token : orphan();
}

void Networker::notify(bool success) {
    if (!m_callback) {
        return;
    }
    const Callback callback = m_callback;
    callback(success, nullptr);
}

// requests

void Networker::sendLoginRecord(const std::string& tag, Callback callback, engine::Node* host) {
    const Player* player = Player::getInstance();
    const std::string body = counterBody(player->m_nLoginCounter);
    if (player->m_strLoginID.empty()) {
        sendCloudCommand(engine::HttpRequest::Type::POST, "", body, tag, std::move(callback), host);
    } else {
        sendCloudCommand(engine::HttpRequest::Type::PUT, "/" + EncodeURL(player->m_strLoginID), body, tag,
                         std::move(callback), host);
    }
}

void Networker::cloudLogin(Callback callback) {
    sendLoginRecord(TAG_LOGIN, std::move(callback), nullptr);
}

void Networker::weChatShareLog(Callback callback, engine::Node* host) {
    sendLoginRecord(TAG_SHARE, std::move(callback), host);
}

void Networker::cloudConfigure(Callback callback) {
    sendCloudCommand(engine::HttpRequest::Type::GET, "", "", TAG_CONFIGURE, std::move(callback), nullptr);
}

void Networker::exchangeGiftCode(const std::string& code, Callback callback, engine::Node* host) {
    sendCloudCommand(engine::HttpRequest::Type::GET, whereQuery("Code", code), "", TAG_EXCHANGE_GIFT_CODE,
                     std::move(callback), host);
}

void Networker::finishPendingGiftCodes() {
    for (const auto& [objectId, codeType] : GiftCodeLedger::pending()) {
        if (!GiftCodeLedger::isInFlight(objectId)) {
            orphan()->sendGiftCodeStep(GiftCodeStep::LookUpAgain, objectId, nullptr);
        }
    }
}

void Networker::deleteGiftCode(const std::string& objectId, Callback callback) {
    sendCloudCommand(engine::HttpRequest::Type::DELETE, "/" + EncodeURL(objectId), "", TAG_DELETE_GIFT_CODE,
                     std::move(callback), nullptr);
}

void Networker::addGiftCode(Callback /*callback*/) {}

void Networker::sendCloudCommand(engine::HttpRequest::Type type, const std::string& suffix,
                                 const std::string& body, const std::string& tag, Callback callback,
                                 engine::Node* host) {
    sendRequest(type, suffix, body, tag, std::move(callback), host);
    createWaittingPan(host);
}

void Networker::sendRequest(engine::HttpRequest::Type type, const std::string& suffix,
                            const std::string& body, const std::string& tag, Callback callback,
                            engine::Node* host) {
    m_callback = std::move(callback);
    // The completion holds the sender's token and a weak reference to the host: either may be gone by
    // the time the answer arrives.
    const OwnerToken token = m_ptrOwnerToken;
    const engine::WeakRef<engine::Node> weakHost(host);
    send(
        type, urlFor(tag, suffix), body, tag, host,
        [token, weakHost](bool succeeded, int32_t, const std::string& answer, engine::HttpRequest* response) {
            senderOf(token)->onHttpRequestCompleted(engine::HttpClient::getInstance(), response, succeeded,
                                                    answer, weakHost);
        });
}

void Networker::sendGiftCodeStep(GiftCodeStep step, const std::string& objectId, engine::Node* host) {
    GiftCodeLedger::setInFlight(objectId, true);
    const OwnerToken token = m_ptrOwnerToken;
    const engine::WeakRef<engine::Node> weakHost(host);
    auto completion = [token, weakHost, step, objectId](bool succeeded, int32_t, const std::string& answer,
                                                        engine::HttpRequest*) {
        senderOf(token)->onGiftCodeStepCompleted(step, objectId, succeeded, answer, weakHost);
    };
    if (step == GiftCodeStep::Delete) {
        send(engine::HttpRequest::Type::DELETE, urlFor(TAG_DELETE_GIFT_CODE, "/" + EncodeURL(objectId)), "",
             TAG_DELETE_GIFT_CODE, host, std::move(completion));
    } else {
        send(engine::HttpRequest::Type::GET, urlFor(TAG_CHECK_GIFT_CODE, whereQuery("objectId", objectId)),
             "", TAG_CHECK_GIFT_CODE, host, std::move(completion));
    }
}

void Networker::send(engine::HttpRequest::Type type, const std::string& url, const std::string& body,
                     const std::string& tag, engine::Node* host, engine::HttpRequest::Completion completion) {
    engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
    request->release(); // the RefPtr holds the one count
    request->setRequestType(type);
    request->setUrl(url);
    request->setHeaders({"Content-Type: application/json", Application_Id, REST_API_Key});
    request->setTag(tag);
    request->setUserData(host);
    if (!body.empty()) {
        request->setRequestData(body.data(), body.size());
    }
    request->setResponseCallback(std::move(completion));

    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(TIMEOUT_SECONDS);
    client->setTimeoutForRead(TIMEOUT_SECONDS);
    client->send(request.get());
}

// answers

void Networker::onHttpRequestCompleted(engine::HttpClient* /*client*/, engine::HttpRequest* response,
                                       bool succeeded, const std::string& body,
                                       const engine::WeakRef<engine::Node>& host) {
    Player* player = Player::getInstance();
    // Nothing of this object is touched once a handler or the callback has run, unless it is still
    // there: either may close the screen this object belongs to. Its token tells.
    const OwnerToken self = m_ptrOwnerToken;
    if (!succeeded || !decodeResponseData(body, response->getTag())) {
        if (!player->m_bSuppressCallback) {
            notify(false);
        }
    } else if (*self == this && !m_strGiftCodeToDelete.empty()) {
        // A found code is granted only once the backend has deleted it: until its end is known the
        // caller waits, and so does the waiting panel, which the last step's completion takes off.
        sendGiftCodeStep(GiftCodeStep::Delete, std::exchange(m_strGiftCodeToDelete, {}), host.get());
        player->m_bSuppressCallback = false;
        return;
    }
    removeWaittingPan(host.get());
    player->m_bSuppressCallback = false;
}

void Networker::onGiftCodeStepCompleted(GiftCodeStep step, const std::string& objectId, bool succeeded,
                                        const std::string& body, const engine::WeakRef<engine::Node>& host) {
    GiftCodeLedger::setInFlight(objectId, false);
    Player::getInstance()->m_bSuppressCallback = false;
    if (step == GiftCodeStep::Delete && !succeeded) {
        // The backend may have deleted the code and lost the answer: only a look-up can tell.
        sendGiftCodeStep(GiftCodeStep::LookUpAgain, objectId, host.get());
        return;
    }
    const engine::JSONNode answer = engine::JSONNode::parse(body);
    const engine::JSONNode* results = answer.find("results");
    if (step == GiftCodeStep::Delete ||
        (succeeded && results && results->isContainer() && results->empty())) {
        finishDeletedGiftCode(objectId);
    } else if (succeeded && results && results->isContainer()) {
        GiftCodeLedger::finishKept(objectId);
        notify(false);
    } else {
        notify(false); // its end unknown, the code stays pending for the next start
    }
    removeWaittingPan(host.get());
}

void Networker::finishDeletedGiftCode(const std::string& objectId) {
    m_giftCodeGrant = GiftCodeLedger::finishDeleted(objectId);
    const OwnerToken self = m_ptrOwnerToken;
    notify(true);
    if (*self == this) {
        m_giftCodeGrant = {};
    }
}

bool Networker::decodeResponseData(const std::string& body, const std::string& tag) {
    const engine::JSONNode answer = engine::JSONNode::parse(body);
    if (tag == TAG_LOGIN) {
        return handleCloudLogin(answer);
    }
    if (tag == TAG_EXCHANGE_GIFT_CODE) {
        return handleExchangeGiftCode(answer);
    }
    if (tag == TAG_SHARE) {
        return handleWeChatShareLog(answer);
    }
    if (tag == TAG_CONFIGURE) {
        return handleCloudConfigure(answer);
    }
    // The deletion: its success is all there is to read.
    notify(true);
    return true;
}

bool Networker::handleCloudLogin(const engine::JSONNode& answer) {
    Player* player = Player::getInstance();
    const std::string updatedAt = textOf(answer, "updatedAt");
    if (!updatedAt.empty()) {
        const int serverTime = decodeUtcTime(updatedAt);
        if (serverTime == 0) {
            return false;
        }
        player->m_tmServerTime = localTime(serverTime);
        const std::tm lastLogin = localTime(player->m_nLoginTime);
        if (player->m_tmServerTime.tm_yday > lastLogin.tm_yday ||
            lastLogin.tm_year < player->m_tmServerTime.tm_year) {
            player->m_bNewDay = true;
            player->m_nLoginTime = serverTime;
            player->m_nLoginCounter = nextLoginCount(player->m_nLoginCounter);
            player->save2Flash();
        }
    } else {
        const int createdTime = decodeUtcTime(textOf(answer, "createdAt"));
        const std::string objectId = textOf(answer, "objectId");
        if (createdTime == 0 || !isObjectId(objectId)) {
            return false;
        }
        player->m_bNewDay = true;
        player->m_nLoginTime = createdTime;
        player->m_tmServerTime = localTime(createdTime);
        player->m_strLoginID = objectId;
        player->m_nLoginCounter = nextLoginCount(player->m_nLoginCounter);
        // Saved at once: a record id lost to an early exit would make the next start create another.
        player->save2Flash();
    }
    if (isMealHour(player->m_tmServerTime.tm_hour)) {
        player->m_bMealTime = true;
    }
    if (!player->m_bSuppressCallback) {
        notify(true);
    }
    return true;
}

bool Networker::handleWeChatShareLog(const engine::JSONNode& answer) {
    Player* player = Player::getInstance();
    std::string serverText = textOf(answer, "updatedAt");
    bool created = false;
    std::string objectId;
    if (serverText.empty()) {
        serverText = textOf(answer, "createdAt");
        objectId = textOf(answer, "objectId");
        if (!isObjectId(objectId)) {
            return false;
        }
        created = true;
    }
    const int serverTime = decodeUtcTime(serverText);
    if (serverTime == 0) {
        return false;
    }
    if (created) {
        player->m_nLoginTime = serverTime;
        player->m_strLoginID = objectId;
    }
    const bool due =
        player->m_nWeChatTime == 0 || isLaterDay(localTime(serverTime), localTime(player->m_nWeChatTime));
    if (due) {
        player->m_nDiamond = player->m_nDiamond > INT32_MAX - SHARE_REWARD_DIAMONDS
                                 ? INT32_MAX
                                 : player->m_nDiamond + SHARE_REWARD_DIAMONDS;
        player->m_nWeChatTime = serverTime;
    }
    if (due || created) {
        player->save2Flash();
    }
    notify(due);
    return true;
}

bool Networker::handleCloudConfigure(const engine::JSONNode& answer) {
    const engine::JSONNode* results = answer.find("results");
    if (results == nullptr || !results->isContainer()) {
        return false;
    }
    if (!results->empty()) {
        Player* player = Player::getInstance();
        const engine::JSONNode first = JSONHelper::optFirstJSONNode(*results);
        // "WeChatShare", "AppStoreFilter", "FreeDiamondByVideo" and "AdViewShow" come along unused.
        player->m_bGdtAd = textOf(first, "GDT_AD") == "1";
        player->m_bDomobVideo = textOf(first, "domob_video") == "1";
        player->m_bTestAd4AppStore = textOf(first, "TestAd4AppStore") == "1";
        const int32_t castVersion = JSONHelper::optInt(first, "CastVersion", 0);
        if (player->m_nWebCastVersion < castVersion) {
            player->m_strBroadcast = textOf(first, "Boardcast");
            player->m_nPendingCastVersion = castVersion;
        }
        player->save2Flash();
    }
    notify(true);
    return true;
}

bool Networker::handleExchangeGiftCode(const engine::JSONNode& answer) {
    const engine::JSONNode* results = answer.find("results");
    if (results == nullptr || !results->isContainer()) {
        return false;
    }
    std::string objectId;
    std::string codeType;
    if (!results->empty()) {
        const engine::JSONNode first = JSONHelper::optFirstJSONNode(*results);
        objectId = textOf(first, "objectId");
        if (!isObjectId(objectId)) {
            return false;
        }
        codeType = textOf(first, "CodeType");
        Player::getInstance()->m_strCodeType = codeType;
        // A code of a kind the sign-in screen grants is used up first (the completion deletes it);
        // one of another kind stays on the backend, and so does one whose screen has gone.
        if (isRedeemableCodeType(codeType)) {
            if (this == orphan()) {
                return true;
            }
            // Pending before its deletion is sent, so that no end of that request can lose it; a code
            // already being finished is not taken up twice.
            if (GiftCodeLedger::isInFlight(objectId) || !GiftCodeLedger::begin(objectId, codeType)) {
                return false;
            }
            m_strGiftCodeToDelete = objectId;
            return true;
        }
    }
    notify(true);
    return true;
}

// waiting panel

void Networker::createWaittingPan(engine::Node* host) {
    if (host == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visibleSize = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(visibleSize.width, visibleSize.height) / 2;

    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 120),
                                                           visibleSize.width * 2, visibleSize.height * 2);
    shade->setPosition(-host->getPosition());
    host->addChild(shade, WAITING_PANEL_Z_ORDER, WAITING_PANEL_TAG);

    engine::ui::Widget* blocker = engine::ui::Widget::create();
    blocker->setTouchEnabled(true);
    blocker->setContentSize(visibleSize);
    blocker->setPosition(centre);
    shade->addChild(blocker);

    // Without its picture the box is still there, so the mark and the text show.
    engine::Node* box =
        engine::Scale9Sprite::createWithSpriteFrameName("toast_layer_bg.png", engine::Rect(14, 14, 62, 62));
    if (box == nullptr) {
        box = engine::Node::create();
        box->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    }
    box->setContentSize(engine::Size(300, 88));
    box->setPosition(centre);
    shade->addChild(box);

    if (engine::Sprite* busyMark = engine::Sprite::createWithSpriteFrameName("net_connection_bar.png")) {
        busyMark->setPosition(50, 44);
        box->addChild(busyMark, 1);
        busyMark->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 60.f)));
    }

    engine::Label* text = engine::Label::createWithSystemFont(Util::ws2Utf8(L"正在处理..."), "", 26);
    text->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    text->setPosition(80, 44);
    box->addChild(text, 1);
}

void Networker::removeWaittingPan(engine::Node* host) {
    if (host == nullptr) {
        return;
    }
    host->removeChildByTag(WAITING_PANEL_TAG, true);
}

// texts

int Networker::decodeUtcTime(const std::string& text) {
    std::vector<std::string> dateAndTime;
    Util::SeperateString(text, 'T', dateAndTime);
    if (dateAndTime.size() < 2) {
        return 0;
    }
    std::vector<std::string> date;
    Util::SeperateString(dateAndTime[0], '-', date);
    if (date.size() < 3) {
        return 0;
    }
    std::vector<std::string> clock;
    Util::SeperateString(dateAndTime[1], ':', clock);
    if (clock.size() < 3) {
        return 0;
    }
    // A piece out of its range is a broken date, no time. Seconds since 1970 fit an int until 2038.
    const int year = numberOf(date[0], 1970, 2038);
    const int month = numberOf(date[1], 1, 12);
    const int day = numberOf(date[2], 1, 31);
    const int hour = numberOf(clock[0], 0, 24);
    const int minute = numberOf(clock[1], 0, 59);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0) {
        return 0;
    }
    std::tm calendar{};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour - 1;
    calendar.tm_min = minute - 1;
    calendar.tm_sec = 0;
    calendar.tm_isdst = 0;
    const int seconds = Util::timegm(calendar);
    return seconds > 0 ? seconds : 0;
}

std::string Networker::EncodeURL(const std::string& text) {
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (unsigned char byte : text) {
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += char(byte);
        } else {
            encoded += '%';
            encoded += Dec2HexChar(short(byte >> 4));
            encoded += Dec2HexChar(short(byte & 0x0F));
        }
    }
    return encoded;
}

char Networker::Dec2HexChar(short value) {
    if (value >= 0 && value <= 9) {
        return char('0' + value);
    }
    if (value >= 10 && value <= 15) {
        return char('A' + value - 10);
    }
    return '\0';
}

bool Networker::isRedeemableCodeType(const std::string& codeType) {
    std::vector<std::string> items;
    Util::SeperateString(codeType, ',', items);
    return !items.empty() && items.size() % 2 == 0;
}
