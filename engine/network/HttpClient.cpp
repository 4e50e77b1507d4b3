#include "engine/network/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace engine {

// A request on its way: what the worker needs, copied on the main thread, and the curl state.
struct HttpClient::Transfer {
    HttpRequest* request = nullptr; // one count, held for the client; touched on the main thread only
    std::string method;
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;

    const CurlLibrary* curl = nullptr; // set with the handles below
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string response;

    ~Transfer() {
        if (easy != nullptr) {
            curl->easyCleanup(easy);
        }
        if (headerList != nullptr) {
            curl->slistFreeAll(headerList);
        }
    }
};

// The request's count, given up on the main thread when the queued completion has run (or is dropped).
struct HttpClient::Delivery {
    HttpRequest* request;
    explicit Delivery(HttpRequest* held) : request(held) {}
    ~Delivery() { request->release(); }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
};

namespace {

// Whether the URL starts with a scheme and "://" ("https://..."): letters, then letters, digits, "+",
// "-" or "."; a "://" later in a path or query does not make it absolute.
bool startsWithScheme(const std::string& url) {
    const std::string::size_type colon = url.find("://");
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

long cappedMilliseconds(int seconds, double cap) {
    double limit = seconds > 0 ? seconds : 0.0;
    if (cap > 0.0) {
        limit = limit > 0.0 ? std::min(limit, cap) : cap;
    }
    return static_cast<long>(std::lround(limit * 1000.0));
}

// Sets up the transfer's easy handle; false when curl refuses (out of memory, unknown option). The
// option values are passed in the types curl reads them as (long, curl_off_t, pointers).
bool prepare(const CurlLibrary& curl, CURL* easy, const std::string& method, const std::string& url,
             const std::string& body, curl_slist* headers, long connectTimeoutMs, long totalTimeoutMs,
             std::string* response) {
    bool ok = curl.easySetopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &appendBody) == CURLE_OK;
    ok = ok && curl.easySetopt(easy, CURLOPT_WRITEDATA, response) == CURLE_OK;
    if (method == "GET" && body.empty()) {
        ok = ok && curl.easySetopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    } else {
        if (method != "POST") {
            ok = ok && curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()) == CURLE_OK;
        }
        if (!body.empty() || method == "POST") {
            ok =
                ok && curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())) == CURLE_OK;
            ok = ok && curl.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
        }
    }
    return ok;
}

} // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

// The network library is not touched here: it is loaded and started with the first request sent.
HttpClient::HttpClient() : m_pScheduler(Director::getInstance()->getScheduler()) {}

HttpClient::~HttpClient() {
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStopping = true;
        }
        m_pCurl->multiWakeup(static_cast<CURLM*>(m_pMulti));
        m_worker.join();
    }
    if (m_pMulti != nullptr) {
        m_pCurl->multiCleanup(static_cast<CURLM*>(m_pMulti));
    }
}

void HttpClient::setOrigin(const std::string& origin) {
    m_strOrigin = origin;
    while (!m_strOrigin.empty() && m_strOrigin.back() == '/') {
        m_strOrigin.pop_back();
    }
}

std::string HttpClient::resolveUrl(const std::string& url) const {
    if (startsWithScheme(url)) {
        return url;
    }
    if (m_strOrigin.empty()) {
        return {};
    }
    return m_strOrigin + (url.empty() || url[0] != '/' ? "/" : "") + url;
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    request->retain();
    ++m_uPending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_uUnanswered;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->method = request->getMethodName();
    transfer->url = resolveUrl(request->getUrl());
    transfer->headers = request->getHeaders();
    transfer->body = request->getRequestData();
    transfer->connectTimeoutMs = cappedMilliseconds(m_nConnectTimeout, m_dTimeoutCap);
    transfer->totalTimeoutMs = cappedMilliseconds(m_nReadTimeout, m_dTimeoutCap);
    if (transfer->url.empty() || !startWorker()) {
        deliver(std::move(transfer), false, 0, {});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vIncoming.push_back(std::move(transfer));
    }
    m_pCurl->multiWakeup(static_cast<CURLM*>(m_pMulti));
}

