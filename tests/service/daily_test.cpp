// Daily Vuvo in the score service, on SQLite and (where the private cluster runs) PostgreSQL:
// only runs that replay are stored, forged ones are refused with their status; the store keeps
// each player's best run of each day with its moves and ranks equal scores by the earlier upload;
// the day's table page lists them escaped; a huge body is refused unread; the rate limit counts.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "online/score_protocol.h"
#include "rules/daily.h"
#include "service/score_pages.h"
#include "service/score_store.h"
#include "tests/service/daily_player.h"
#include "tests/service/live_service.h"
#include "tests/service/service_process.h"

namespace {

using namespace daily_player;
using namespace live_service;

// Each test calls Start and then returns at once if IsSkipped(). GTEST_SKIP inside Start only
// leaves Start, not the test body that called it, so without that check a test would go on against
// a service that never started.
struct DailyTest : testing::TestWithParam<StoreKind> {
    LiveService service;
    void Start(int rateLimit = 0) {
        std::string why;
        // A parameterised test's name is the bare name followed by "/" and the parameter name,
        // e.g. "OnlyRunsThatReplayAreStored/SQLite", and the label keeps the part before the
        // slash. A name without a slash is kept whole, because find returns npos.
        std::string label = testing::UnitTest::GetInstance()->current_test_info()->name();
        label = label.substr(0, label.find('/'));
        if (!service.Start(GetParam(), label, rateLimit, why)) {
            // Only the exact noPostgres reason turns into a skip, so a PostgreSQL cluster that is
            // missing does not fail the suite, while every other start-up failure still fails.
            if (why == noPostgres) GTEST_SKIP() << why;
            FAIL() << "the service did not start: " << why;
        }
    }
    // Gives the tests the running server's own store, so they can call the store functions
    // directly without going through HTTP.
    ScoreStore& Store() { return service.server.store; }
};

// Supplies the suffix after the "/" in each instantiated test name.
std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

// Two consecutive fixed days, handed straight to the store functions.
// StoreKeepsEachPlayersBestOfTheDay expects runs on them to be stored even though neither is
// today.
const char* const day1 = "2026-12-13";
const char* const day2 = "2026-12-14";

TEST_P(DailyTest, StoreKeepsEachPlayersBestOfTheDay) {
    Start();
    if (IsSkipped()) return;
    for (const char* name : {"Ann1", "Bob7", "Cid"})
        ASSERT_EQ(CreateUser(Store(), name), CreateResult::Created);
    // The order of the rows matters, because each expected result depends on the rows before it.
    // Ann1's 100 is stored. Her 90 and an equal 100 under "ann1" are NotBetter, which shows the
    // names match case-insensitively. "ANN1" 120 replaces her run. Bob7's later 120 ties it, and
    // Nobody1 has no account.
    const struct {
        const char* what;
        const char* name;
        const char* day;
        int32_t score;
        const char* moves;
        DailyResult result;
    } uploads[] = {
        {"a first run", "Ann1", day1, 100, "222", DailyResult::Stored},
        {"a worse one", "Ann1", day1, 90, "111", DailyResult::NotBetter},
        {"an equal one keeps the earlier", "ann1", day1, 100, "333", DailyResult::NotBetter},
        {"a better one, the name in another case", "ANN1", day1, 120, "222.014",
         DailyResult::Stored},
        {"another player ties it later", "Bob7", day1, 120, "444", DailyResult::Stored},
        {"a lower player", "Cid", day1, 7, "000", DailyResult::Stored},
        {"another day is another table", "Cid", day2, 500, "012", DailyResult::Stored},
        {"an unknown name", "Nobody1", day1, 999, "222", DailyResult::UnknownUser},
    };
    for (auto& u : uploads) {
        SCOPED_TRACE(u.what);
        EXPECT_EQ(StoreDailyRun(Store(), u.name, u.day, u.score, u.moves), u.result);
    }

    // Three players on day1. Cid's day2 run and the refused Nobody1 upload are not counted.
    std::vector<DailyRow> rows;
    int64_t players = -1;
    ASSERT_TRUE(DailyTable(Store(), day1, DailyTableLength, rows, players));
    EXPECT_EQ(players, 3);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* name;
        int32_t score;
        const char* moves;
    } expected[] = {{"Ann1", 120, "222.014"}, {"Bob7", 120, "444"}, {"Cid", 7, "000"}};
    // Ann1 ranks above Bob7 on an equal 120 because her run was uploaded first. She is listed as
    // "Ann1", the name as created rather than as uploaded, and her row carries the moves of the
    // better run.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].day, day1);
        EXPECT_EQ(rows[i].score, expected[i].score);
        EXPECT_EQ(rows[i].moves, expected[i].moves); // the run beside its score
    }
    // Confirms how the tie was broken: Ann1's kept time is that of her 120 upload, which came
    // before Bob7's.
    EXPECT_LE(rows[0].timeUs, rows[1].timeUs);

    // rows still holds day1's rows here. The next two calls expect it replaced, with one row and
    // then none.
    ASSERT_TRUE(DailyTable(Store(), day2, DailyTableLength, rows, players));
    EXPECT_EQ(players, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Cid");
    EXPECT_EQ(rows[0].score, 500);
    // A day with no runs gives zero players and an empty table, not a failure.
    ASSERT_TRUE(DailyTable(Store(), "2026-12-15", DailyTableLength, rows, players));
    EXPECT_EQ(players, 0);
    EXPECT_TRUE(rows.empty());

    // One row per player and day, whatever was uploaded; the plain scores are untouched.
    ASSERT_TRUE(AllDailyRuns(Store(), rows));
    // Four rows in all: Ann1, Bob7 and Cid on day1, plus Cid on day2.
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(service.StoredRows(), 0u);
}

