#pragma once

namespace testsupport {

// A port on 127.0.0.1 where nothing listens (one the system just handed out and took back), for
// requests that must be refused.
int closedPort();

} // namespace testsupport
