// The score service over real HTTP on a loopback port, as tables, on SQLite and (where a private
// cluster runs, see postgres_cluster.sh) on PostgreSQL: creating user names, submitting scores,
// the score list page, the rate limit and many submissions at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

#include <httplib.h>

#include "online/score_protocol.h"
#include "service/score_server.h"
#include "tests/score_code_cases.h"
#include "tests/service/live_service.h"

namespace fs = std::filesystem;

namespace {

using namespace live_service;

std::string SubmitQuery(const std::string& name, const std::string& score,
                        const std::string& type) {
    return "userid=" + name + "&score=" + score + "&type=" + type +
           "&code=" + ScoreCode(name, score);
}

struct StoreTest : testing::TestWithParam<StoreKind> {
    LiveService service;
    void Start(int rateLimit = 0) {
        std::string why;
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string label = name;
        label = label.substr(0, label.find('/'));
        if (!service.Start(GetParam(), label, rateLimit, why)) {
            if (why == noPostgres) GTEST_SKIP() << why;
            FAIL() << "the service did not start: " << why;
        }
    }
};

std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

} // namespace

TEST_P(StoreTest, CreateUserNames) {
    Start();
    if (IsSkipped()) return;
    const struct {
        const char* what;
        std::string form;
        int status;
        const char* says; // a piece of the answer page
    } cases[] = {
        {"a new name", "userid=Bob7", 200, "is yours"},
        {"the same name in another case", "userid=bOB7", 409, "already taken"},
        {"twenty characters", "userid=abcdefghij0123456789", 200, "is yours"},
        {"twenty-one characters", "userid=abcdefghij0123456789x", 400, "not valid"},
        {"empty", "userid=", 400, "not valid"},
        {"no field", "name=Bob8", 400, "not valid"},
        {"a space", "userid=Bob+8", 400, "not valid"},
        {"a letter outside ASCII", "userid=B%C3%A9b", 400, "not valid"},
        {"an injection attempt", "userid=x%27%29%3B+DROP+TABLE+users%3B--", 400, "not valid"},
        {"the field twice", "userid=Ann1&userid=Ann2", 400, "not valid"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string page;
        EXPECT_EQ(service.Create(c.form, &page), c.status);
        EXPECT_NE(page.find(c.says), std::string::npos) << page;
    }
    // The refused names left the users untouched: the first one still takes scores.
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "250", "1")), "1");
    EXPECT_EQ(service.Submit(SubmitQuery("Ann1", "250", "1")), "2");
    std::string form;
    EXPECT_EQ(service.Create("userid=Ann1", &form), 200);
}