// The table shows the best hundred and counts everyone.
TEST_P(DailyTest, TableIsTheBestHundred) {
    Start();
    if (IsSkipped()) return;
    // Player i scores i, so the table keeps the highest scores only. With a length of 100, the 105
    // players score 0 to 104, the table runs from 104 down to 5, and all 105 are still counted.
    const int count = DailyTableLength + 5;
    for (int i = 0; i < count; ++i) {
        std::string name = "P" + std::to_string(i);
        ASSERT_EQ(CreateUser(Store(), name), CreateResult::Created);
        // The store takes the moves as given; P0's score of 0 is stored like any other.
        ASSERT_EQ(StoreDailyRun(Store(), name, day1, i, "222"), DailyResult::Stored);
    }
    std::vector<DailyRow> rows;
    int64_t players = 0;
    ASSERT_TRUE(DailyTable(Store(), day1, DailyTableLength, rows, players));
    EXPECT_EQ(players, count);
    ASSERT_EQ(rows.size(), (size_t)DailyTableLength);
    EXPECT_EQ(rows.front().score, count - 1);
    EXPECT_EQ(rows.back().score, count - DailyTableLength);
}

// The form the game posts, with the check code over its texts unless `code` is given.
std::string DailyForm(const std::string& user, const std::string& day, const std::string& moves,
                      const std::string& score, const std::string& code = "") {
    // A non-empty code is sent as given. An empty one is replaced by the correct code, so a form
    // with no code at all has to be written out by hand, as the "no code" case does.
    return "user=" + user + "&day=" + day + "&moves=" + moves + "&score=" + score +
           "&code=" + (code.empty() ? DailyRunCode(user, day, moves, score) : code);
}

// The current day in UTC, from the system clock.
std::string Today() {
    return FormatDay(UtcDayAt((int64_t)time(nullptr)));
}

struct Reply {
    int status = 0;
    std::string body;
};

// A missing reply becomes status -1 with a marker body, so the caller's checks fail with a
// readable value instead of dereferencing a null result.
Reply PostDaily(LiveService& service, const std::string& form) {
    auto res = service.Client().Post("/Vexlo/daily.php", form, "application/x-www-form-urlencoded");
    if (!res) return {-1, "(no reply)"};
    return {res->status, res->body};
}

// Counts daily runs over all days. EXPECT is used rather than ASSERT, so a failed read shows up
// without ending the test.
size_t DailyRows(LiveService& service) {
    std::vector<DailyRow> rows;
    EXPECT_TRUE(AllDailyRuns(service.server.store, rows));
    return rows.size();
}

