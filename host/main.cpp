/*
 * Passes the arguments after the program name to runHost and returns its result; an escaping
 * exception is reported on standard error and gives EXIT_FAILED.
 */
#include "host/HostRun.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    try {
        return host::runHost(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game-host: %s\n", error.what());
    } catch (...) {
        std::fputs("game-host: stopped by an exception that is not a std::exception\n", stderr);
    }
    return host::EXIT_FAILED;
}