TEST_P(StoreTest, SubmitScores) {
    Start();
    if (IsSkipped()) return;
    for (const char* name : {"Bob7", "A", "z"})
        ASSERT_EQ(service.Create(std::string("userid=") + name), 200);

    const std::string good = SubmitQuery("Bob7", "250", "1");
    const struct {
        const char* what;
        std::string query;
        const char* reply;
        int stored; // rows added
    } cases[] = {
        {"right code", good, "1", 1},
        {"the same upload again is another row", good, "1", 1},
        {"the name typed in another case", SubmitQuery("bob7", "250", "5"), "1", 1},
        {"unknown name", SubmitQuery("Nobody1", "250", "1"), "2", 0},
        {"wrong code", "userid=Bob7&score=250&type=1&code=3194574488", "0", 0},
        {"code of another score", "userid=Bob7&score=251&type=1&code=3194574489", "0", 0},
        {"code too short", "userid=Bob7&score=250&type=1&code=319457448", "0", 0},
        {"no code", "userid=Bob7&score=250&type=1", "0", 0},
        {"no name", "score=250&type=1&code=3194574489", "0", 0},
        {"no score", "userid=Bob7&type=1&code=3194574489", "0", 0},
        {"no type", "userid=Bob7&score=250&code=3194574489", "0", 0},
        {"type 0", SubmitQuery("Bob7", "250", "0"), "0", 0},
        {"type 6", SubmitQuery("Bob7", "250", "6"), "0", 0},
        {"type 11", SubmitQuery("Bob7", "250", "11"), "0", 0},
        {"largest score", SubmitQuery("Bob7", "2147483647", "4"), "1", 1},
        {"score beyond 32 bits", SubmitQuery("Bob7", "2147483648", "4"), "0", 0},
        {"score below 32 bits", SubmitQuery("Bob7", "-2147483649", "4"), "0", 0},
        {"huge score", SubmitQuery("Bob7", "99999999999999999999", "4"), "0", 0},
        // Scores no game of the type can reach: a whole board in one group is 7813 points,
        // Puzzle Vuvo adds 1000 for a solved puzzle, and nothing makes a score negative.
        {"a whole board at once", SubmitQuery("Bob7", "7813", "1"), "1", 1},
        {"more than a board holds", SubmitQuery("Bob7", "7814", "1"), "0", 0},
        {"more than a board holds, Free Vuvo", SubmitQuery("Bob7", "7814", "2"), "0", 0},
        {"more than a board holds, Timed Vuvo", SubmitQuery("Bob7", "7814", "3"), "0", 0},
        {"a board and the puzzle bonus", SubmitQuery("Bob7", "8813", "5"), "1", 1},
        {"more than a solved puzzle", SubmitQuery("Bob7", "8814", "5"), "0", 0},
        {"negative on a board", SubmitQuery("Bob7", "-1", "1"), "0", 0},
        {"negative in Zozo Zara", SubmitQuery("Bob7", "-5", "4"), "0", 0},
        {"smallest 32-bit score", SubmitQuery("Bob7", "-2147483648", "4"), "0", 0},
        {"largest 32-bit score on a board", SubmitQuery("Bob7", "2147483647", "2"), "0", 0},
        {"leading zero", SubmitQuery("Bob7", "0250", "1"), "0", 0},
        {"minus zero", SubmitQuery("Bob7", "-0", "1"), "0", 0},
        {"plus sign", SubmitQuery("Bob7", "+250", "1"), "0", 0},
        {"a key twice", good + "&type=2", "0", 0},
        {"injection in the name", "userid=Bob7%27--&score=250&type=1&code=3194574489", "0", 0},
    };
    size_t rows = service.StoredRows();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(service.Submit(c.query), c.reply);
        size_t now = service.StoredRows();
        EXPECT_EQ(now - rows, (size_t)c.stored);
        rows = now;
    }

    // The codes both sides agree on, taken as literal text (a negative score is refused as
    // out of reach, whatever its code).
    for (const ScoreCodeCase& c : scoreCodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(service.Submit(std::string("userid=") + c.name + "&score=" + c.score +
                                 "&type=3&code=" + c.code),
                  IsReachableScore(3, atoi(c.score)) ? "1" : "0");
    }

    // What a row holds: the registered spelling, type, score, and a time of storing.
    std::vector<ScoreRow> all;
    ASSERT_TRUE(AllScores(service.server.store, all));
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[2].name, "Bob7"); // sent as "bob7"
    EXPECT_EQ(all[2].type, 5);
    EXPECT_EQ(all[2].score, 250);
    EXPECT_GT(all[2].timeUs, NowMicroseconds() - 600000000LL);
    EXPECT_LE(all[1].timeUs, all[2].timeUs);
}

