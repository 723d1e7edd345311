// What the score service reads from a request, without a connection: form fields, the score's
// one spelling, whole submissions and the forwarded client address.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "service/score_request.h"

namespace {

std::string Corpus(const char* name) {
    std::ifstream in(std::string(VEXLO_FUZZ_CORPUS) + "/service/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ScoreRequest, FormFieldsDecodeAsBrowsersWriteThem) {
    const struct {
        std::string body;
        RequestFields fields;
    } cases[] = {
        {"userid=Ann", {{"userid", "Ann"}}},
        {"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
        {"name=New+Name%21", {{"name", "New Name!"}}},
        {"x=%zz&y=%4&z=%", {{"x", "%zz"}, {"y", "%4"}, {"z", "%"}}},
        {"&&flag&=v&k=a=b", {{"flag", ""}, {"", "v"}, {"k", "a=b"}}},
        {"k=%00%26%3D", {{"k", std::string("\0&=", 3)}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        RequestFields fields;
        ParseForm(c.body, fields);
        EXPECT_EQ(fields, c.fields);
    }
    RequestFields twice = {{"userid", "a"}, {"userid", "b"}, {"score", "1"}};
    EXPECT_EQ(OnlyValue(twice, "userid"), nullptr);
    ASSERT_NE(OnlyValue(twice, "score"), nullptr);
    EXPECT_EQ(*OnlyValue(twice, "score"), "1");
    EXPECT_EQ(OnlyValue(twice, "type"), nullptr);
}

// Only the game's own spelling of a score is accepted, byte for byte: a zero byte (which a form
// can carry as %00) once passed as the end of the text and made "\0junk" read as 0.
TEST(ScoreRequest, ScoreHasOneSpelling) {
    const struct {
        std::string text;
        bool ok;
        int32_t score;
    } cases[] = {
        {"0", true, 0},
        {"120", true, 120},
        {"-45", true, -45},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"00", false, 0},
        {"-0", false, 0},
        {"+5", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {std::string("1\0", 2), false, 0},
        {std::string("\0\0\0\xf6uty", 7), false, 0},
        {Corpus("score_text_with_zero_byte"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t score = -7;
        EXPECT_EQ(ParseScoreText(c.text, score), c.ok);
        if (c.ok) {
            EXPECT_EQ(score, c.score);
        }
    }
}

TEST(ScoreRequest, SubmissionNeedsEveryFieldOnceAndItsCode) {
    // The check codes of the fuzzing corpus' seeds, as the score protocol computes them.
    RequestFields good = {
        {"userid", "Ann"}, {"score", "120"}, {"type", "1"}, {"code", "3315262224"}};
    Submission s;
    ASSERT_EQ(ParseSubmission(good, s), SubmissionCheck::Valid);
    EXPECT_EQ(s.userName, "Ann");
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.score, 120);
    auto with = [&](const char* key, const std::string& value) {
        RequestFields f = good;
        for (auto& p : f)
            if (p.first == key) p.second = value;
        return f;
    };
    EXPECT_EQ(ParseSubmission(with("code", "3315262225"), s), SubmissionCheck::WrongCode);
    EXPECT_EQ(ParseSubmission(with("score", "121"), s), SubmissionCheck::WrongCode);
    for (const RequestFields& bad :
         {with("type", "6"), with("type", "0"), with("type", "11"), with("userid", "A n"),
          with("score", "0120"), with("code", "331526222")}) {
        EXPECT_EQ(ParseSubmission(bad, s), SubmissionCheck::Malformed);
    }
    RequestFields doubled = good;
    doubled.push_back({"type", "1"});
    EXPECT_EQ(ParseSubmission(doubled, s), SubmissionCheck::Malformed);
}

TEST(ScoreRequest, ForwardedClientIsTheLastEntryOfAllLines) {
    const struct {
        std::vector<std::string> lines;
        std::string client;
    } cases[] = {
        {{"10.0.0.1"}, "10.0.0.1"},
        {{"1.1.1.1, 2.2.2.2"}, "2.2.2.2"},
        {{"1.1.1.1", " 3.3.3.3 \t"}, "3.3.3.3"},
        {{"1.1.1.1", ""}, "1.1.1.1"},   // an empty line adds nothing
        {{"1.1.1.1", "2.2.2.2, "}, ""}, // an empty last entry names nobody
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastForwardedAddress(c.lines), c.client);
}
