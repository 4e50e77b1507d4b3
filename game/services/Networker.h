#pragma once

#include <functional>

// The base of every object that sends requests to the cloud backend. It holds only the completion
// callback of the request sent last through the object; every answer writes into the one profile.
// Main thread only.
class Networker {
public:
    // Called with the outcome of the request; the data pointer is always null.
    using Callback = std::function<void(bool success, void* data)>;

    Networker() = default;
    // Not virtual: nothing is ever deleted through this base.
    ~Networker() = default;

    // The daily login record, then the remote configuration. Until the cloud client is built these only
    // keep the callback: no request goes out and the callback is not called.
    void cloudLogin(Callback callback);
    void cloudConfigure(Callback callback);

    Callback m_callback;
};