bool HttpClient::startWorker() {
    if (m_worker.joinable()) {
        return true;
    }
    m_pCurl = CurlLibrary::get();
    if (m_pCurl == nullptr) {
        return false;
    }
    m_pMulti = m_pCurl->multiInit();
    if (m_pMulti == nullptr) {
        log("HttpClient: curl could not make its transfer set; the request fails");
        return false;
    }
    m_worker = std::thread([this] { runWorker(); });
    return true;
}

void HttpClient::runWorker() {
    const CurlLibrary& curl = *m_pCurl;
    CURLM* multi = static_cast<CURLM*>(m_pMulti);
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bStopping) {
                break;
            }
            incoming.swap(m_vIncoming);
        }
        for (std::unique_ptr<Transfer>& transfer : incoming) {
            transfer->curl = &curl;
            transfer->easy = curl.easyInit();
            // "Expect:" keeps curl from waiting for a 100-continue the server may never send.
            for (const std::string& line : transfer->headers) {
                transfer->headerList = curl.slistAppend(transfer->headerList, line.c_str());
            }
            transfer->headerList = curl.slistAppend(transfer->headerList, "Expect:");
            if (transfer->easy == nullptr ||
                !prepare(curl, transfer->easy, transfer->method, transfer->url, transfer->body,
                         transfer->headerList, transfer->connectTimeoutMs, transfer->totalTimeoutMs,
                         &transfer->response) ||
                curl.easySetopt(transfer->easy, CURLOPT_PRIVATE, transfer.get()) != CURLE_OK ||
                curl.multiAddHandle(multi, transfer->easy) != CURLM_OK) {
                log("HttpClient: cannot start %s %s; curl refused the request", transfer->method.c_str(),
                    transfer->url.c_str());
                deliver(std::move(transfer), false, 0, {});
                continue;
            }
            running.push_back(std::move(transfer));
        }

        int active = 0;
        curl.multiPerform(multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl.multiInfoRead(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            curl.multiRemoveHandle(multi, easy);
            const auto found =
                std::find_if(running.begin(), running.end(),
                             [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
            if (found == running.end()) {
                continue;
            }
            std::unique_ptr<Transfer> done = std::move(*found);
            running.erase(found);
            long status = 0;
            curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            const bool succeeded = result == CURLE_OK && status >= 200 && status <= 299;
            std::string body = std::move(done->response);
            deliver(std::move(done), succeeded, static_cast<int32_t>(status), std::move(body));
        }
        curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping with transfers still out (the process is ending): they fail, queued like any other
    // completion, so that no request is left without one.
    for (std::unique_ptr<Transfer>& transfer : running) {
        curl.multiRemoveHandle(multi, transfer->easy);
        deliver(std::move(transfer), false, 0, {});
    }
    std::vector<std::unique_ptr<Transfer>> unstarted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        unstarted.swap(m_vIncoming);
    }
    for (std::unique_ptr<Transfer>& transfer : unstarted) {
        deliver(std::move(transfer), false, 0, {});
    }
}

void HttpClient::deliver(std::unique_ptr<Transfer> transfer, bool succeeded, int32_t status,
                         std::string body) {
    // The request's count moves into a shared holder: the queued function may be copied on this
    // thread, but the count is given up only where the last copy dies, on the main thread.
    auto delivery = std::make_shared<Delivery>(transfer->request);
    transfer.reset();
    m_pScheduler->performFunctionInMainThread([this, delivery, succeeded, status, body = std::move(body)] {
        HttpRequest* request = delivery->request;
        --m_uPending;
        if (m_observer) {
            m_observer(*request, succeeded, status);
        }
        // A copy: the completion may replace the request's callback or send another request.
        const HttpRequest::Completion completion = request->getResponseCallback();
        if (completion) {
            completion(succeeded, status, body, request);
        }
    });
    // Counted as answered only once queued, so that a waiter's next frame runs the completion.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_uUnanswered;
    }
    m_answered.notify_all();
}

bool HttpClient::waitForAnswers(double seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_answered.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return m_uUnanswered == 0; });
}

} // namespace engine