TEST_P(StoreTest, ListPageShowsTheBestTenPerType) {
    Start();
    if (IsSkipped()) return;
    // Twelve Dadover Ovod scores; Tie1 and Tie2 score the same and Tie1 came first.
    const struct {
        const char* name;
        const char* score;
    } entries[] = {
        {"P1", "50"},    {"P2", "900"}, {"P3", "0"}, {"Tie1", "400"}, {"P5", "10"}, {"P6", "700"},
        {"Tie2", "400"}, {"P8", "1"},   {"P9", "2"}, {"P10", "3"},    {"P11", "0"}, {"P12", "800"},
    };
    for (auto& e : entries) {
        ASSERT_EQ(service.Create(std::string("userid=") + e.name), 200);
        ASSERT_EQ(service.Submit(SubmitQuery(e.name, e.score, "1")), "1");
    }
    ASSERT_EQ(service.Create("userid=Zed"), 200);
    ASSERT_EQ(service.Submit(SubmitQuery("Zed", "12345", "4")), "1");
    // A name with markup that the service itself would never have taken.
    service.InsertDirectly("INSERT INTO users(name, name_key, created_us) VALUES "
                           "('<b>Evil</b>&\"x''', '<b>evil</b>&\"x''', 0);"
                           "INSERT INTO scores(user_id, type, score, time_us) SELECT id, 2, 77, 0 "
                           "FROM users WHERE name = '<b>Evil</b>&\"x'''");

    std::string page = service.ListPage();
    ASSERT_FALSE(page.empty());
    size_t sections[6];
    const char* titles[] = {"Dadover Ovod", "Free Vuvo", "Timed Vuvo", "Zozo Zara", "Puzzle Vuvo"};
    for (int t = 0; t < 5; ++t) {
        sections[t] = page.find(std::string("<h2>") + titles[t] + "</h2>");
        ASSERT_NE(sections[t], std::string::npos) << titles[t];
        if (t > 0) {
            ASSERT_GT(sections[t], sections[t - 1]);
        }
    }
    sections[5] = page.size();

    auto cell = [](const std::string& name, const std::string& score) {
        return "<td>" + name + "</td><td class=\"score\">" + score + "</td>";
    };
    // Dadover Ovod: the ten best in order, the two lowest left out.
    std::string classic = page.substr(sections[0], sections[1] - sections[0]);
    const char* order[][2] = {{"P2", "900"},   {"P12", "800"}, {"P6", "700"}, {"Tie1", "400"},
                              {"Tie2", "400"}, {"P1", "50"},   {"P5", "10"},  {"P10", "3"},
                              {"P9", "2"},     {"P8", "1"}};
    size_t at = 0;
    for (auto& o : order) {
        size_t found = classic.find(cell(o[0], o[1]), at);
        ASSERT_NE(found, std::string::npos) << o[0] << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(classic.find(">P11<"), std::string::npos);
    EXPECT_EQ(classic.find(">P3<"), std::string::npos);

    // Free Vuvo holds only the stored name with markup, escaped; no raw markup anywhere.
    std::string free = page.substr(sections[1], sections[2] - sections[1]);
    EXPECT_NE(free.find(cell("&lt;b&gt;Evil&lt;/b&gt;&amp;&quot;x&#39;", "77")), std::string::npos)
        << free;
    EXPECT_EQ(page.find("<b>Evil"), std::string::npos);
    // Timed Vuvo and Puzzle Vuvo are empty; Zozo Zara has its one score.
    EXPECT_NE(page.substr(sections[2], sections[3] - sections[2]).find("No scores yet."),
              std::string::npos);
    EXPECT_NE(page.substr(sections[3], sections[4] - sections[3]).find(cell("Zed", "12345")),
              std::string::npos);
    EXPECT_NE(page.substr(sections[4]).find("No scores yet."), std::string::npos);
}

// Eight players upload at once, many times: every upload is answered "1" and stored exactly once.
TEST_P(StoreTest, ConcurrentSubmissionsAreAllStoredOnce) {
    Start();
    if (IsSkipped()) return;
    const int clients = 8, each = 40;
    for (int c = 0; c < clients; ++c)
        ASSERT_EQ(service.Create("userid=Player" + std::to_string(c)), 200);
    std::vector<std::thread> threads;
    std::atomic<int> stored{0};
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client = service.Client();
            client.set_keep_alive(true);
            for (int i = 0; i < each; ++i) {
                std::string name = "Player" + std::to_string(c);
                auto res = client.Get("/Vexlo/submit.php?" +
                                      SubmitQuery(name, std::to_string(c * 1000 + i), "2"));
                if (res && res->body == "1") ++stored;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(stored, clients * each);
    std::vector<ScoreRow> rows;
    ASSERT_TRUE(AllScores(service.server.store, rows));
    ASSERT_EQ(rows.size(), (size_t)(clients * each));
    std::set<int32_t> seen;
    for (const ScoreRow& r : rows) {
        EXPECT_EQ(r.name, "Player" + std::to_string(r.score / 1000));
        EXPECT_TRUE(seen.insert(r.score).second) << "score " << r.score << " stored twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

// Beyond the limit an address gets "0" (or an error page) until its minute is over; other
// addresses are not affected, and with --trust-forwarded-for the balancer's header tells them
// apart.
TEST(ServiceLimits, RateLimitPerAddress) {
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "RateLimit", 3, why)) << why;
    ASSERT_EQ(service.Create("userid=Bob7"), 200);
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "1", "1")), "1");
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "2", "1")), "1");
    int status = 0;
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "3", "1"), &status), "0");
    EXPECT_EQ(status, 429);
    EXPECT_EQ(service.Create("userid=Ann1"), 429);
    EXPECT_EQ(service.StoredRows(), 2u);
    // The list page is not limited.
    EXPECT_FALSE(service.ListPage().empty());

    RateLimit limit;
    limit.perMinute = 2;
    const struct {
        const char* address;
        int64_t ms;
        bool allowed;
    } steps[] = {
        {"10.0.0.1", 0, true},     {"10.0.0.1", 100, true},    {"10.0.0.1", 200, false},
        {"10.0.0.2", 300, true},   {"10.0.0.1", 59999, false}, {"10.0.0.1", 60000, true},
        {"10.0.0.1", 60001, true}, {"10.0.0.1", 60002, false},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(std::string(s.address) + " at " + std::to_string(s.ms));
        EXPECT_EQ(TakeRequest(limit, s.address, s.ms), s.allowed);
    }
}

