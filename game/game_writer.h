#pragma once

#include "game/file_error.h"
#include "game/game_image.h"
#include "game/types.h"

#include <optional>
#include <span>
#include <string>

namespace tolvane {

// Reads the level file of every selected slot, in slot order 1 to
// LevelCount, and places each into image; slots not selected are not looked
// at; one marked standardInput is read from standard input. Throws the FileError of the first level file that
// fails, with the levels before it placed and the later ones not read.
void PlaceLevels(GameImage &image, const LevelSlots &slots);

// Writes image to outputPath with the levels of the selected slots placed
// (PlaceLevels); the placed levels stay in image afterwards.
//
// The output is looked at first and refused before any level is read; it
// is replaced only once the whole image is on disk (see platform::SaveFile),
// so a failed save leaves an existing file as it was and no partial file
// behind. Throws the FileError of the first failure: of the game file, or
// of a level file as PlaceLevels does.
void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots);

// What a save can write: the game file, or a patch that turns the image's
// base into it, as BPS or as IPS.
enum class OutputKind { GameFile, BpsPatch, IpsPatch };

struct Output {
    OutputKind kind;
    // The file to write, unless standardOutput.
    std::string path;
    bool standardOutput = false;
};

// SaveGameFile for any number of outputs: every output is looked at before
// any level is read, and each is put in place only once all of them are
// written. Standard output is written as it comes. Throws the FileError of
// the first failure, of a game file, a patch or a level file.
//
// An output that is the level file of a selected slot, under whatever name,
// is refused before anything is read or written (see RefuseReplacing).
void SaveOutputs(GameImage &image, const LevelSlots &slots, std::span<const Output> outputs);

// The same with each patch made from patchSource to the game file instead
// of from the image's base: from the game a run started with, when its base
// is that game with patches applied.
void SaveOutputs(GameImage &image, const LevelSlots &slots, std::span<const Output> outputs,
                 std::span<const std::uint8_t, GameImageSize> patchSource);

// A file that a run writes or reads, as far as telling one file from another
// goes: its role, the slot a level file is read for, and its path, or in
// place of one the standard stream, output for a file written and input for
// a file read.
struct RunFile {
    FileRole role;
    std::string path;
    bool standardStream = false;
    std::optional<int> slot;
};

RunFile FileOf(const Output &output);

// Whether two outputs are one file, however they are named ("-" and
// /dev/stdout, or two paths of one file); see platform::IdentifyFile.
bool SameFile(const RunFile &a, const RunFile &b);

// Refuses output, written, when it is input, read, however they are named:
// throws a FileError of output, with its path and role, that names what
// input is to the run (FileError::replaced).
void RefuseReplacing(const RunFile &output, const RunFile &input);

} // namespace tolvane
