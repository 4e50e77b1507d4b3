#pragma once

#include "engine/base/RefPtr.h"
#include "engine/json/JSONNode.h"
#include "engine/network/HttpRequest.h"
#include "game/services/GiftCodeLedger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
class Node;
} // namespace engine

// The base of every object that sends requests to the cloud backend (the profile, and the screens
// that talk to the backend). It holds only the completion callback of the request sent last through
// the object; every answer writes into the one profile (`Player::getInstance()`), whichever object
// sent it.
//
// An object may go away while its request runs (a screen closed before the answer): the answer is
// still handled in full (profile changes and saves, the waiting panel, the suppress flag), only the
// gone object's callback is dropped.
//
// Main thread only: requests run on the HTTP client's worker, completions, handlers and callbacks on
// the main thread.
class Networker {
public:
    // Called with the outcome of the request; the data pointer is always null.
    using Callback = std::function<void(bool success, void* data)>;

    // The backend's URLs below the build's base URL (empty by default: the paths alone, which the HTTP
    // client sends to its configured origin), and the two credential header lines. The id and key are
    // build settings and are never logged or shown.
    static const std::string Cloud_Url_Login;
    static const std::string Cloud_Url_GiftCode;
    static const std::string Cloud_Url_Configure;
    static const std::string Cloud_Url_Batch;
    static const std::string GiftCode_Batch_Url;
    static const std::string Application_Id;
    static const std::string REST_API_Key;

    // Tag and z-order of the waiting panel on its host.
    static constexpr int WAITING_PANEL_TAG = 41627;
    static constexpr int WAITING_PANEL_Z_ORDER = 268435455;
    // Connect and read time-out of every request, in seconds.
    static constexpr int TIMEOUT_SECONDS = 30;
    // Diamonds granted by a share reward.
    static constexpr int32_t SHARE_REWARD_DIAMONDS = 10;

    Networker();
    // A copy keeps the callback but is an owner of its own: requests sent through the original still
    // answer only the original.
    Networker(const Networker& other);
    Networker& operator=(const Networker& other);
    // Drops the callbacks of requests still running through this object. Not virtual: nothing is ever
    // deleted through this base.
    ~Networker();

    // requests (host: the node the waiting panel covers while the request runs, or null for none;
    // not owned, and it may go away before the answer)
    // The daily login record.
    void cloudLogin(Callback callback);
    // The share reward: 10 diamonds once per server day.
    void weChatShareLog(Callback callback, engine::Node* host);
    // The remote switches and the broadcast text.
    void cloudConfigure(Callback callback);
    // Looks up the code the player typed. A found code of a redeemable kind is recorded as pending
    // (GiftCodeLedger) and deleted on the backend, and the callback hears of the lookup only once the
    // code's end is known; the waiting panel stays until then. When the deletion took effect (its
    // answer says so, or, the answer lost or refused, a second look-up no longer finds the code) the
    // rewards are granted into the profile and saved, whether the sender is still there or not, and
    // the sender's callback gets true with `m_giftCodeGrant` telling what was granted. When the code
    // is still there nothing is granted and the callback gets false; when even that is unknown the code
    // stays pending for the next start to finish. A sender gone before the lookup's answer leaves the
    // code redeemable. Any other answer calls back at once: true (nothing found, or a code of another
    // kind, `m_giftCodeGrant` empty), false on failure.
    void exchangeGiftCode(const std::string& code, Callback callback, engine::Node* host);
    // Finishes the codes a killed run left pending: each is looked up, granted when gone, cleared when
    // still there, kept when the look-up fails. No callback, no waiting panel.
    static void finishPendingGiftCodes();
    // Deletes one gift-code record: the callback gets true when the backend confirms, false on failure.
    void deleteGiftCode(const std::string& objectId, Callback callback);
    // Does nothing.
    void addGiftCode(Callback callback);

