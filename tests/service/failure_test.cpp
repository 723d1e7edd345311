// Honest failures of the real service program on SQLite: a database it cannot write is refused
// at start with the reason and a non-zero exit, and a database file deleted, moved or replaced
// under the running service turns the next upload into "0" with 503 and a line in the log,
// never a "1" for a row that is not on disk.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include "online/score_protocol.h"
#include "service/score_store.h"
#include "tests/service/service_process.h"

using namespace service_process;

namespace {

std::string Upload(const ServiceProcess& service, int score, int* status) {
    std::string text = std::to_string(score);
    auto res = service.Client().Get("/Vexlo/submit.php?userid=Bob7&score=" + text +
                                    "&type=1&code=" + ScoreCode("Bob7", text));
    if (!res) return "(no reply)";
    *status = res->status;
    return res->body;
}

// A database made and closed, as a service would leave it.
void MakeDatabase(const fs::path& file) {
    ScoreStore store;
    std::string error;
    ASSERT_TRUE(OpenScoreStore("sqlite:" + file.string(), 1, store, error)) << error;
    CloseScoreStore(store);
}

void GiveToNobody(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
}

} // namespace

TEST(ServiceFailures, UnwritableDatabaseIsRefusedAtStart) {
    const struct {
        const char* what;
        void (*prepare)(const fs::path& dir); // dir holds scores.db, or not
        const char* says;
    } cases[] = {
        {"a read-only file",
         [](const fs::path& dir) {
             MakeDatabase(dir / "scores.db");
             GiveToNobody(dir);
             GiveToNobody(dir / "scores.db");
             chmod((dir / "scores.db").c_str(), 0444);
         },
         "cannot be written: read-only"},
        {"a folder the service cannot write (for its write-ahead log)",
         [](const fs::path& dir) {
             MakeDatabase(dir / "scores.db");
             GiveToNobody(dir / "scores.db");
             chmod(dir.c_str(), 0555);
         },
         "cannot be written"},
        {"a folder that does not exist", [](const fs::path& dir) { fs::remove_all(dir); },
         "cannot be written"},
    };
    int round = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = fs::current_path() / "scratch" / "service_process" /
                       ("readonly_" + std::to_string(++round));
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.prepare(dir);
        ServiceProcess service;
        service.db = "sqlite:" + (dir / "scores.db").string();
        // The log lives beside, in a folder anyone may write.
        service.Start("readonly_log_" + std::to_string(round), {}, false, true);
        for (int i = 0; i < 200 && !service.Exited(); ++i)
            usleep(50000);
        EXPECT_EQ(service.port, 0) << "the service said it serves";
        EXPECT_TRUE(service.Exited());
        EXPECT_NE(service.exitCode, 0);
        EXPECT_NE(service.Log().find(c.says), std::string::npos) << service.Log();
        chmod(dir.c_str(), 0755);
    }
}

TEST(ServiceFailures, DatabaseFileGoneUnderTheService) {
    const struct {
        const char* what;
        void (*act)(const fs::path& file);
    } cases[] = {
        {"deleted", [](const fs::path& file) { fs::remove(file); }},
        {"moved", [](const fs::path& file) { fs::rename(file, file.string() + ".moved"); }},
        {"replaced by another file",
         [](const fs::path& file) {
             fs::path other = file.string() + ".other";
             MakeDatabase(other);
             fs::rename(other, file);
         }},
    };
    int round = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceProcess service;
        service.Start("gone_" + std::to_string(++round), {});
        fs::path file = service.dir / "scores.db";
        ASSERT_EQ(service.Client()
                      .Post("/Vexlo/create.php", "userid=Bob7", "application/x-www-form-urlencoded")
                      ->status,
                  200);
        int status = 0;
        EXPECT_EQ(Upload(service, 250, &status), "1");
        c.act(file);
        EXPECT_EQ(Upload(service, 251, &status), "0");
        EXPECT_EQ(status, 503);
        EXPECT_EQ(Upload(service, 252, &status), "0");
        std::string log = service.Log();
        EXPECT_NE(log.find("is gone or was replaced"), std::string::npos) << log;
        EXPECT_NE(log.find("/Vexlo/submit.php?userid=Bob7&score=251"), std::string::npos);
    }
}
