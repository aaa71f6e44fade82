// What a failed file operation says, from its code to the user's lines. The
// same tables run on Linux and, in the Windows build, under Wine.

#include "game/file_error.h"
#include "game/messages.h"
#include "platform/io/in_out_error.h"
#include "platform/io/system_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace tolvane {
namespace {

using platform::Cause;
using platform::ErrorCode;
using Notes = std::vector<std::string>;

TEST(InOutErrorTest, EachCauseHasItsText)
{
    // NameRefused has no sentence of its own and shows a fixed 123. The loop also passes 77 as the
    // system's number, and that must not appear in its place.
    const std::pair<Cause, const char *> cases[] = {
        {Cause::FileNotFound, "File not found."},
        {Cause::PathNotFound, "Invalid file name."},
        {Cause::TooManyOpenFiles, "Too many open files."},
        {Cause::AccessDenied, "Access denied."},
        {Cause::InvalidFormat, "Invalid file format."},
        {Cause::ReadBeyondEndOfFile, "Read beyond end of file."},
        {Cause::DiskFull, "Disk full."},
        {Cause::NotYetOnDisk, "The new file is in place, but it may not be on disk yet."},
        {Cause::NameRefused, "I/O error 123."},
    };
    for (const auto &[cause, text] : cases) {
        // Whatever the system said, the cause decides the text.
        EXPECT_EQ(InOutErrorText(cause), text);
        EXPECT_EQ(InOutErrorText({cause, 77}), text);
    }
    // Other is the cause that shows the system's number, since the cause alone says nothing about
    // what happened.
    EXPECT_EQ(InOutErrorText({Cause::Other, 1117}), "I/O error 1117.");
}

// The last character is compared with the full stop by its character code, and one is added only
// if the code is higher. The codes of '-', '.' and '/' follow one another, so "a-" stays as it is
// and "a/" becomes "a/.". By the same rule '!' stays and '?' gets one, and an empty text stays
// empty.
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

#ifdef _WIN32
using SystemCode = unsigned long;
#else
using SystemCode = int;
#endif

// The system's codes that equal the numbers of the program's own texts
// (11, 100, 101, 102, 123) are the system's own failures on both systems:
// ERROR_BAD_FORMAT, ERROR_TOO_MANY_SEMAPHORES ... ERROR_INVALID_NAME on
// Windows, EAGAIN, ENETDOWN ... ENOMEDIUM on Linux.
TEST(InOutErrorTest, ASystemCodeNeverReadsAsTheProgramsOwnNumber)
{
    // Code 11, for instance, must not come out as the program's "Invalid file format.", but as
    // "I/O error 11." with the system's description as a note.
    for (const int number : {11, 100, 101, 102, 123}) {
        SCOPED_TRACE(number);
        const ErrorCode code = platform::CodeForSystemError(static_cast<SystemCode>(number));
        EXPECT_EQ(code, (ErrorCode{Cause::Other, number}));
        const std::string description = platform::SystemDescription(number);
        EXPECT_FALSE(description.empty());
        // Windows ends its message texts with a line break, which would split the note.
        EXPECT_FALSE(description.ends_with('\n'));

        const FailureReport report = DescribeFailure(platform::InOutError(code, "a.txt"));
        EXPECT_EQ(report.text, "I/O error " + std::to_string(number) + ".");
        // The description passes through WithFullStop here as well, because systems differ in
        // whether they end it with a full stop.
        EXPECT_EQ(report.notes, Notes{WithFullStop(description)});
    }
}

TEST(InOutErrorTest, TheSystemsCodesForTheCausesWithTexts)
{
#ifdef _WIN32
    const std::pair<SystemCode, Cause> cases[] = {
        {ERROR_FILE_NOT_FOUND, Cause::FileNotFound},
        {ERROR_PATH_NOT_FOUND, Cause::PathNotFound},
        {ERROR_TOO_MANY_OPEN_FILES, Cause::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, Cause::AccessDenied},
        {ERROR_DISK_FULL, Cause::DiskFull},
        {ERROR_HANDLE_DISK_FULL, Cause::DiskFull},
        {ERROR_SHARING_VIOLATION, Cause::Other},
    };
#else
    // Several codes may share a cause, as ENOSPC and EDQUOT do. Those mapped to Other have no text
    // of their own and are shown by number, so EIO, which is 5, reads "I/O error 5."
    const std::pair<SystemCode, Cause> cases[] = {
        {ENOENT, Cause::FileNotFound},
        {ENOTDIR, Cause::PathNotFound},
        {ENAMETOOLONG, Cause::PathNotFound},
        {EACCES, Cause::AccessDenied},
        {EISDIR, Cause::AccessDenied},
        {EROFS, Cause::AccessDenied},
        {EMFILE, Cause::TooManyOpenFiles},
        {ENOSPC, Cause::DiskFull},
        {EDQUOT, Cause::DiskFull},
        {EIO, Cause::Other},
        {ELOOP, Cause::Other},
        {EPIPE, Cause::Other},
    };
#endif
    for (const auto &[system, cause] : cases) {
        SCOPED_TRACE(system);
        // The system's number is kept beside the cause even where the cause decides the text, so
        // two codes with one cause can still be told apart.
        EXPECT_EQ(platform::CodeForSystemError(system), (ErrorCode{cause, static_cast<int>(system)}));
    }
}

TEST(InOutErrorTest, WhatWasFoundSaysWhy)
{
    // Builds a failure from a cause and a finding, without a system code, so that the notes can
    // come only from the finding.
    const auto notes = [](Cause cause, platform::Finding finding) {
        return DescribeFailure(FileError(platform::InOutError(cause, "x", std::move(finding)), FileRole::LevelFile))
            .notes;
    };
    using Kind = platform::Finding::Kind;
    EXPECT_EQ(notes(Cause::AccessDenied, {Kind::Folder, {}}), Notes{"It is a folder, not a file."});
    EXPECT_EQ(notes(Cause::AccessDenied, {Kind::NotRegularFile, {}}), Notes{"It is not a regular file."});
    EXPECT_EQ(notes(Cause::PathNotFound, {Kind::MissingFolder, "levels/old"}),
              Notes{"The folder levels/old does not exist."});
    // The same cause as in the first two cases but with an empty finding: the cause alone gives no
    // note.
    EXPECT_EQ(notes(Cause::AccessDenied, {}), Notes{});
}

TEST(InOutErrorTest, AnEmptyPathIsNamedOnce)
{
    // With an empty path the line has no file name to start with, so the role and level take its
    // place and are not repeated at the end.
    const FailureReport report = DescribeFailure(FileError(Cause::FileNotFound, "", FileRole::LevelFile, 3));
    EXPECT_EQ(ErrorLine(report), "Level file for level 03: File not found. No file was named.");
    EXPECT_EQ(ErrorBoxDetail(report), "Level file for level 03:\nNo file was named.");

    // With a path the order turns round: the path leads and the role follows the text. Level 3 is
    // written with two digits in both.
    const FailureReport named = DescribeFailure(FileError(Cause::FileNotFound, "l.txt", FileRole::LevelFile, 3));
    EXPECT_EQ(ErrorLine(named), "l.txt: File not found. Level file for level 03.");
}

} // namespace
} // namespace tolvane
