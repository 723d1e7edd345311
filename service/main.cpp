// vexlo-scores: the online score service the game uploads to. Reads its flags, serves until
// SIGTERM or SIGINT, then lets requests in flight finish and closes the store.
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

#include "service/score_server.h"

int main(int argc, char** argv) {
    ServiceOptions options;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            fputs(ServiceUsage, stdout);
            return 0;
        }
    }
    if (!ParseServiceOptions(argc, argv, options, error)) {
        fprintf(stderr, "vexlo-scores: %s\n%s", error.c_str(), ServiceUsage);
        return 2;
    }

    // Every connection is a file descriptor: lift the soft limit (often 1024) towards what
    // --max-connections needs, as far as the hard limit allows.
    rlimit files;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        rlim_t wanted = (rlim_t)options.maxConnections + 64;
        if (files.rlim_cur < wanted) {
            files.rlim_cur = files.rlim_max == RLIM_INFINITY || wanted < files.rlim_max
                                 ? wanted
                                 : files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
    }

    // The stop signals are taken by one thread of our own, never by a request thread in the
    // middle of a write; a client hanging up must not kill the process either.
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ScoreServer* server = new ScoreServer;
    if (!StartScoreServer(*server, options, error)) {
        fprintf(stderr, "vexlo-scores: %s\n", error.c_str());
        delete server;
        return 1;
    }
    std::string where =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    fprintf(stderr, "vexlo-scores: serving http://%s:%d with %s\n", where.c_str(), server->port,
            options.db.rfind("sqlite:", 0) == 0 ? options.db.c_str() : "PostgreSQL");

    std::thread waiter([server, stopSignals] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        if (signalNumber == SIGTERM || signalNumber == SIGINT) StopScoreServer(*server);
    });
    RunScoreServer(*server);
    waiter.join();
    CloseScoreServer(*server);
    delete server;
    fprintf(stderr, "vexlo-scores: stopped\n");
    return 0;
}
