// The HTML pages of the score service: the form that registers a user name, its answers, the
// public list of the best scores, and error pages. Plain markup, no scripts, every text escaped.
// Depends on the store's row type only.
#pragma once
#include <string>
#include <vector>

#include "service/score_store.h"

enum : int { OnlineTypeCount = 5, ScoreListLength = 10 };

// The game type named by the number the service receives (1..5), or nullptr.
const char* OnlineTypeName(int32_t type);

std::string HtmlEscape(const std::string& text);

std::string CreateFormPage();

enum class CreatePageKind : uint8_t { Created, Taken, Invalid };
std::string CreateAnswerPage(CreatePageKind kind, const std::string& name);

// best[t] holds the best scores of online type t + 1, best first.
std::string ScoreListPage(const std::vector<ScoreRow> (&best)[OnlineTypeCount]);

std::string ErrorPage(const std::string& title, const std::string& text);