// The table of windows stays bounded whatever the clients send: windows are forgotten a minute
// after they opened, a flood of addresses pushes out the oldest, and keys are cut short.
TEST(ServiceLimits, RateTableIsBounded) {
    RateLimit limit;
    limit.perMinute = 2;
    for (int i = 0; i < 3 * MaxRateWindows; ++i)
        TakeRequest(limit,
                    "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                        std::to_string(i % 256),
                    i / 4096);
    EXPECT_LE(limit.windows.size(), (size_t)MaxRateWindows);
    EXPECT_LE(limit.opened.size(), (size_t)MaxRateWindows);
    // The newest clients are still counted.
    EXPECT_TRUE(TakeRequest(limit, "10.2.255.255", 100));
    EXPECT_FALSE(TakeRequest(limit, "10.2.255.255", 101));
    // A minute later everything before has been forgotten.
    EXPECT_TRUE(TakeRequest(limit, "10.9.9.9", 60000 + 3 * MaxRateWindows / 4096));
    EXPECT_EQ(limit.windows.size(), 1u);
    EXPECT_EQ(limit.opened.size(), 1u);
    // A key of 8 KB is kept as its first bytes.
    std::string huge(8192, 'x');
    EXPECT_TRUE(TakeRequest(limit, huge, 70000));
    EXPECT_TRUE(TakeRequest(limit, huge + "y", 70001));
    EXPECT_FALSE(TakeRequest(limit, huge + "z", 70002));
    for (auto& w : limit.windows)
        EXPECT_LE(w.first.size(), (size_t)RateKeyLength);

    const struct {
        const char* address;
        const char* key;
    } keys[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:bbbb:cccc:dddd:eeee", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::ffff:10.0.0.1", "::ffff:10.0.0.1"},
        {"not an address", "not an address"},
    };
    for (auto& k : keys)
        EXPECT_EQ(RateKey(k.address), k.key) << k.address;
    EXPECT_EQ(RateKey(huge).size(), (size_t)RateKeyLength);
}

