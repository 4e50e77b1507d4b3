#include "host/HostServices.h"

#include "engine/jni/StandInJavaVM.h"
#include "engine/network/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "host/Timeline.h"

namespace host {

namespace {

// Made by the first connection that wants it and never destroyed: the game may reach the bridge until
// the very end of the process.
engine::StandInJavaVM* g_pStandInJavaVM = nullptr;
bool g_bJava = false; // the last connection's: the VM is handed out
bool g_bSaveFailed = false;

} // namespace

void connectServices(const HostOptions& options, const std::string& dataDir) {
    engine::KeyValueStore::setDirectory(dataDir);
    engine::KeyValueStore::setFlushObserver(
        [](size_t bytes) { Timeline::event("save", std::to_string(bytes)); });
    engine::KeyValueStore::setFlushFailureObserver([](const std::string& reason) {
        g_bSaveFailed = true;
        Timeline::event("save", "failed " + reason);
    });

    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setOrigin(options.cloudUrl);
    client->setObserver([](const engine::HttpRequest& request, bool, int32_t status) {
        Timeline::event("http", std::string(request.getMethodName()) + " " + request.getUrl() + " " +
                                    std::to_string(status));
    });

    g_bSaveFailed = false;
    g_bJava = !options.noJava;
    if (g_bJava && !g_pStandInJavaVM) {
        g_pStandInJavaVM = new engine::StandInJavaVM();
        // The timeline has each call; the VM keeps none of them, however long the run.
        g_pStandInJavaVM->setCallObserver([](const engine::StandInJavaVM::Call& call) {
            Timeline::event("java", call.describe());
            g_pStandInJavaVM->clearCalls();
        });
    }
}

bool hasASaveFailed() {
    return g_bSaveFailed;
}

void* hostJavaVM() {
    return g_bJava ? g_pStandInJavaVM->getJavaVM() : nullptr;
}

void* hostJavaEnv() {
    return g_bJava ? g_pStandInJavaVM->getEnv() : nullptr;
}

} // namespace host
