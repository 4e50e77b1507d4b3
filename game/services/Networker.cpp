#include "game/services/Networker.h"

#include <utility>

void Networker::cloudLogin(Callback callback) {
    m_callback = std::move(callback);
}

void Networker::cloudConfigure(Callback callback) {
    m_callback = std::move(callback);
}
