// The command line: the three replay options, and what is refused.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int status;
    Options options;
    std::string message;
};

Parsed Parse(std::vector<const char*> words)
{
    words.insert(words.begin(), "zentarix");
    std::vector<char*> argv;
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    Parsed parsed;
    testing::internal::CaptureStderr();
    parsed.status = ParseOptions(static_cast<int>(argv.size()), argv.data(), &parsed.options);
    parsed.message = testing::internal::GetCapturedStderr();
    return parsed;
}

}  // namespace

TEST(Options, EachReplayOptionTakesItsFile)
{
    Parsed none = Parse({});
    EXPECT_EQ(none.status, -1);
    EXPECT_EQ(none.options.recordPath, nullptr);
    EXPECT_EQ(none.options.playPath, nullptr);
    EXPECT_EQ(none.options.verifyPath, nullptr);
    EXPECT_STREQ(Parse({"--record", "a.zxr"}).options.recordPath, "a.zxr");
    EXPECT_STREQ(Parse({"--play", "b.zxr"}).options.playPath, "b.zxr");
    Parsed verify = Parse({"--verify", "c.zxr"});
    EXPECT_EQ(verify.status, -1);
    EXPECT_STREQ(verify.options.verifyPath, "c.zxr");
    EXPECT_EQ(verify.message, "");
}

TEST(Options, BadCommandLinesEndWithStatusTwoAndOneLine)
{
    const std::vector<std::vector<const char*>> cases = {
        {"--record"},                          // no file
        {"--play", ""},                        // an empty file name
        {"--fly"},                             // not an option
        {"game.zxr"},                          // a file without an option
        {"--record", "a", "--verify", "b"},    // two at once
        {"--play", "a", "--play", "b"},
    };
    for (const auto& words : cases) {
        Parsed parsed = Parse(words);
        EXPECT_EQ(parsed.status, 2) << words[0];
        ASSERT_FALSE(parsed.message.empty()) << words[0];
        EXPECT_EQ(parsed.message.find('\n'), parsed.message.size() - 1) << parsed.message;
    }
}
