#include "cli/build_command.h"

#include "game/file_error.h"
#include "game/game_image.h"
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_text.h"
#include "game/messages.h"
#include "platform/io/byte_file.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tolvane {
namespace {

constexpr std::string_view Program = "tolvane-build";

constexpr std::string_view Usage = "Usage: tolvane-build [-l K=FILE]... -o OUTPUT\n"
                                   "       tolvane-build -e K [-o FILE]\n"
                                   "\n"
                                   "Writes the game file OUTPUT: the built-in game with the level text file\n"
                                   "FILE placed as level K (1 to 10) for each -l, as a save from Tolvane\n"
                                   "Editor with those slots ticked does. With -e, writes built-in level K\n"
                                   "as a level text file to FILE, or to standard output.\n"
                                   "\n"
                                   "  -l, --level K=FILE   read level K from FILE\n"
                                   "  -o, --output FILE    the file to write\n"
                                   "  -e, --export K       export built-in level K\n"
                                   "      --help           show this help and exit\n"
                                   "      --version        show the version and exit\n"
                                   "\n"
                                   "Exit status: 0 on success, 1 when a file operation fails, 2 on a usage error.\n";

enum ExitCode { Success = 0, FileFailure = 1, UsageFailure = 2 };

struct UsageError {
    std::string message;
};

struct Request {
    bool help = false;
    bool version = false;
    std::optional<int> exportLevel;
    std::optional<std::string> output;
    LevelSlots slots;
};

int ParseSlot(std::string_view text, std::string_view option)
{
    int k = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), k);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || k < 1 || k > LevelCount)
        throw UsageError{std::string(option) + ": the level must be a number from 1 to " + std::to_string(LevelCount) +
                         ", not '" + std::string(text) + "'"};
    return k;
}

void AddLevel(Request &request, std::string_view value)
{
    const auto equals = value.find('=');
    if (equals == std::string_view::npos)
        throw UsageError{"--level needs K=FILE, not '" + std::string(value) + "'"};
    const int k = ParseSlot(value.substr(0, equals), "--level");
    LevelSlot &slot = request.slots[SlotIndex(k)];
    if (slot.selected)
        throw UsageError{"level " + std::to_string(k) + " is given twice"};
    slot = {true, std::string(value.substr(equals + 1))};
}

Request Parse(std::span<const std::string> args)
{
    Request request;
    bool anyLevel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 == args.size())
                throw UsageError{"option '" + std::string(arg) + "' needs a value"};
            return args[++i];
        };
        if (arg == "--help") {
            request.help = true;
        } else if (arg == "--version") {
            request.version = true;
        } else if (arg == "-l" || arg == "--level") {
            AddLevel(request, value());
            anyLevel = true;
        } else if (arg == "-o" || arg == "--output") {
            if (request.output)
                throw UsageError{"the output file is given twice"};
            request.output = std::string(value());
        } else if (arg == "-e" || arg == "--export") {
            if (request.exportLevel)
                throw UsageError{"--export is given twice"};
            request.exportLevel = ParseSlot(value(), "--export");
        } else if (arg.starts_with("-")) {
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        } else {
            throw UsageError{"unexpected argument '" + std::string(arg) + "'"};
        }
    }
    if (request.help || request.version)
        return request;
    if (request.exportLevel && anyLevel)
        throw UsageError{"--export cannot be combined with --level"};
    if (!request.exportLevel && !request.output)
        throw UsageError{"no output file given (-o OUTPUT)"};
    return request;
}

void WriteTo(const std::string &path, std::string_view text)
{
    WithRole(FileRole::LevelFile, [&] {
        platform::SaveFile file(path);
        file.Write(std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
        file.Commit();
    });
}

int Run(const Request &request, std::ostream &out, std::ostream &err)
{
    if (request.help) {
        out << Usage;
        return Success;
    }
    if (request.version) {
        out << Program << ' ' << TOLVANE_VERSION << " ("
            << (TemplateIsStandIn() ? "stand-in game built in" : "game file built in") << ")\n";
        return Success;
    }
    GameImage image;
    if (request.exportLevel) {
        const std::string text = LevelText(image.Level(*request.exportLevel), *request.exportLevel);
        if (request.output) {
            WriteTo(*request.output, text);
            return Success;
        }
        out << text << std::flush;
        if (!out) {
            err << Program << ": standard output: cannot be written\n";
            return FileFailure;
        }
        return Success;
    }
    SaveGameFile(image, *request.output, request.slots);
    return Success;
}

} // namespace

int RunBuildCommand(std::span<const std::string> args, std::ostream &out, std::ostream &err)
{
    try {
        return Run(Parse(args), out, err);
    } catch (const UsageError &error) {
        err << Program << ": " << error.message << "\n"
            << "Try '" << Program << " --help' for more information.\n";
        return UsageFailure;
    } catch (const platform::InOutError &error) {
        err << Program << ": " << ErrorLine(DescribeFailure(error)) << "\n";
        return FileFailure;
    }
}

} // namespace tolvane
