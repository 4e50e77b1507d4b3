/*
 * Turns the request type into its upper-case HTTP method word; a value outside the enum yields
 * "GET".
 */
#include "engine/network/HttpRequest.h"

namespace engine {

const char* HttpRequest::getMethodName() const {
    switch (m_eType) {
    case Type::GET:
        return "GET";
    case Type::POST:
        return "POST";
    case Type::PUT:
        return "PUT";
    case Type::DELETE:
        return "DELETE";
    }
    return "GET";
}

} // namespace engine