// Two processes on one PostgreSQL database count a client together: its limit is for the whole
// deployment, not for each process.
TEST(ServicePostgres, RateLimitIsSharedByTheProcesses) {
    LiveService first, second;
    std::string why;
    if (!first.Start(StoreKind::Postgres, "SharedLimit", 3, why, true)) {
        if (why == noPostgres) GTEST_SKIP() << why;
        FAIL() << why;
    }
    ASSERT_TRUE(second.Start(StoreKind::Postgres, "SharedLimit", 3, why, true, first.storeAddress))
        << why;
    auto submitVia = [](LiveService& s, const char* client) {
        httplib::Client c = s.Client();
        auto res = c.Get("/Vexlo/submit.php?" + SubmitQuery("Nobody1", "1", "1"),
                         {{"X-Forwarded-For", client}});
        return res ? res->body : "(no reply)";
    };
    EXPECT_EQ(submitVia(first, "10.5.5.5"), "2");
    EXPECT_EQ(submitVia(second, "10.5.5.5"), "2");
    EXPECT_EQ(submitVia(first, "10.5.5.5"), "2");
    EXPECT_EQ(submitVia(second, "10.5.5.5"), "0");
    EXPECT_EQ(submitVia(first, "10.5.5.5"), "0");
    EXPECT_EQ(submitVia(second, "10.5.5.6"), "2");
}

TEST(ServiceLimits, ForwardedForCountsTheClientBehindTheBalancer) {
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "Forwarded", 1, why, true)) << why;
    auto submitAs = [&](const char* chain) {
        httplib::Client c = service.Client();
        auto res = c.Get("/Vexlo/submit.php?" + SubmitQuery("Nobody1", "1", "1"),
                         {{"X-Forwarded-For", chain}});
        return res ? res->body : "(no reply)";
    };
    EXPECT_EQ(submitAs("10.1.1.1"), "2");
    EXPECT_EQ(submitAs("10.1.1.1"), "0");
    // A client cannot dodge the limit by sending a header of its own: the balancer appends.
    EXPECT_EQ(submitAs("1.2.3.4, 10.1.1.1"), "0");
    EXPECT_EQ(submitAs("10.1.1.2"), "2");
    // Nor by a line of its own before the balancer's: every line is read, the last entry counts.
    auto twoLines = [&](const char* forged, const char* balancer) {
        httplib::Client c = service.Client();
        httplib::Headers headers = {{"X-Forwarded-For", forged}, {"X-Forwarded-For", balancer}};
        auto res = c.Get("/Vexlo/submit.php?" + SubmitQuery("Nobody1", "1", "1"), headers);
        return res ? res->body : "(no reply)";
    };
    EXPECT_EQ(twoLines("10.7.7.7", "10.1.1.1"), "0");
    EXPECT_EQ(twoLines("10.7.7.8", "10.1.1.1"), "0");
    EXPECT_EQ(twoLines("10.1.1.3", "10.1.1.2"), "0");
}

// The create form posted from another site's page is refused; from our own page (as a browser
// sends it) and from a client that is no browser it works.
TEST(ServiceRequests, CreateFromAnotherSiteIsRefused) {
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "Origin", 0, why)) << why;
    std::string own = "127.0.0.1:" + std::to_string(service.server.port);
    const struct {
        const char* what;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"a browser on our page",
         {{"Origin", "http://" + own},
          {"Referer", "http://" + own + "/Vexlo/create.php"},
          {"Sec-Fetch-Site", "same-origin"}},
         200},
        {"only a Referer of our page", {{"Referer", "http://" + own + "/Vexlo/create.php"}}, 200},
        {"no browser headers at all", {}, 200},
        {"another site's page",
         {{"Origin", "http://evil.example"},
          {"Referer", "http://evil.example/x.html"},
          {"Sec-Fetch-Site", "cross-site"}},
         403},
        {"another origin without Sec-Fetch-Site", {{"Origin", "http://evil.example"}}, 403},
        {"another port of our host", {{"Origin", "http://127.0.0.1:1"}}, 403},
        {"an origin that names ours inside", {{"Origin", "http://" + own + ".evil.example"}}, 403},
        {"a page from a file or a sandbox", {{"Origin", "null"}}, 403},
        {"only a Referer of another site", {{"Referer", "http://evil.example/" + own}}, 403},
        {"a same-site subdomain", {{"Sec-Fetch-Site", "same-site"}}, 403},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        httplib::Client client = service.Client();
        std::string name = "Origin" + std::to_string(++n);
        auto res = client.Post("/Vexlo/create.php", c.headers, "userid=" + name,
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // A refused name was not created: it can still be taken.
        if (c.status == 403) {
            EXPECT_EQ(service.Create("userid=" + name), 200);
        }
    }
}

