/*
 * Builds the exception that tells which file failed and why. The constructors for one particular
 * fault delegate to the general one, fixing the role, the error code or both, and then set the one
 * detail member they are for, leaving the other details empty.
 */
#include "game/file_error.h"

#include <utility>

namespace tolvane {

FileError::FileError(platform::ErrorCode code, std::string path, FileRole role, std::optional<int> slot,
                     std::optional<LevelShortfall> shortfall)
    : InOutError(code, std::move(path)), role_(role), slot_(slot), shortfall_(shortfall)
{
}

// Keeps the failure's own code and path by copying the base; WithRole uses this to add role and
// slot to a plain InOutError.
FileError::FileError(const platform::InOutError &failure, FileRole role, std::optional<int> slot)
    : InOutError(failure), role_(role), slot_(slot)
{
}

FileError::FileError(std::string path, GameFileMismatch mismatch)
    : FileError(platform::io_code::InvalidFormat, std::move(path), FileRole::GameFile)
{
    // A delegating constructor can't initialise members as well, so the detail is assigned here.
    mismatch_ = mismatch;
}

FileError::FileError(std::string path, FileRole role, ReplacedInput replaced)
    : FileError(platform::io_code::AccessDenied, std::move(path), role)
{
    replaced_ = replaced;
}

FileError::FileError(std::string path, FileRole role, ChangedWhileRead)
    : FileError(platform::io_code::InvalidFormat, std::move(path), role)
{
    changedWhileRead_ = true;
}

FileError::FileError(platform::ErrorCode code, std::string path, std::optional<int> slot, CsvFault fault)
    : FileError(code, std::move(path), FileRole::LevelFile, slot)
{
    csvFault_ = std::move(fault);
}

FileError::FileError(std::string path, PatchFault fault)
    : FileError(platform::io_code::InvalidFormat, std::move(path), FileRole::Patch)
{
    patchFault_ = fault;
}

} // namespace tolvane