// The honest run and the forgeries made from it are refused with their status and store
// nothing; the honest one is stored, ranked, and shown on the day's page.
TEST_P(DailyTest, OnlyRunsThatReplayAreStored) {
    Start();
    if (IsSkipped()) return;
    ASSERT_EQ(service.Create("userid=Bob7"), 200);
    Day today = UtcDayAt((int64_t)time(nullptr));
    std::string day = FormatDay(today);
    DailyRun honest = GreedyDailyRun(today);
    ASSERT_FALSE(honest.moves.empty());
    // Each forgery below is derived from this run, so it must first be shown to replay on its own.
    ASSERT_EQ(ReplayDailyRun(honest, nullptr), ReplayOk);
    std::string moves = FormatMoves(honest.moves), score = std::to_string(honest.score);

    // Forgeries, each from the honest run.
    std::vector<CellCoord> emptyCell = honest.moves;
    emptyCell.insert(emptyCell.begin() + 1, EmptyCellAfter(today, honest.moves[0]));
    std::vector<CellCoord> afterEnd = honest.moves;
    afterEnd.push_back(honest.moves.back());
    std::vector<CellCoord> shortened(honest.moves.begin(), honest.moves.end() - 1);
    std::vector<CellCoord> altered = honest.moves;
    altered[0] = SmallestGroupCell(today);
    Day yesterday = DayFromNumber(DayNumber(today) - 1);
    DailyRun old = GreedyDailyRun(yesterday);
    // Builds MaxDailyMoves + 1 moves of "222" joined by dots; with a maximum of 2 this gives
    // "222.222.222". It is refused as malformed ("0"), not as a failed replay ("3").
    std::string tooMany;
    for (int i = 0; i <= MaxDailyMoves; ++i)
        tooMany += i ? ".222" : "222";
    std::string code = DailyRunCode("Bob7", day, moves, score);
    // The tenth character becomes '1' if it was '0' and '0' otherwise, so the code always differs
    // from the correct one.
    std::string otherCode = code;
    otherCode[9] = otherCode[9] == '0' ? '1' : '0';

    // Replies as the table expects them: "3" for a well-formed run that does not replay, "0" for a
    // refused or malformed form, "2" for an unknown user.
    const struct {
        const char* what;
        std::string form;
        const char* reply;
    } cases[] = {
        {"the score raised by one", DailyForm("Bob7", day, moves, std::to_string(honest.score + 1)),
         "3"},
        {"a move on an empty cell", DailyForm("Bob7", day, FormatMoves(emptyCell), score), "3"},
        {"a move after the end", DailyForm("Bob7", day, FormatMoves(afterEnd), score), "3"},
        {"the last move left out", DailyForm("Bob7", day, FormatMoves(shortened), score), "3"},
        {"a move altered", DailyForm("Bob7", day, FormatMoves(altered), score), "3"},
        {"yesterday's board under today's date",
         DailyForm("Bob7", day, FormatMoves(old.moves), std::to_string(old.score)), "3"},
        {"too many moves", DailyForm("Bob7", day, tooMany, score), "0"},
        {"a move off the board", DailyForm("Bob7", day, "225." + moves, score), "0"},
        {"a move of two digits", DailyForm("Bob7", day, "22." + moves, score), "0"},
        {"an empty move", DailyForm("Bob7", day, "222.." + moves, score), "0"},
        {"a wrong code", DailyForm("Bob7", day, moves, score, otherCode), "0"},
        {"no code", "user=Bob7&day=" + day + "&moves=" + moves + "&score=" + score, "0"},
        {"a field twice", DailyForm("Bob7", day, moves, score) + "&score=" + score, "0"},
        {"a day that is not today anywhere", DailyForm("Bob7", "2001-01-01", moves, score), "0"},
        {"not a day", DailyForm("Bob7", "2026-13-01", moves, score), "0"},
        {"the score with a leading zero", DailyForm("Bob7", day, moves, "0" + score), "0"},
        {"a name with markup", DailyForm("Bob7", day, moves, score).replace(0, 9, "user=%3Cb%3E"),
         "0"},
        {"an unknown user", DailyForm("Nobody1", day, moves, score), "2"},
    };
    // Every refusal still comes back with status 200, and no daily row may exist after any of
    // them.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = PostDaily(service, c.form);
        EXPECT_EQ(reply.body, c.reply);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(DailyRows(service), 0u);
    }
    EXPECT_EQ(service.StoredRows(), 0u);

    // The body exactly as the game builds it, the name typed in another case.
    Reply stored = PostDaily(service, DailyRunBody("bob7", honest));
    EXPECT_EQ(stored.body, "1");
    std::vector<DailyRow> rows;
    int64_t players = 0;
    ASSERT_TRUE(DailyTable(service.server.store, day, DailyTableLength, rows, players));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Bob7");
    EXPECT_EQ(rows[0].score, honest.score);
    EXPECT_EQ(rows[0].moves, moves);
    // The same run again replays, and leaves the one row as it was.
    EXPECT_EQ(PostDaily(service, DailyForm("Bob7", day, moves, score)).body, "1");
    EXPECT_EQ(DailyRows(service), 1u);

    // The page: today's by default, and the same when named.
    for (std::string target : {std::string("/Vexlo/daily.php"), "/Vexlo/daily.php?day=" + day}) {
        SCOPED_TRACE(target);
        auto page = service.Client().Get(target);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("<td class=\"rank\">1</td><td>Bob7</td><td class=\"score\">" +
                                  score + "</td>"),
                  std::string::npos)
            << page->body;
        // The singular "player" is used for a count of one.
        EXPECT_NE(page->body.find("1 player took part."), std::string::npos);
    }
}

