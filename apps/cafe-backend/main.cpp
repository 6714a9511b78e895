// cafe-backend: the game back-end as a server program. Runs until SIGINT or SIGTERM, then
// finishes the requests under way and closes its database.
#include <signal.h>

#include <algorithm>
#include <iostream>
#include <mutex>

#include "apps/cafe-backend/backend_options.h"
#include "cafe_version.h"
#include "services/backend/store_factory.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = cafe_backend::parseOptions(args, error);
    if (!options) {
        std::cerr << "cafe-backend: " << error << "\n" << cafe_backend::usage();
        return 2;
    }
    if (options->help) {
        std::cout << cafe_backend::usage();
        return 0;
    }
    // The process's command line is anyone's to read (ps): a password given in the
    // database URL is blotted out of it once read.
    for (int i = 1; i < argc; ++i)
        for (auto [begin, end] : services::backend::passwordSpans(argv[i]))
            std::fill(argv[i] + begin, argv[i] + end, '*');
    if (options->version) {
        std::cout << "cafe-backend " CAFE_VERSION "\n";
        return 0;
    }

    // Signals are taken by sigwait below, not by whichever thread happens to run.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    if (!options->tokenKeysFile.empty()) {
        try {
            options->api.tokenKeys = services::backend::TokenKeyRing::load(options->tokenKeysFile);
        } catch (const services::backend::KeyFileError& e) {
            std::cerr << "cafe-backend: " << e.what() << "\n";
            return 1;
        }
    }

    std::unique_ptr<services::backend::Store> store;
    try {
        store = services::backend::makeStore(options->database);
    } catch (const std::exception& e) {
        std::cerr << "cafe-backend: " << e.what() << "\n";
        return 1;
    }
    std::mutex logMutex;
    auto log = [&logMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::cerr << "cafe-backend: " << line << "\n";
    };
    services::backend::BackendApi api(*store, options->api);
    api.onInternalError = [log](const std::string& line) { log("error: " + line); };
    if (!options->quiet) options->server.log = log;
    options->server.healthy = [&store] { return store->healthy(); };
    services::backend::BackendServer server(api, options->server);
    if (!server.start(error)) {
        std::cerr << "cafe-backend: " << error << "\n";
        return 1;
    }
    const std::string& bind = options->server.bindAddress;
    if (bind != "127.0.0.1" && bind != "::1" && bind != "localhost")
        log("warning: plain HTTP on " + bind + "; serve it to the public only behind a TLS proxy");
    // The address on stdout, one line, so a script that started us can read it.
    std::cout << server.baseUrl() << std::endl;
    log("serving title " + options->api.titleId + " on " + server.baseUrl() + " (database " +
        services::backend::maskedDatabaseUrl(options->database) + ")");
    if (options->tokenKeysFile.empty())
        log("access tokens are signed with a key made at start: other instances don't accept "
            "them and a restart ends them (--token-keys shares keys)");

    int sig = 0;
    sigwait(&stopSignals, &sig);
    log(std::string("stopping (") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + ")");
    server.stop();
    return 0;
}
