// Daily Vuvo in the score service, on SQLite and (where the private cluster runs) PostgreSQL:
// the store keeps each player's best run of each day with its moves, ranks equal scores by the
// earlier upload, and the day's table page lists them escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/score_pages.h"
#include "service/score_store.h"
#include "tests/service/live_service.h"

namespace {

using namespace live_service;

struct DailyTest : testing::TestWithParam<StoreKind> {
    LiveService service;
    void Start(int rateLimit = 0) {
        std::string why;
        std::string label = testing::UnitTest::GetInstance()->current_test_info()->name();
        label = label.substr(0, label.find('/'));
        if (!service.Start(GetParam(), label, rateLimit, why)) {
            if (why == noPostgres) GTEST_SKIP() << why;
            FAIL() << "the service did not start: " << why;
        }
    }
    ScoreStore& Store() { return service.server.store; }
};

std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

const char* const day1 = "2026-12-13";
const char* const day2 = "2026-12-14";

TEST_P(DailyTest, StoreKeepsEachPlayersBestOfTheDay) {
    Start();
    if (IsSkipped()) return;
    for (const char* name : {"Ann1", "Bob7", "Cid"})
        ASSERT_EQ(CreateUser(Store(), name), CreateResult::Created);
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
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].day, day1);
        EXPECT_EQ(rows[i].score, expected[i].score);
        EXPECT_EQ(rows[i].moves, expected[i].moves); // the run beside its score
    }
    EXPECT_LE(rows[0].timeUs, rows[1].timeUs);

    ASSERT_TRUE(DailyTable(Store(), day2, DailyTableLength, rows, players));
    EXPECT_EQ(players, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Cid");
    EXPECT_EQ(rows[0].score, 500);
    ASSERT_TRUE(DailyTable(Store(), "2026-12-15", DailyTableLength, rows, players));
    EXPECT_EQ(players, 0);
    EXPECT_TRUE(rows.empty());

    // One row per player and day, whatever was uploaded; the plain scores are untouched.
    ASSERT_TRUE(AllDailyRuns(Store(), rows));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(service.StoredRows(), 0u);
}

// The table shows the best hundred and counts everyone.
TEST_P(DailyTest, TableIsTheBestHundred) {
    Start();
    if (IsSkipped()) return;
    const int count = DailyTableLength + 5;
    for (int i = 0; i < count; ++i) {
        std::string name = "P" + std::to_string(i);
        ASSERT_EQ(CreateUser(Store(), name), CreateResult::Created);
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

INSTANTIATE_TEST_SUITE_P(Stores, DailyTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

TEST(DailyPage, ListsRankNameScoreAndPlayersEscaped) {
    std::vector<DailyRow> rows = {{"<b>Evil</b>&\"x'", day1, 300, "222", 1},
                                  {"Bob7", day1, 120, "222", 2}};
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
    rows.resize(1);
    EXPECT_NE(DailyTablePage(day1, rows, 1, "", "").find("1 player took part."), std::string::npos);
}

} // namespace
