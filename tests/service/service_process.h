// The real vexlo-scores program for the service tests: started on a free loopback port with its
// log in a scratch folder, its memory read from /proc, stopped with SIGTERM and timed.
#pragma once
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <httplib.h>

namespace service_process {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// vexlo-scores started as a program of its own, on a free loopback port and a fresh SQLite file.
struct ServiceProcess {
    pid_t pid = -1;
    int port = 0;
    fs::path dir;
    std::string db;

    // Starts the program; `asNobody` (when the tests run as root) drops to the user nobody first,
    // for whom file permissions count. Waits until it serves; when `mustServe` is false a program
    // that exits instead is fine (see Exited).
    void Start(const std::string& name, const std::vector<std::string>& flags,
               bool mustServe = true, bool asNobody = false, bool freshFolder = true) {
        dir = fs::current_path() / "scratch" / "service_process" / name;
        if (freshFolder) {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        if (db.empty()) db = "sqlite:" + (dir / "scores.db").string();
        std::vector<std::string> args = {"vexlo-scores", "--listen", "127.0.0.1:0", "--db", db};
        args.insert(args.end(), flags.begin(), flags.end());
        std::string log = (dir / "service.log").string();
        port = 0;
        pid = fork();
        if (pid == 0) {
            freopen(log.c_str(), "w", stderr);
            if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(126);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(VEXLO_SCORES_BINARY, argv.data());
            _exit(127);
        }
        for (int i = 0; i < 300 && port == 0; ++i) {
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line))
                sscanf(line.c_str(), "vexlo-scores: serving http://127.0.0.1:%d", &port);
            if (port == 0 && !mustServe && Exited()) return;
            if (port == 0) usleep(50000);
        }
        ASSERT_GT(port, 0) << "the service did not start; see " << log;
    }

    // Whether the program has ended (its exit code in `exitCode`).
    int exitCode = -1;
    bool Exited() {
        int status = 0;
        if (pid <= 0) return true;
        if (waitpid(pid, &status, WNOHANG) != pid) return false;
        pid = -1;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    ~ServiceProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string Log() const {
        std::ifstream in(dir / "service.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Resident memory of the service in KiB, from /proc.
    long ResidentKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return atol(line.c_str() + 6);
        return -1;
    }

    // SIGTERM, then waits up to `limit` seconds; the seconds it took, or -1 (then SIGKILL).
    double Terminate(double limit, int& exitCode) {
        auto start = Clock::now();
        kill(pid, SIGTERM);
        int status = 0;
        while (SecondsSince(start) < limit) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return SecondsSince(start);
            }
            usleep(10000);
        }
        return -1;
    }

    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(20);
        c.set_read_timeout(20);
        return c;
    }
};

} // namespace service_process