TEST(ServiceRequests, OddRequests) {
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "Odd", 0, why)) << why;
    ASSERT_EQ(service.Create("userid=Bob7"), 200);
    httplib::Client c = service.Client();
    // A HEAD of a submission stores nothing.
    auto head = c.Head("/Vexlo/submit.php?" + SubmitQuery("Bob7", "250", "1"));
    ASSERT_TRUE(head);
    EXPECT_EQ(service.StoredRows(), 0u);
    // A body bigger than any form is refused.
    std::string big = "userid=" + std::string(10000, 'a');
    auto post = c.Post("/Vexlo/create.php", big, "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 413);
    // Other pages: an escaped error page; the create form is a form for "userid".
    auto other = c.Get("/Vexlo/<script>");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    EXPECT_EQ(other->body.find("<script>"), std::string::npos);
    auto wrongShow = c.Get("/Vexlo/vexlo.php?score=hide");
    ASSERT_TRUE(wrongShow);
    EXPECT_EQ(wrongShow->status, 404);
    auto form = c.Get("/Vexlo/create.php");
    ASSERT_TRUE(form);
    EXPECT_NE(form->body.find("<form method=\"post\" action=\"/Vexlo/create.php\">"),
              std::string::npos);
    EXPECT_NE(form->body.find("name=\"userid\""), std::string::npos);
    EXPECT_EQ(form->get_header_value("Cache-Control"), "no-store");
}

TEST(ServiceOptionsTest, Flags) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        std::string host, db;
        int port, threads, rateLimit;
    } cases[] = {
        {{}, true, "127.0.0.1", "sqlite:vexlo-scores.db", 8765, 8, 30},
        {{"--listen", "0.0.0.0:80", "--db", "postgresql://u@h/d", "--threads", "4", "--rate-limit",
          "0"},
         true,
         "0.0.0.0",
         "postgresql://u@h/d",
         80,
         4,
         0},
        {{"--listen", "[::1]:9000"}, true, "::1", "sqlite:vexlo-scores.db", 9000, 8, 30},
        {{"--listen", "8765"}, false, "", "", 0, 0, 0},
        {{"--listen", "127.0.0.1:65536"}, false, "", "", 0, 0, 0},
        {{"--threads", "0"}, false, "", "", 0, 0, 0},
        {{"--db"}, false, "", "", 0, 0, 0},
        {{"--verbose"}, false, "", "", 0, 0, 0},
    };
    for (auto& c : cases) {
        std::vector<const char*> argv = {"vexlo-scores"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ServiceOptions options;
        std::string error;
        bool ok = ParseServiceOptions((int)argv.size(), argv.data(), options, error);
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        EXPECT_EQ(ok, c.ok) << error;
        if (!ok || !c.ok) continue;
        EXPECT_EQ(options.host, c.host);
        EXPECT_EQ(options.db, c.db);
        EXPECT_EQ(options.port, c.port);
        EXPECT_EQ(options.threads, c.threads);
        EXPECT_EQ(options.rateLimit, c.rateLimit);
    }
}

