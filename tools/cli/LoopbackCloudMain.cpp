// loopback-cloud [--new-player-road]: the loopback cloud backend as a program, for replaying host scripts
// by hand. It listens on 127.0.0.1 with the game's credentials, prints its origin (the value for
// game-host --cloud) and serves until its standard input ends (Ctrl-D). With --new-player-road it
// stands as the new player's road expects it (tools/NewPlayerRoadCloud.h).
#include "game/services/Networker.h"
#include "tools/LoopbackCloud.h"
#include "tools/NewPlayerRoadCloud.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The value of a "Name: value" header line.
std::string credential(const std::string& headerLine) {
    const size_t colon = headerLine.find(": ");
    return colon == std::string::npos ? std::string() : headerLine.substr(colon + 2);
}

} // namespace

int main(int argc, char** argv) {
    const bool road = argc == 2 && std::strcmp(argv[1], "--new-player-road") == 0;
    if (argc > 2 || (argc == 2 && !road)) {
        std::fputs("usage: loopback-cloud [--new-player-road]\n", stderr);
        return 2;
    }
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    if (!cloud.start()) {
        std::fputs("loopback-cloud: cannot listen on 127.0.0.1\n", stderr);
        return 1;
    }
    if (road) {
        tools::prepareNewPlayerRoad(cloud);
    }
    std::printf("%s\n", cloud.getOrigin().c_str());
    std::fflush(stdout);
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
}
