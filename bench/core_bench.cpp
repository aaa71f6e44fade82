// The reader and the writer beside what the same work costs with nothing of
// ours in it: each Baseline benchmark is the floor for the one named before it.

#include "bench/level_files.h"
#include "game/game_image.h"
#include "game/game_patch.h"
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_csv.h"
#include "game/level_reader.h"
#include "game/level_text.h"
#include "game/patch_writer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tolvane;
using bench::BenchDir;
using bench::LevelFile;

// Both read benchmarks ask for the same name and size, so they read one file, which LevelFile
// makes once and then finds again. The throughput they report counts these 64 MiB alone and leaves
// out the short level text behind them.
constexpr std::size_t PreambleSize = 64 * 1024 * 1024;
// At this size the preamble takes 512 full reads.
constexpr std::size_t CopyBlockSize = 128 * 1024;

// Throws so that a failed step ends the run instead of being timed as if it had done its work.
void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The ten slots name one and the same level file, so a round has ten placements but needs a single
// input on disk.
void SaveAllTenSlots(benchmark::State &state)
{
    const std::string level = LevelFile("bench-level.txt", 0);
    const std::string output = (BenchDir() / "bench-save.fxe").string();
    LevelSlots slots;
    slots.fill({true, level});
    GameImage image;
    // Only the loop is timed. The level file, the slots and the image are made before it and the
    // output is removed after it; the level file stays, for LevelFile to use again.
    for (auto _ : state)
        SaveGameFile(image, output, slots);
    std::filesystem::remove(output);
}
// Real time, because waiting for the disk takes wall clock but hardly any processor time.
BENCHMARK(SaveAllTenSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run as SaveAllTenSlots, with a patch of it in place of the game file.
void PatchAllTenSlots(benchmark::State &state)
{
    const std::string level = LevelFile("bench-level.txt", 0);
    // One output goes to SaveOutputs as a span of length 1, so a round writes the patch and no
    // game file.
    const Output patch{OutputKind::BpsPatch, (BenchDir() / "bench-save.bps").string()};
    LevelSlots slots;
    slots.fill({true, level});
    GameImage image;
    for (auto _ : state)
        SaveOutputs(image, slots, {&patch, 1});
    std::filesystem::remove(patch.path);
}
BENCHMARK(PatchAllTenSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// A patch of the ten levels that SaveAllTenSlots places, read from its file
// and applied to the built-in game, and the game file saved.
void ApplyTenLevelPatch(benchmark::State &state)
{
    const LevelGrid grid = ReadLevelFile(LevelFile("bench-level.txt", 0));
    GameImage placed;
    // Levels are numbered from 1, so the loop runs up to and including LevelCount.
    for (int k = 1; k <= LevelCount; ++k)
        placed.PlaceLevel(k, grid);
    const std::string patch = (BenchDir() / "bench-ten.bps").string();
    {
        // The patch is made here, outside the timed loop; the block around it closes the stream,
        // and so flushes it, before the first round reads the file.
        const std::vector<std::uint8_t> bytes = BpsPatch(GameTemplate(), placed.Bytes());
        std::ofstream out(patch, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out), "cannot write the patch");
    }
    const std::string output = (BenchDir() / "bench-patched.fxe").string();
    for (auto _ : state) {
        // A new stack for each round, so that the patch meets the built-in game it was made from;
        // a BPS patch carries its source's checksum, which bytes already patched would not match.
        PatchStack stack(GameTemplate());
        stack.Apply(ReadPatchFile(patch), patch);
        GameImage image(stack.Game());
        // No slot is ticked: the ten levels come from the patch alone.
        SaveGameFile(image, output, {});
    }
    std::filesystem::remove(output);
    std::filesystem::remove(patch);
}
BENCHMARK(ApplyTenLevelPatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// One open, one write, one fsync and one close. The fsync makes a round last until the system has
// handed the data to the disk, not just to its cache.
void BaselineCopyImageAndSync(benchmark::State &state)
{
    const std::string output = (BenchDir() / "bench-copy.fxe").string();
    const auto image = GameTemplate();
    for (auto _ : state) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Check(fd >= 0, "cannot create the copy");
        // A write may take fewer bytes than asked; that counts as a failure, so no round is timed
        // on a smaller file.
        Check(::write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size()), "short write");
        Check(::fsync(fd) == 0 && ::close(fd) == 0, "cannot sync the copy");
    }
    std::filesystem::remove(output);
}
BENCHMARK(BaselineCopyImageAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadLevelBehindPreamble(benchmark::State &state)
{
    const std::string level = LevelFile("bench-preamble.txt", PreambleSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLevelFile(level));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PreambleSize));
}
BENCHMARK(ReadLevelBehindPreamble)->Unit(benchmark::kMillisecond)->UseRealTime();

void BaselineReadWholeFile(benchmark::State &state)
{
    const std::string level = LevelFile("bench-preamble.txt", PreambleSize);
    std::vector<char> block(CopyBlockSize);
    for (auto _ : state) {
        const int fd = ::open(level.c_str(), O_RDONLY);
        Check(fd >= 0, "cannot open the level file");
        // ClobberMemory makes the compiler assume that the block is looked at, though nothing here
        // uses the bytes. The loop ends when read returns 0 at the end of the file.
        while (::read(fd, block.data(), block.size()) > 0)
            benchmark::ClobberMemory();
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PreambleSize));
}
BENCHMARK(BaselineReadWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level exported as CSV, and read back, beside the same as a level text.
void ExportCsv(benchmark::State &state)
{
    const LevelGrid grid = GameImage().Level(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelCsv(grid));
}
BENCHMARK(ExportCsv)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ExportLevelText(benchmark::State &state)
{
    const LevelGrid grid = GameImage().Level(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelText(grid, 1));
}
BENCHMARK(ExportLevelText)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Shared by the two import benchmarks: text turns built-in level 1 into bytes once, before the
// loop, so the rounds time the parsing alone. path is just a name handed to the parser; no file is
// made for it.
template <class Text>
void Import(benchmark::State &state, Text &&text, const std::string &path)
{
    const std::string bytes = text(GameImage().Level(1));
    // A view into bytes, which must therefore outlive the loop.
    const std::span in(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseLevelText(in, path));
}

void ImportCsv(benchmark::State &state)
{
    Import(
        state, [](const LevelGrid &grid) { return LevelCsv(grid); }, "level.csv");
}
BENCHMARK(ImportCsv)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ImportLevelText(benchmark::State &state)
{
    Import(
        state, [](const LevelGrid &grid) { return LevelText(grid, 1); }, "level.txt");
}
BENCHMARK(ImportLevelText)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