// Over HTTP: a player's better run replaces their run of the day, a worse one is taken ("1",
// it replays) and changes nothing; the table ranks the players and counts them.
TEST_P(DailyTest, TableKeepsEachPlayersBestRun) {
    Start();
    if (IsSkipped()) return;
    for (const char* name : {"Ann1", "Bob7"})
        ASSERT_EQ(service.Create(std::string("userid=") + name), 200);
    Day today = UtcDayAt((int64_t)time(nullptr));
    DailyRun greedy = GreedyDailyRun(today), timid = GreedyDailyRun(today, true);
    // The greedy run must beat the timid one, or the ranking checked below would prove nothing.
    ASSERT_GT(greedy.score, timid.score);
    std::string day = FormatDay(today);
    const struct {
        const char* name;
        const DailyRun& run;
    } uploads[] = {{"Ann1", timid}, {"Bob7", timid}, {"Ann1", greedy}, {"Ann1", timid}};
    for (auto& u : uploads)
        ASSERT_EQ(PostDaily(service, DailyRunBody(u.name, u.run)).body, "1");
    std::vector<DailyRow> rows;
    int64_t players = 0;
    ASSERT_TRUE(DailyTable(service.server.store, day, DailyTableLength, rows, players));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(players, 2);
    EXPECT_EQ(rows[0].name, "Ann1");
    EXPECT_EQ(rows[0].score, greedy.score);
    EXPECT_EQ(rows[0].moves, FormatMoves(greedy.moves));
    EXPECT_EQ(rows[1].name, "Bob7");
    EXPECT_EQ(rows[1].score, timid.score);
    auto page = service.Client().Get("/Vexlo/daily.php");
    ASSERT_TRUE(page);
    size_t ann = page->body.find("<td class=\"rank\">1</td><td>Ann1</td><td class=\"score\">" +
                                 std::to_string(greedy.score) + "</td>");
    size_t bob = page->body.find("<td class=\"rank\">2</td><td>Bob7</td><td class=\"score\">" +
                                 std::to_string(timid.score) + "</td>");
    EXPECT_NE(ann, std::string::npos) << page->body;
    EXPECT_NE(bob, std::string::npos) << page->body;
    EXPECT_NE(page->body.find("2 players took part."), std::string::npos);
}

