// The HTML pages of the score service: the form that registers a user name, its answers, the
// public list of the best scores, the table of a day's Daily Vuvo, and error pages. Plain markup,
// no scripts, every text escaped. Depends on the store's row type only.
#pragma once
#include <string>
#include <vector>

#include "service/score_store.h"

enum : int { OnlineTypeCount = 5, ScoreListLength = 10, DailyTableLength = 100 };

// The game type named by the number the service receives (1..5), or nullptr.
const char* OnlineTypeName(int32_t type);

std::string HtmlEscape(const std::string& text);

std::string CreateFormPage();

enum class CreatePageKind : uint8_t { Created, Taken, Invalid };
std::string CreateAnswerPage(CreatePageKind kind, const std::string& name);

// best[t] holds the best scores of online type t + 1, best first.
std::string ScoreListPage(const std::vector<ScoreRow> (&best)[OnlineTypeCount]);

// The Daily Vuvo table of `day` (YYYY-MM-DD): its best runs, best first, and how many players
// took part. `previousDay` and `nextDay` are linked when not empty.
std::string DailyTablePage(const std::string& day, const std::vector<DailyRow>& rows,
                           int64_t players, const std::string& previousDay,
                           const std::string& nextDay);

std::string ErrorPage(const std::string& title, const std::string& text);
