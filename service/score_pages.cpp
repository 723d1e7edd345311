// Builds the service's HTML pages. Every text that came from a player, even one the service
// checked on the way in, is escaped on the way out: rows may have reached the store by other
// roads (an older service, an operator's hand).
#include "service/score_pages.h"

// Entry t names online type t + 1. ScoreListPage prints its headings in this order, so this order
// is the order of the sections on the list page.
static const char* const typeNames[OnlineTypeCount] = {
    "Dadover Ovod", "Free Vuvo", "Timed Vuvo", "Zozo Zara", "Puzzle Vuvo",
};

const char* OnlineTypeName(int32_t type) {
    // Anything outside 1..OnlineTypeCount gives nullptr rather than indexing out of the table. For
    // example, 3 gives typeNames[2], "Timed Vuvo", and 0 or 6 give nullptr.
    return type >= 1 && type <= OnlineTypeCount ? typeNames[type - 1] : nullptr;
}

// Escapes the five characters that can end text, a tag, an attribute value in either quote style,
// or an entity, so the result also fits inside href="...". Every other byte, multi-byte UTF-8
// included, passes through unchanged. The reserve is only a lower bound, since each escape grows
// the text.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

static const char* const style = R"css(
body { font-family: "Liberation Sans", Arial, sans-serif; background: #f4f4f0; color: #202020;
       margin: 2em auto; max-width: 46em; padding: 0 1em; }