// The day's page: a name with markup escaped, the service's headers, a bad day refused.
TEST_P(DailyTest, PageEscapesNamesAndRefusesBadDays) {
    Start();
    if (IsSkipped()) return;
    std::string day = Today();
    // Inserted straight into the tables, so the name skips any checks at account creation. In SQL
    // '' is one quote, so the name is <b>Evil</b>&"x'.
    service.InsertDirectly("INSERT INTO users(name, name_key, created_us) VALUES "
                           "('<b>Evil</b>&\"x''', '<b>evil</b>&\"x''', 0);"
                           "INSERT INTO daily_runs(user_id, day, score, moves, time_us) "
                           "SELECT id, '" +
                           day +
                           "', 77, '222', 0 "
                           "FROM users WHERE name = '<b>Evil</b>&\"x'''");
    auto page = service.Client().Get("/Vexlo/daily.php?day=" + day);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // All five of < > & " ' must appear escaped in the name cell.
    EXPECT_NE(page->body.find("<td>&lt;b&gt;Evil&lt;/b&gt;&amp;&quot;x&#39;</td>"),
              std::string::npos)
        << page->body;
    EXPECT_EQ(page->body.find("<b>Evil"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

    // 400 for an impossible date, a two-digit year, trailing text, a year before 2000, markup, or
    // the day given twice. Any real day from 2000-01-01 through 9999-12-31 is accepted for
    // viewing, even one with no runs.
    const struct {
        const char* query;
        int status;
    } days[] = {
        {"?day=2026-02-30", 400},   {"?day=26-12-13", 400},
        {"?day=2026-12-13x", 400},  {"?day=1999-12-31", 400},
        {"?day=%3Cscript%3E", 400}, {"?day=2026-12-13&day=2026-12-14", 400},
        {"?day=2000-01-01", 200},   {"?day=9999-12-31", 200},
    };
    for (auto& d : days) {
        SCOPED_TRACE(d.query);
        auto res = service.Client().Get(std::string("/Vexlo/daily.php") + d.query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, d.status);
        // No reply may echo the query's markup, and that includes the 400 pages.
        EXPECT_EQ(res->body.find("<script>"), std::string::npos);
        if (d.status == 400) {
            EXPECT_NE(res->body.find("YYYY-MM-DD"), std::string::npos);
        }
    }
    auto put = service.Client().Put("/Vexlo/daily.php", "x", "text/plain");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 405);
}

// A body larger than any run is refused on its announced length, before it is sent: the
// answer comes while the client still holds the whole body back.
TEST(DailyLimits, HugeBodyIsRefusedBeforeItIsRead) {
    // A raw socket, because an HTTP client would send the whole announced body. Here only the head
    // and the first bytes of the body are sent.
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "DailyHuge", 0, why)) << why;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)service.server.port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(connect(fd, (sockaddr*)&to, sizeof to), 0);
    timeval wait = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // The head announces 100000000 bytes, but only "user=Bob7" follows it.
    std::string head = "POST /Vexlo/daily.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: 100000000\r\n\r\nuser=Bob7";
    ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), (ssize_t)head.size());
    std::string answer;
    char buffer[4096];
    // First reads until the end of the response head.
    for (ssize_t n; answer.find("\r\n\r\n") == std::string::npos &&
                    (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, (size_t)n);
    // Then reads until at least one byte of the body has arrived after the blank line; the body
    // start is the blank line's position + 4.
    for (ssize_t n; answer.size() < answer.find("\r\n\r\n") + 5 &&
                    (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, (size_t)n);
    close(fd);
    // rfind with position 0 checks that the answer starts with this status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "0") << answer;

    // One byte over the limit is refused the same way.
    httplib::Client c = service.Client();
    // Here the client sends the whole body, one byte beyond MaxBodyBytes.
    auto res = c.Post("/Vexlo/daily.php", std::string(MaxBodyBytes + 1, 'a'),
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(res->body, "0");
}

// Daily runs count against the same per-client limit as the plain uploads.
TEST(DailyLimits, RateLimitCountsDailyRuns) {
    LiveService service;
    std::string why;
    ASSERT_TRUE(service.Start(StoreKind::Sqlite, "DailyRate", 2, why)) << why;
    ASSERT_EQ(service.Create("userid=Bob7"), 200);
    DailyRun run = GreedyDailyRun(UtcDayAt((int64_t)time(nullptr)));
    std::string form =
        DailyForm("Bob7", FormatDay(run.day), FormatMoves(run.moves), std::to_string(run.score));
    EXPECT_EQ(PostDaily(service, form).body, "1");
    // A second post of a run already answered "1" would be answered "1" again (see
    // OnlyRunsThatReplayAreStored). A 429 here therefore comes from the limit and not from the run
    // itself.
    Reply over = PostDaily(service, form);
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.body, "0");
}

// Every DailyTest runs on both stores. The PostgreSQL runs skip where no cluster runs.
INSTANTIATE_TEST_SUITE_P(Stores, DailyTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

TEST(DailyPage, ListsRankNameScoreAndPlayersEscaped) {
    // Fields in order: name, day, score, moves, time.
    std::vector<DailyRow> rows = {{"<b>Evil</b>&\"x'", day1, 300, "222", 1},
                                  {"Bob7", day1, 120, "222", 2}};
    // The player count is passed in separately, 7 against 2 rows, and the page prints the count,
    // not the number of rows. The fourth argument becomes a link to that day; with the fifth left
    // empty, no link to the following day appears.
    std::string page = DailyTablePage(day1, rows, 7, "2026-12-12", "");
    EXPECT_NE(page.find("<title>Daily Vuvo, 2026-12-13</title>"), std::string::npos);
    EXPECT_NE(page.find("7 players took part."), std::string::npos);
    EXPECT_NE(page.find("<td class=\"rank\">1</td><td>&lt;b&gt;Evil&lt;/b&gt;&amp;&quot;x&#39;</td>"
                        "<td class=\"score\">300</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td class=\"rank\">2</td><td>Bob7</td><td class=\"score\">120</td>"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>Evil"), std::string::npos);
    EXPECT_NE(page.find("href=\"/Vexlo/daily.php?day=2026-12-12\""), std::string::npos);
    EXPECT_EQ(page.find("day=2026-12-14"), std::string::npos);

    std::string empty = DailyTablePage(day1, {}, 0, "", "");
    EXPECT_NE(empty.find("0 players took part."), std::string::npos);
    EXPECT_NE(empty.find("No runs yet."), std::string::npos);
    // One row with a count of 1 checks the singular wording.
    rows.resize(1);
    EXPECT_NE(DailyTablePage(day1, rows, 1, "", "").find("1 player took part."), std::string::npos);
}

// The real program logs each refused run with why, and stores nothing of it.
TEST(DailyLog, EachRefusalIsLoggedWithItsReason) {
    service_process::ServiceProcess service;
    // Started with "--rate-limit 0", as the other tests that post many times are.
    service.Start("daily_log", {"--rate-limit", "0"});
    httplib::Client c = service.Client();
    auto created = c.Post("/Vexlo/create.php", "userid=Bob7", "application/x-www-form-urlencoded");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 200);
    DailyRun run = GreedyDailyRun(UtcDayAt((int64_t)time(nullptr)));
    std::string day = FormatDay(run.day), moves = FormatMoves(run.moves);
    const struct {
        std::string form;
        const char* reply;
        std::string logged;
    } cases[] = {
        {DailyForm("Bob7", day, moves, std::to_string(run.score + 1)), "3",
         "daily run of Bob7 for " + day + " does not replay: it scores otherwise (" +
             std::to_string(run.moves.size()) + " moves claim " + std::to_string(run.score + 1) +
             ", replayed " + std::to_string(run.score) + ")"},
        {DailyForm("Bob7", day, moves + ".222", std::to_string(run.score)), "3",
         "does not replay: a move after the end of the game"},
        {DailyForm("Bob7", "2001-01-01", moves, std::to_string(run.score)), "0",
         "daily run of Bob7 for 2001-01-01: that day is not today anywhere on Earth"},
        {DailyForm("Bob7", day, moves, std::to_string(run.score), "0123456789"), "0",
         "daily run with a wrong check code"},
        {DailyForm("Bob7", day, "22", std::to_string(run.score)), "0", "daily run malformed"},
        {DailyForm("Nobody1", day, moves, std::to_string(run.score)), "2", "unknown user name"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.logged);
        auto res = c.Post("/Vexlo/daily.php", k.form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, k.reply);
    }
    int exitCode = -1;
    // The service is stopped first, and its log and database are read only after it has exited.
    ASSERT_GE(service.Terminate(20, exitCode), 0);
    std::string log = service.Log();
    for (auto& k : cases)
        EXPECT_NE(log.find(k.logged), std::string::npos) << k.logged << "\n" << log;

    ScoreStore store;
    std::string error;
    ASSERT_TRUE(OpenScoreStore(service.db, 1, store, error)) << error;
    std::vector<DailyRow> rows;
    // None of the six refused runs left a row behind.
    EXPECT_TRUE(AllDailyRuns(store, rows));
    EXPECT_TRUE(rows.empty());
    CloseScoreStore(store);
}

} // namespace