    // Sends one request: the URL chosen by tag and suffix, the three header lines, the body when not
    // empty, 30 s time-outs; stores `callback` as this object's callback and shows the waiting panel on
    // `host`, which the request's completion takes off again.
    void sendCloudCommand(engine::HttpRequest::Type type, const std::string& suffix, const std::string& body,
                          const std::string& tag, Callback callback, engine::Node* host);
    // The completion of a request sent through this object (main thread). The host is reached through
    // a weak reference (the request's user data holds it as sent, which may be stale by now): a handler
    // or callback may close it.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpRequest* response, bool succeeded,
                                const std::string& body, const engine::WeakRef<engine::Node>& host);
    // Hands the parsed answer to the handler of `tag`; false when the answer is not one the handler can
    // use (not JSON, or without the members it needs), which is then handled as a failed request.
    bool decodeResponseData(const std::string& body, const std::string& tag);

    // answer handlers: each writes into the profile; false for an answer it cannot use, which then
    // changes nothing
    bool handleCloudLogin(const engine::JSONNode& answer);
    bool handleWeChatShareLog(const engine::JSONNode& answer);
    bool handleCloudConfigure(const engine::JSONNode& answer);
    bool handleExchangeGiftCode(const engine::JSONNode& answer);

    // The waiting panel: a shade that covers the screen and swallows its touches, with a box showing a
    // turning busy mark and "正在处理...". Both do nothing for a null host; `remove` takes one panel.
    static void createWaittingPan(engine::Node* host);
    static void removeWaittingPan(engine::Node* host);

    // Seconds since 1970 of a server time such as "2015-06-29T01:39:35.931Z", decoded one hour and one
    // minute early (the day and meal-time rules are set on that decoding); 0 for a text without a date
    // and a time of three pieces each.
    static int decodeUtcTime(const std::string& text);
    // `text` percent-encoded for a URL query: every byte but the RFC 3986 unreserved characters becomes
    // "%" and two upper-case hex digits.
    static std::string EncodeURL(const std::string& text);
    // 0..9 -> '0'..'9', 10..15 -> 'A'..'F', anything else '\0'.
    static char Dec2HexChar(short value);
    // Whether a gift code's "CodeType" lists rewards the sign-in screen grants: comma-separated items
    // taken in pairs, so at least one item and an even count.
    static bool isRedeemableCodeType(const std::string& codeType);

    Callback m_callback;
    // What the gift code that called back last granted (empty when nothing); set just before the
    // callback runs, cleared after it.
    GiftCodeLedger::Grant m_giftCodeGrant;

private:
    // The requests that finish a found gift code: its deletion, and the look-up after a deletion
    // whose answer was no success.
    enum class GiftCodeStep { Delete, LookUpAgain };
    // Points at the object while it lives; running requests keep a count and find it null once the
    // object is gone.
    using OwnerToken = std::shared_ptr<Networker*>;

    // The object that handles an answer: the sender while it lives, else a stand-in without callback.
    static Networker* senderOf(const OwnerToken& token);
    static Networker* orphan();
    // The login record with the login counter: created (POST) while the profile has no record id,
    // else updated (PUT) under it.
    void sendLoginRecord(const std::string& tag, Callback callback, engine::Node* host);
    // `sendCloudCommand` without showing a waiting panel: the completion still takes one off `host`.
    void sendRequest(engine::HttpRequest::Type type, const std::string& suffix, const std::string& body,
                     const std::string& tag, Callback callback, engine::Node* host);
    // Sends one request with the given completion; shared by every request.
    void send(engine::HttpRequest::Type type, const std::string& url, const std::string& body,
              const std::string& tag, engine::Node* host, engine::HttpRequest::Completion completion);
    // Sends a step of finishing `objectId` (keeping m_callback); its completion takes one waiting panel
    // off `host`.
    void sendGiftCodeStep(GiftCodeStep step, const std::string& objectId, engine::Node* host);
    void onGiftCodeStepCompleted(GiftCodeStep step, const std::string& objectId, bool succeeded,
                                 const std::string& body, const engine::WeakRef<engine::Node>& host);
    // Grants a code whose deletion took effect and tells the callback.
    void finishDeletedGiftCode(const std::string& objectId);
    // Calls m_callback if set. It is copied first: it may send a new request through this object,
    // which replaces m_callback, or close the screen this object belongs to.
    void notify(bool success);

    OwnerToken m_ptrOwnerToken;
    // The found gift code whose deletion the lookup's completion sends next (empty between answers).
    std::string m_strGiftCodeToDelete;
};
