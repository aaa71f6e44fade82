#pragma once

#include "game/format_fault.h"
#include "game/game_file_check.h"
#include "platform/io/in_out_error.h"

#include <optional>
#include <string>
#include <utility>

namespace tolvane {

// What a file is to the run that failed on it.
enum class FileRole { GameFile, LevelFile, Patch };

// How far a level file that ended too soon got.
struct LevelShortfall {
    // Whether the "{" that ends the preamble was found.
    bool braceFound = true;
    int valuesRead = 0;

    bool operator==(const LevelShortfall &) const = default;
};

// A file that a run reads, which one of its outputs would replace: what it
// is to the run, and the slot it is read for.
struct ReplacedInput {
    FileRole role;
    std::optional<int> slot;

    bool operator==(const ReplacedInput &) const = default;
};

// The mark of a file that changed while it was read, whose bytes are then
// neither its old ones nor its new ones.
struct ChangedWhileRead {};

// A failed file operation, with what the user is told about it beyond its
// text: which file it was, the slot a level file was read for, how far a
// level file that ended too soon got, what in a file given as a game file
// does not match one, what is wrong in a level file read as CSV or in a
// patch, which input an output was refused for, and whether the file
// changed while it was read. Everything is known where it is thrown.
class FileError : public platform::InOutError {
public:
    FileError(platform::ErrorCode code, std::string path, FileRole role, std::optional<int> slot = std::nullopt,
              std::optional<LevelShortfall> shortfall = std::nullopt);
    FileError(const platform::InOutError &failure, FileRole role, std::optional<int> slot = std::nullopt);
    // A file given as a game file that is not one: io_code::InvalidFormat.
    FileError(std::string path, GameFileMismatch mismatch);
    // An output of the given role, refused because it is a file that the
    // run reads: io_code::AccessDenied.
    FileError(std::string path, FileRole role, ReplacedInput replaced);
    // A file of the given role that changed while it was read:
    // io_code::InvalidFormat.
    FileError(std::string path, FileRole role, ChangedWhileRead);
    // A level file read as CSV that is not one of a level, with the code of
    // its failure: io_code::ReadBeyondEndOfFile when it ends too soon.
    FileError(platform::ErrorCode code, std::string path, std::optional<int> slot, CsvFault fault);
    // A patch that cannot be applied: io_code::InvalidFormat.
    FileError(std::string path, PatchFault fault);

    FileRole role() const noexcept { return role_; }
    std::optional<int> slot() const noexcept { return slot_; }
    std::optional<LevelShortfall> shortfall() const noexcept { return shortfall_; }
    std::optional<GameFileMismatch> mismatch() const noexcept { return mismatch_; }
    std::optional<ReplacedInput> replaced() const noexcept { return replaced_; }
    bool changedWhileRead() const noexcept { return changedWhileRead_; }
    const std::optional<CsvFault> &csvFault() const noexcept { return csvFault_; }
    const std::optional<PatchFault> &patchFault() const noexcept { return patchFault_; }

private:
    FileRole role_;
    std::optional<int> slot_;
    std::optional<LevelShortfall> shortfall_;
    std::optional<GameFileMismatch> mismatch_;
    std::optional<ReplacedInput> replaced_;
    bool changedWhileRead_ = false;
    std::optional<CsvFault> csvFault_;
    std::optional<PatchFault> patchFault_;
};

// Runs operation, whose failures are those of a file with the given role,
// read or written for slot if one is given, and throws each as a FileError
// of that role and slot.
template <class Operation>
auto WithRole(FileRole role, std::optional<int> slot, Operation &&operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const FileError &) {
        throw;
    } catch (const platform::InOutError &failure) {
        throw FileError(failure, role, slot);
    }
}

template <class Operation>
auto WithRole(FileRole role, Operation &&operation) -> decltype(operation())
{
    return WithRole(role, std::nullopt, std::forward<Operation>(operation));
}

} // namespace tolvane