// The connection limits: the defaults a public service starts with, each flag's bounds (a limit of
// 0 open connections or a zero time-out would refuse everyone), and 0 as "no limit" only where
// it means that.
TEST(ServiceOptionsTest, ConnectionFlags) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        int maxConnections, perAddress, idleTimeout;
    } cases[] = {
        {{}, true, 1000, 64, 10},
        {{"--max-connections", "1"}, true, 1, 64, 10},
        {{"--max-connections", "1000000"}, true, 1000000, 64, 10},
        {{"--max-connections", "0"}, false, 0, 0, 0},
        {{"--max-connections", "1000001"}, false, 0, 0, 0},
        {{"--max-connections", "-5"}, false, 0, 0, 0},
        {{"--max-connections", "12k"}, false, 0, 0, 0},
        {{"--max-connections"}, false, 0, 0, 0},
        {{"--per-address-connections", "0"}, true, 1000, 0, 10},
        {{"--per-address-connections", "8", "--max-connections", "50"}, true, 50, 8, 10},
        {{"--per-address-connections", "-1"}, false, 0, 0, 0},
        {{"--per-address-connections", ""}, false, 0, 0, 0},
        {{"--idle-timeout", "1"}, true, 1000, 64, 1},
        {{"--idle-timeout", "3600"}, true, 1000, 64, 3600},
        {{"--idle-timeout", "0"}, false, 0, 0, 0},
        {{"--idle-timeout", "3601"}, false, 0, 0, 0},
        {{"--idle-timeout", "2.5"}, false, 0, 0, 0},
    };
    for (auto& c : cases) {
        std::vector<const char*> argv = {"vexlo-scores"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        for (const char* a : c.args)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        ServiceOptions options;
        std::string error;
        bool ok = ParseServiceOptions((int)argv.size(), argv.data(), options, error);
        EXPECT_EQ(ok, c.ok) << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        if (!c.ok) continue;
        EXPECT_EQ(options.maxConnections, c.maxConnections);
        EXPECT_EQ(options.perAddressConnections, c.perAddress);
        EXPECT_EQ(options.idleTimeout, c.idleTimeout);
    }
}

// A lock held by another session (a migration, an operator's open transaction) costs each request
// at most the store's time-outs: uploads and the list page answer 503 within seconds, many at
// once too, and the service serves again as soon as the lock is released.
TEST(ServicePostgres, LockHeldElsewhereGives503AndRecovers) {
    LiveService service;
    std::string why;
    if (!service.Start(StoreKind::Postgres, "Lock", 0, why)) {
        if (why == noPostgres) GTEST_SKIP() << why;
        FAIL() << why;
    }
    ASSERT_EQ(service.Create("userid=Bob7"), 200);
    ASSERT_EQ(service.Submit(SubmitQuery("Bob7", "250", "1")), "1");

    pqxx::connection other(service.pgUri);
    auto holder = std::make_unique<pqxx::work>(other);
    holder->exec("LOCK TABLE scores IN ACCESS EXCLUSIVE MODE");

    auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int status = 0;
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "251", "1"), &status), "0");
    EXPECT_EQ(status, 503);
    double one = seconds();
    auto list = service.Client().Get("/Vexlo/vexlo.php?score=show");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 503);
    // Twenty uploads at once, more than the pool has connections.
    start = std::chrono::steady_clock::now();
    std::atomic<int> refused{0};
    std::vector<std::thread> uploads;
    for (int i = 0; i < 20; ++i)
        uploads.emplace_back([&, i] {
            int s = 0;
            if (service.Submit(SubmitQuery("Bob7", std::to_string(300 + i), "1"), &s) == "0" &&
                s == 503)
                ++refused;
        });
    for (auto& t : uploads)
        t.join();
    double many = seconds();
    printf("  lock held elsewhere: one upload answered 503 in %.2f s, twenty at once in %.2f s\n",
           one, many);
    EXPECT_EQ(refused, 20);
    EXPECT_LT(one, 15.0);
    EXPECT_LT(many, 30.0);

    holder->abort();
    holder.reset();
    EXPECT_EQ(service.Submit(SubmitQuery("Bob7", "252", "1")), "1");
    EXPECT_FALSE(service.ListPage().empty());
    EXPECT_EQ(service.StoredRows(), 2u);
}
