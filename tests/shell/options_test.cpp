// The command line: what each option sets, and the refusals.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the parser on `args` (the program's name is added in front).
int Parse(std::vector<const char*> args, Options* options)
{
    // The program's name goes first, as in the arguments main receives, so the options start at
    // the second entry.
    args.insert(args.begin(), "zentarix");
    return ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), options);
}

TEST(Options, NoArgumentsStartTheGameWithTheDefaults)
{
    Options options;
    // -1 means go on and start the game. 0 means the parser printed something and the program ends
    // successfully, and 2 means the command line was refused.
    EXPECT_EQ(Parse({}, &options), -1);
    EXPECT_EQ(options.dataDir, nullptr);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_FALSE(options.window);
    EXPECT_EQ(options.scale, 0);
    EXPECT_EQ(options.recordPath, nullptr);
}

TEST(Options, EveryOptionSetsItsField)
{
    Options options;
    ASSERT_EQ(Parse({"--data", "/games/zx", "--scale", "3", "--fullscreen", "--record", "run.txt"}, &options), -1);
    EXPECT_STREQ(options.dataDir, "/games/zx");
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_STREQ(options.recordPath, "run.txt");

    // The later of --fullscreen and --window wins.
    ASSERT_EQ(Parse({"--window"}, &options), -1);
    // Parsing into the same options a second time shows that --window clears the fullscreen flag
    // left set by the earlier call.
    EXPECT_TRUE(options.window);
    EXPECT_FALSE(options.fullscreen);

    Options play, verify;
    ASSERT_EQ(Parse({"--play", "a.txt"}, &play), -1);
    EXPECT_STREQ(play.playPath, "a.txt");
    ASSERT_EQ(Parse({"--verify", "b.txt"}, &verify), -1);
    EXPECT_STREQ(verify.verifyPath, "b.txt");
}

TEST(Options, HelpAndVersionPrintAndEndWithZero)
{
    Options options;
    testing::internal::CaptureStdout();
    // --help returns 0 before the unknown --bogus after it is reported, so parsing stops at
    // --help.
    EXPECT_EQ(Parse({"--help", "--bogus"}, &options), 0);
    std::string help = testing::internal::GetCapturedStdout();
    for (const char* option : {"--data DIR", "--fullscreen", "--window", "--scale N", "--record", "--play", "--verify",
                               "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;

    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse({"--version"}, &options), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("zentarix ") + ZX_VERSION + "\n");
}

TEST(Options, BadCommandLinesGetOneLineAndStatusTwo)
{
    struct Case {
        std::vector<const char*> args;
        const char* said;
    };
    // A scale of 3 is accepted, but 0, 17 and a non-number are refused. --record cannot be
    // combined with --play or --verify, and the message names whichever of them comes second.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"level.txt"}, "unexpected argument 'level.txt'"},
        {{"--data"}, "missing value after '--data'"},
        {{"--scale"}, "missing value after '--scale'"},
        {{"--scale", "0"}, "not '0'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", "17"}, "not '17'"},
        {{"--record", "a", "--play", "b"}, "not also '--play'"},
        {{"--verify", "a", "--record", "b"}, "not also '--record'"},
    };
    for (const Case& c : cases) {
        Options options;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Parse(c.args, &options), 2) << c.args[0];
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The only newline must be the last character, so the refusal is exactly one line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

}  // namespace
