#include "host/HostRun.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return host::runHost(std::vector<std::string>(argv + 1, argv + argc));
}
