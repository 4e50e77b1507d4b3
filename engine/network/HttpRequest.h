#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One HTTP request: method, URL, header lines, body, a tag and user data for the caller, and the
// completion the client calls on the main thread. Reference-counted: `new` gives the caller one count,
// `HttpClient::send` takes its own until the completion has run, so the caller may release at once.
// Main thread only.
class HttpRequest : public Ref {
public:
    enum class Type : uint8_t { GET, POST, PUT, DELETE };

    // succeeded: the transfer completed with a status of 200..299. status: the HTTP status, 0 when no
    // answer came (refused, timed out, no origin). body: the answer's body (also of failed statuses).
    using Completion =
        std::function<void(bool succeeded, int32_t status, const std::string& body, HttpRequest* request)>;

    HttpRequest() = default;

    void setRequestType(Type type) { m_eType = type; }
    Type getRequestType() const { return m_eType; }
    // "GET", "POST", "PUT" or "DELETE".
    const char* getMethodName() const;

    // An absolute URL ("https://host/path") or a path ("/1.1/classes/Login") that the client sends to
    // its configured origin.
    void setUrl(const std::string& url) { m_strUrl = url; }
    const std::string& getUrl() const { return m_strUrl; }

    // Lines such as "Content-Type: application/json", sent in this order.
    void setHeaders(const std::vector<std::string>& headers) { m_vHeaders = headers; }
    const std::vector<std::string>& getHeaders() const { return m_vHeaders; }

    // The body, copied; sent with any method when not empty.
    void setRequestData(const char* data, size_t size) { m_strBody.assign(data, size); }
    const std::string& getRequestData() const { return m_strBody; }

    void setTag(const std::string& tag) { m_strTag = tag; }
    const std::string& getTag() const { return m_strTag; }

    // Not owned and never touched by the client.
    void setUserData(void* userData) { m_pUserData = userData; }
    void* getUserData() const { return m_pUserData; }

    void setResponseCallback(Completion completion) { m_completion = std::move(completion); }
    const Completion& getResponseCallback() const { return m_completion; }

private:
    Type m_eType = Type::GET;
    std::string m_strUrl;
    std::vector<std::string> m_vHeaders;
    std::string m_strBody;
    std::string m_strTag;
    void* m_pUserData = nullptr;
    Completion m_completion;
};

} // namespace engine
