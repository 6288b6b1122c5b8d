// buggy-backend: serves until SIGINT or SIGTERM, after printing its readiness line.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/buggy-backend/options.h"
#include "app/buggy-backend/service.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = Velomark::backend::ParseOptions(args);
    if (parsed.exit_code >= 0) {
        (parsed.exit_code == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return parsed.exit_code;
    }
    // The stop signals are waited for on this thread; every server thread inherits the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto service = Velomark::backend::Service::Start(parsed.service, &error);
    if (!service) {
        std::fprintf(stderr, "buggy-backend: %s\n", error.c_str());
        return 1;
    }
    std::printf("buggy-backend ready port=%d social_port=%d\n", service->port(), service->social_port());
    std::fflush(stdout);
    int signal_number = 0;
    sigwait(&stop, &signal_number);
    service->Stop();
    return 0;
}
