// Fuzzing harness for what the score service reads from a request, without the HTTP library: the
// input is a form body (or a query, which has the same shape), the separator line "--8<--",
// then X-Forwarded-For lines. The fields survive being written out again and read back; a
// submission or daily run the service accepts is one the game could have sent; the forwarded
// address is one entry of the lines, trimmed.
#include <cctype>
#include <cstdio>

#include "online/score_protocol.h"
#include "service/score_request.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string Encode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (isalnum(c)) {
            out += (char)c;
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = SplitInput(data, size, 2);
    RequestFields fields;
    ParseForm(parts[0], fields);
    FUZZ_CHECK(fields.size() <= parts[0].size());
    std::string again;
    for (const auto& f : fields)
        again += (again.empty() ? "" : "&") + Encode(f.first) + "=" + Encode(f.second);
    RequestFields reread;
    ParseForm(again, reread);
    // A field with neither key nor value is written as "=" and comes back the same.
    FUZZ_CHECK(reread == fields);

    Submission s;
    if (ParseSubmission(fields, s) == SubmissionCheck::Valid) {
        FUZZ_CHECK(IsPlainUserName(s.userName));
        FUZZ_CHECK(s.type >= 1 && s.type <= 5);
        FUZZ_CHECK(*OnlyValue(fields, "score") == std::to_string(s.score));
        FUZZ_CHECK(ScoreCode(s.userName, std::to_string(s.score)) == *OnlyValue(fields, "code"));
    }
    // A daily run the service goes on to replay is one the game could have posted: its body
    // built back from the run is the fields' own text.
    DailySubmission d;
    if (ParseDailySubmission(fields, d) == DailyCheck::Valid) {
        FUZZ_CHECK(IsPlainUserName(d.userName));
        FUZZ_CHECK(d.run.moves.size() <= (size_t)MaxDailyMoves);
        FUZZ_CHECK(d.movesText == FormatMoves(d.run.moves));
        FUZZ_CHECK(*OnlyValue(fields, "day") == FormatDay(d.run.day));
        FUZZ_CHECK(*OnlyValue(fields, "score") == std::to_string(d.run.score));
        std::string body = DailyRunBody(d.userName, d.run);
        RequestFields built;
        ParseForm(body, built);
        FUZZ_CHECK(*OnlyValue(built, "code") == *OnlyValue(fields, "code"));
    }
    int32_t score = 0;
    if (ParseScoreText(parts[0], score)) FUZZ_CHECK(parts[0] == std::to_string(score));

    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= parts[1].size() && lines.size() < 64) {
        size_t end = parts[1].find('\n', at);
        if (end == std::string::npos) end = parts[1].size();
        lines.push_back(parts[1].substr(at, end - at));
        at = end + 1;
    }
    const std::string client = LastForwardedAddress(lines);
    if (!client.empty()) {
        FUZZ_CHECK(client.find(',') == std::string::npos);
        FUZZ_CHECK(client.front() != ' ' && client.back() != ' ' && client.front() != '\t' &&
                   client.back() != '\t');
        FUZZ_CHECK(parts[1].find(client) != std::string::npos);
    }
    return 0;
}
