// Reading a request's fields, its score and its forwarded client address.
#include "service/score_request.h"

#include "online/score_protocol.h"

// Returns -1 for a non-hex byte, so the caller can test both digits of an escape before decoding
// either.
static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits on '&' and decodes '+' and %XX. Empty pairs such as the middle of "a=1&&b=2" are skipped.
// Only the first '=' splits a pair; later ones stay in the value, and a key without '=' gets an
// empty value. A '%' without two hex digits after it is kept literally. Duplicate keys are all
// appended.
void ParseForm(const std::string& body, RequestFields& fields) {
    size_t at = 0;
    // Using <= lets the text after the last '&' be read. Then at becomes size + 1 and the loop
    // ends.
    while (at <= body.size()) {
        size_t amp = body.find('&', at);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(at, amp - at);
        at = amp + 1;
        if (pair.empty()) continue;
        std::string parts[2];
        int part = 0;
        for (size_t i = 0; i < pair.size(); ++i) {
            char c = pair[i];
            if (c == '=' && part == 0) {
                part = 1;
            } else if (c == '+') {
                parts[part] += ' ';
            } else if (c == '%' && i + 2 < pair.size() && HexDigit(pair[i + 1]) >= 0 &&
                       HexDigit(pair[i + 2]) >= 0) {
                parts[part] += (char)(HexDigit(pair[i + 1]) * 16 + HexDigit(pair[i + 2]));
                i += 2;
            } else {
                parts[part] += c;
            }
        }
        fields.emplace_back(parts[0], parts[1]);
    }
}

// Returns nullptr both when the key is absent and when it occurs twice. A repeated field therefore
// fails the checks that use it instead of one copy silently winning.
const std::string* OnlyValue(const RequestFields& fields, const char* key) {
    const std::string* found = nullptr;
    for (auto& f : fields) {
        if (f.first != key) continue;
        if (found) return nullptr;
        found = &f.second;
    }
    return found;
}

// Takes an optional leading '-' and 1 to 10 digits, with no leading zeros. For "-42", digits is 2
// and first points at '4', giving 42 and then -42. Ten digits such as 9999999999 still fit the
// int64 and are rejected by the range check, while "-2147483648" is accepted.
bool ParseScoreText(const std::string& text, int32_t& score) {
    size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    const char* first = text.c_str() + (text.size() - digits);
    if (first[0] == '0' && (digits > 1 || first != text.c_str())) return false; // "00", "-0"
    int64_t value = 0;
    // Every byte is looked at: a form may decode to a zero byte, which is no digit either.
    for (size_t i = text.size() - digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (first != text.c_str()) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    score = (int32_t)value;
    return true;
}

// Every field must be present exactly once and well formed before ScoreCode runs. The code is
// compared against ScoreCode over the name and the score text as received, not a reformatted
// score.
SubmissionCheck ParseSubmission(const RequestFields& fields, Submission& out) {
    const std::string* name = OnlyValue(fields, "userid");
    const std::string* scoreText = OnlyValue(fields, "score");
    const std::string* type = OnlyValue(fields, "type");
    const std::string* code = OnlyValue(fields, "code");
    int32_t score = 0;
    if (!name || !scoreText || !type || !code || !IsPlainUserName(*name) ||
        !ParseScoreText(*scoreText, score) || type->size() != 1 || (*type)[0] < '1' ||
        (*type)[0] > '5' || code->size() != 10)
        return SubmissionCheck::Malformed;
    try {
        if (ScoreCode(*name, *scoreText) != *code) return SubmissionCheck::WrongCode;
    } catch (const ScoreServiceError&) {
        return SubmissionCheck::Malformed;
    }
    out.userName = *name;
    out.type = (*type)[0] - '0';
    out.score = score;
    return SubmissionCheck::Valid;
}

// Field names differ from the plain submission: "user" here, "userid" there.
DailyCheck ParseDailySubmission(const RequestFields& fields, DailySubmission& out) {
    const std::string* name = OnlyValue(fields, "user");
    const std::string* day = OnlyValue(fields, "day");
    const std::string* moves = OnlyValue(fields, "moves");
    const std::string* scoreText = OnlyValue(fields, "score");
    const std::string* code = OnlyValue(fields, "code");
    DailyRun run;
    if (!name || !day || !moves || !scoreText || !code || !IsPlainUserName(*name) ||
        !ParseDay(*day, run.day) || !ParseScoreText(*scoreText, run.score) || code->size() != 10)
        return DailyCheck::Malformed;
    // With MaxDailyMoves at 125, the longest acceptable text is 125 * 4 - 1 = 499 characters. Only
    // longer texts are reported as too many moves.
    if (!ParseMoves(*moves, run.moves)) {
        // A move is three digits and a dot between moves: anything longer holds too many.
        return moves->size() > (size_t)MaxDailyMoves * 4 - 1 ? DailyCheck::TooManyMoves
                                                             : DailyCheck::Malformed;
    }
    // Only one spelling of a run is taken, so the stored text is the text the code was made over.
    if (FormatMoves(run.moves) != *moves || FormatDay(run.day) != *day)
        return DailyCheck::Malformed;
    // At this point *moves and *day equal their canonical forms, so the code is checked over
    // exactly the texts that get stored.
    try {
        if (DailyRunCode(*name, *day, *moves, *scoreText) != *code) return DailyCheck::WrongCode;
    } catch (const ScoreServiceError&) {
        return DailyCheck::Malformed;
    }
    // out is written only on Valid. Every earlier return leaves it untouched.
    out.userName = *name;
    out.run = std::move(run);
    out.movesText = *moves;
    return DailyCheck::Valid;
}

std::string LastForwardedAddress(const std::vector<std::string>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        size_t comma = line->rfind(',');
        std::string last = comma == std::string::npos ? *line : line->substr(comma + 1);
        size_t a = last.find_first_not_of(" \t"), b = last.find_last_not_of(" \t");
        if (a != std::string::npos) return last.substr(a, b - a + 1);
        if (comma != std::string::npos || !line->empty()) break; // an empty last entry
    }
    return "";
}
