// The reader and the writer beside what the same work costs with nothing of
// ours in it: each Baseline benchmark is the floor for the one named before it.

#include "bench/level_files.h"
#include "game/game_image.h"
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_reader.h"
#include "game/level_text.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tolvane;
using bench::BenchDir;
using bench::LevelFile;

constexpr std::size_t PreambleSize = 64 * 1024 * 1024;
constexpr std::size_t CopyBlockSize = 128 * 1024;

void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void SaveAllTenSlots(benchmark::State &state)
{
    const std::string level = LevelFile("bench-level.txt", 0);
    const std::string output = (BenchDir() / "bench-save.fxe").string();
    LevelSlots slots;
    slots.fill({true, level});
    GameImage image;
    for (auto _ : state)
        SaveGameFile(image, output, slots);
    std::filesystem::remove(output);
}
BENCHMARK(SaveAllTenSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run as SaveAllTenSlots, with a patch of it in place of the game file.
void PatchAllTenSlots(benchmark::State &state)
{
    const std::string level = LevelFile("bench-level.txt", 0);
    const Output patch{OutputKind::BpsPatch, (BenchDir() / "bench-save.bps").string()};
    LevelSlots slots;
    slots.fill({true, level});
    GameImage image;
    for (auto _ : state)
        SaveOutputs(image, slots, {&patch, 1});
    std::filesystem::remove(patch.path);
}
BENCHMARK(PatchAllTenSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

void BaselineCopyImageAndSync(benchmark::State &state)
{
    const std::string output = (BenchDir() / "bench-copy.fxe").string();
    const auto image = GameTemplate();
    for (auto _ : state) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Check(fd >= 0, "cannot create the copy");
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
        while (::read(fd, block.data(), block.size()) > 0)
            benchmark::ClobberMemory();
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PreambleSize));
}
BENCHMARK(BaselineReadWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void ParseLevelInMemory(benchmark::State &state)
{
    const std::string text = LevelText(GameImage().Level(1), 1);
    const std::span bytes(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseLevelText(bytes));
}
BENCHMARK(ParseLevelInMemory);

} // namespace

BENCHMARK_MAIN();