h1 { font-size: 1.6em; border-bottom: 2px solid #2c5f8a; padding-bottom: 0.2em; }
h2 { font-size: 1.15em; margin: 1.4em 0 0.4em; color: #2c5f8a; }
table { border-collapse: collapse; width: 100%; background: #fff; table-layout: fixed; }
th, td { border: 1px solid #c8c8c0; padding: 0.25em 0.6em; text-align: left; }
th { background: #e4e8ec; }
.rank { text-align: right; width: 3em; }
.score { text-align: right; width: 8em; font-variant-numeric: tabular-nums; }
td.empty { color: #707070; font-style: italic; }
form { background: #fff; border: 1px solid #c8c8c0; padding: 1em; }
input[type=text] { font-size: 1.1em; width: 14em; }
input[type=submit] { font-size: 1.1em; margin-left: 0.5em; }
p.answer { font-size: 1.1em; background: #fff; border-left: 4px solid #2c5f8a; padding: 0.6em; }
p.note { color: #505050; }
)css";

// The title is escaped for both the title element and the heading. The body goes in as it is, so
// every caller must hand over markup whose player text is already escaped.
static std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>" +
           HtmlEscape(title) + "</title>\n<style>" + style + "</style></head>\n<body>\n<h1>" +
           HtmlEscape(title) + "</h1>\n" + body + "</body></html>\n";
}

static const char* const listLink =
    "<p><a href=\"/Vexlo/vexlo.php?score=show\">See the online scores</a></p>\n";

// The maxlength and pattern attributes hold back only browsers that honour them. A request can
// still post any name.
static std::string Form() {
    return "<form method=\"post\" action=\"/Vexlo/create.php\">\n"
           "<label for=\"userid\">User name:</label>\n"
           "<input type=\"text\" id=\"userid\" name=\"userid\" maxlength=\"20\" "
           "pattern=\"[A-Za-z0-9]{1,20}\" required autofocus>\n"
           "<input type=\"submit\" value=\"Create\">\n</form>\n"
           "<p class=\"note\">1 to 20 letters and digits. Names are told apart without regard to "
           "case: once Bob7 is taken, so is bob7.</p>\n";
}

std::string CreateFormPage() {
    return Page("Create a Vexalith user name",
                "<p>Pick the name your scores are listed under. After a game, type it on the "
                "upload screen and press \"Upload!\".</p>\n" +
                    Form() + listLink);
}

// The name is escaped once into n and reused. Taken and Invalid repeat the form so the player can
// try again at once, while Invalid does not echo the rejected name.
std::string CreateAnswerPage(CreatePageKind kind, const std::string& name) {
    std::string n = "<strong>" + HtmlEscape(name) + "</strong>";
    switch (kind) {
    case CreatePageKind::Created:
        return Page("User name created",
                    "<p class=\"answer\">The user name " + n +
                        " is yours. Type it on the upload screen after a game and press "
                        "\"Upload!\".</p>\n" +
                        listLink);
    case CreatePageKind::Taken:
        return Page("User name taken", "<p class=\"answer\">The user name " + n +
                                           " is already taken. Please choose another.</p>\n" +
                                           Form() + listLink);
    case CreatePageKind::Invalid:
        return Page("User name not valid",
                    "<p class=\"answer\">A user name is 1 to 20 letters (A to Z, a to z) and "
                    "digits, nothing else.</p>\n" +
                        Form() + listLink);
    }
    // Reached only for a kind outside the three enumerators, since each case returns.
    return ErrorPage("Error", "Something went wrong.");
}

// Builds one section per type, even when it has no rows, so the page always has OnlineTypeCount
// tables. Ranks count from 1 in the order the rows arrive, so equal scores still get distinct
// ranks: 900, 900, 500 show as 1, 2, 3.
std::string ScoreListPage(const std::vector<ScoreRow> (&best)[OnlineTypeCount]) {
    std::string body;
    for (int t = 0; t < OnlineTypeCount; ++t) {
        body += "<h2>" + HtmlEscape(typeNames[t]) + "</h2>\n<table>\n";
        body += "<tr><th class=\"rank\">#</th><th>Name</th><th class=\"score\">Score</th></tr>\n";
        if (best[t].empty())
            body += "<tr><td class=\"empty\" colspan=\"3\">No scores yet.</td></tr>\n";
        int rank = 0;
        for (const ScoreRow& row : best[t])
            body += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td>" +
                    HtmlEscape(row.name) + "</td><td class=\"score\">" + std::to_string(row.score) +
                    "</td></tr>\n";
        body += "</table>\n";
    }
    body += "<p class=\"note\"><a href=\"/Vexlo/create.php\">Create a user name</a></p>\n";
    return Page("Vexalith online scores", body);
}

std::string DailyTablePage(const std::string& day, const std::vector<DailyRow>& rows,
                           int64_t players, const std::string& previousDay,
                           const std::string& nextDay) {
    std::string body = "<p class=\"note\">One board for everyone, dealt from the date (UTC); "
                       "each player's best run of the day counts. Every run here was replayed "
                       "move by move by the service before it was listed.</p>\n";
    // Only exactly 1 takes the singular. Zero reads "0 players".
    body += "<p>" + std::string(players == 1 ? "1 player" : std::to_string(players) + " players") +
            " took part.</p>\n<table>\n";
    body += "<tr><th class=\"rank\">#</th><th>Name</th><th class=\"score\">Score</th></tr>\n";
    if (rows.empty()) body += "<tr><td class=\"empty\" colspan=\"3\">No runs yet.</td></tr>\n";
    int rank = 0;
    for (const DailyRow& row : rows)
        body += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td>" +
                HtmlEscape(row.name) + "</td><td class=\"score\">" + std::to_string(row.score) +
                "</td></tr>\n";
    // The links row closes with the link to the score list, after whichever day links are present.
    body += "</table>\n<p class=\"note\">";
    // The days come from the service's own date arithmetic, but are escaped all the same.
    if (!previousDay.empty())
        body += "<a href=\"/Vexlo/daily.php?day=" + HtmlEscape(previousDay) + "\">&larr; " +
                HtmlEscape(previousDay) + "</a> &middot; ";
    // An empty nextDay leaves out the forward link, so the row may hold only the earlier day and
    // the list link.
    if (!nextDay.empty())
        body += "<a href=\"/Vexlo/daily.php?day=" + HtmlEscape(nextDay) + "\">" +
                HtmlEscape(nextDay) + " &rarr;</a> &middot; ";
    body += "<a href=\"/Vexlo/vexlo.php?score=show\">See the online scores</a></p>\n";
    // The day reaches the page only through the title, which Page escapes.
    return Page("Daily Vuvo, " + day, body);
}

// The text is escaped here, so callers may pass anything, including player input.
std::string ErrorPage(const std::string& title, const std::string& text) {
    return Page(title, "<p class=\"answer\">" + HtmlEscape(text) + "</p>\n" + listLink);
}
