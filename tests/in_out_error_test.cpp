#include "platform/io/in_out_error.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(InOutErrorTest, TextsForCodes)
{
    const std::pair<int, const char *> cases[] = {
        {2, "File not found."},       {3, "Invalid file name."},
        {4, "Too many open files."},  {5, "Access denied."},
        {11, "Invalid file format."}, {100, "Read beyond end of file."},
        {101, "Disk full."},          {102, "The new file is in place, but it may not be on disk yet."},
        {123, "I/O error 123."},      {1117, "I/O error 1117."},
    };
    for (const auto &[code, text] : cases) {
        EXPECT_EQ(InOutErrorText(code), text);
        EXPECT_STREQ(InOutError(code, "x").what(), text);
    }
}

TEST(InOutErrorTest, FullStopOnlyAfterCharactersAboveTheFullStop)
{
    EXPECT_EQ(WithFullStop(""), "");
    EXPECT_EQ(WithFullStop("Done"), "Done.");
    EXPECT_EQ(WithFullStop("Code 7"), "Code 7.");
    EXPECT_EQ(WithFullStop("Already."), "Already.");
    EXPECT_EQ(WithFullStop("Why?"), "Why?.");
    EXPECT_EQ(WithFullStop("Stop!"), "Stop!");
    EXPECT_EQ(WithFullStop("a-"), "a-");
    EXPECT_EQ(WithFullStop("a/"), "a/.");
}

} // namespace
} // namespace platform
