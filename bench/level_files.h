#pragma once

// Level files for the benchmarks, made once in the folder under test.

#include "game/game_image.h"
#include "game/level_text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tolvane::bench {

// Where the benchmarks write: a folder on the disk under test, $TOLVANE_BENCH_DIR
// or the current folder.
inline std::filesystem::path BenchDir()
{
    const char *dir = std::getenv("TOLVANE_BENCH_DIR");
    return dir ? dir : std::filesystem::current_path();
}

// The path of a level file named name in BenchDir(): built-in level 2 behind
// a preamble of at least the given size, of blanks with a digit every 64
// bytes, which the reader must skip. A file made before is used again.
inline std::string LevelFile(const std::string &name, std::size_t preamble)
{
    std::string path = (BenchDir() / name).string();
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) > preamble)
        return path;
    std::ofstream out(path, std::ios::binary);
    std::string block(std::size_t{1024} * 1024, ' ');
    for (std::size_t i = 0; i < block.size(); i += 64)
        block[i] = static_cast<char>('0' + i % 10);
    for (std::size_t written = 0; written < preamble; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), preamble - written)));
    out << LevelText(GameImage().Level(2), 2);
    if (!out)
        throw std::runtime_error("cannot write the level file");
    return path;
}

} // namespace tolvane::bench
