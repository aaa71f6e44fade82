/*
 * Carries out one run of the command-line builder, from its arguments to an exit status. Parse
 * turns the arguments into a Request and has Validate refuse contradictions, and Run then does
 * what the request asks. Showing a level, exporting one and building share their start: read the
 * base, apply the patches in order, make a GameImage of the result. Failures travel as exceptions,
 * UsageError for the command line and platform::InOutError for files, which RunBuildCommand turns
 * into a message and a status; Check and Info instead note a file's failure and go on to the next.
 */
#include "cli/build_command.h"

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/file_names.h"
#include "game/game_file.h"
#include "game/game_image.h"
#include "game/game_patch.h"
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/level_check.h"
#include "game/level_export.h"
#include "game/level_reader.h"
#include "game/level_text.h"
#include "game/messages.h"
#include "game/palette.h"
#include "platform/io/byte_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane {
namespace {

constexpr std::string_view Program = "tolvane-build";

// Kept by hand beside the Options table: a new option needs a line here, an entry there, a value
// in Option and a case in Apply.
constexpr std::string_view Usage = "Usage: tolvane-build [BASE] [-l K=FILE]... -o OUTPUT [-p PATCH]\n"
                                   "       tolvane-build [BASE] [-l K=FILE]... -p PATCH\n"
                                   "       tolvane-build [BASE] -e K [-o FILE]\n"
                                   "       tolvane-build [BASE] --show FILE|K\n"
                                   "       tolvane-build --check FILE...\n"
                                   "       tolvane-build --info GAME|PATCH...\n"
                                   "where BASE is [--from GAME] [--apply PATCH]...\n"
                                   "\n"
                                   "Writes the game file OUTPUT: the built-in game, or GAME, with each PATCH\n"
                                   "applied in turn and then the level file FILE placed as level K (1 to 10)\n"
                                   "for each -l, as a save from Tolvane Editor with those slots ticked does;\n"
                                   "or a patch that turns the built-in game, or GAME, into that file, instead\n"
                                   "or as well.\n"
                                   "\n"
                                   "  -l, --level K=FILE   read level K from FILE\n"
                                   "  -o, --output FILE    the game file to write; with -e, the level file\n"
                                   "  -p, --patch FILE     write a BPS patch to FILE, or an IPS patch if FILE\n"
                                   "                       ends in .ips\n"
                                   "  -e, --export K       write level K to FILE or standard output: as a level\n"
                                   "                       text, or when FILE ends in .csv, .tmx or .png as\n"
                                   "                       CSV, a Tiled map with its tileset or a picture\n"
                                   "      --from GAME      start from the game file GAME, not the built-in game\n"
                                   "      --apply PATCH    apply the BPS or IPS patch PATCH to it, after those\n"
                                   "                       given before; say what each changes\n"
                                   "      --show FILE|K    print a level file, or level K, as rows of codes\n"
                                   "      --check FILE...  read each level file as a save would; tell what the\n"
                                   "                       save would make of it\n"
                                   "      --info GAME|PATCH...\n"
                                   "                       tell each game file's CRC-32 and what in it differs\n"
                                   "                       from the built-in game; each patch's format, CRC-32s\n"
                                   "                       and what it changes in that game\n"
                                   "  -h, --help           show this help and exit\n"
                                   "      --version        show the version and the built-in game's CRC-32\n"
                                   "\n"
                                   "A level FILE may be a level text or a .csv file of 14 lines of 20 codes.\n"
                                   "A FILE or GAME of \"-\" is standard input for -l, --show, --check and\n"
                                   "--info, and standard output for -o and -p. A value follows its option as\n"
                                   "\"-o FILE\", \"-oFILE\", \"--output FILE\" or \"--output=FILE\"; \"--\" ends the\n"
                                   "options.\n"
                                   "\n"
                                   "Exit status: 0 on success, 1 when a file operation fails, 2 on a usage error.\n";

// Compared with the whole value, so a file really named "-" has to be given as "./-".
constexpr std::string_view StandardStream = "-";
constexpr std::string_view IpsEnding = ".ips";

// Unscoped, so that the values convert to the int that the command returns.
enum ExitCode { Success = 0, FileFailure = 1, UsageFailure = 2 };

// Thrown by Parse and the functions it calls, so before Run has started. It is no std::exception:
// a handler for that type would not catch it.
struct UsageError {
    std::string message;
};

enum class Option { Help, Version, Level, Output, Patch, Export, From, Show, Check, Info, Apply };

// One row of the option table. The long name also serves as the option's identity in
// Request::given.
struct OptionSpec {
    std::string_view longName;
    Option option;
    char shortName; // '\0' for none
    // Decides whether Parse takes the next argument as the value, and whether an attached value is
    // an error.
    bool takesValue;
};

// Validate refers to these options by their long names as plain strings. A name changed here but
// not there would make Given answer false, and the combination would no longer be refused.
constexpr OptionSpec Options[] = {
    {"help", Option::Help, 'h', false},    {"version", Option::Version, '\0', false},
    {"level", Option::Level, 'l', true},   {"output", Option::Output, 'o', true},
    {"patch", Option::Patch, 'p', true},   {"export", Option::Export, 'e', true},
    {"from", Option::From, '\0', true},    {"show", Option::Show, '\0', true},
    {"check", Option::Check, '\0', false}, {"info", Option::Info, '\0', false},
    {"apply", Option::Apply, '\0', true},
};

// The command line as taken in, before any file is read. An empty optional means that the option
// was not given; an empty value never gets this far, because Parse refuses it.
struct Request {
    bool help = false;
    bool version = false;
    // A slot's selected flag also tells AddLevel that the level has been given already.
    LevelSlots slots;
    std::optional<std::string> output;
    std::optional<std::string> patch;
    std::optional<int> exportLevel;
    std::optional<std::string> from;
    // Kept as text, since it may be a level number or a file name; Validate and Run each ask
    // SlotNumber which it is.
    std::optional<std::string> show;
    bool check = false;
    bool info = false;
    // The patches to apply, in order.
    std::vector<std::string> apply;
    // Arguments that belong to no option: the files of --check and --info. Validate refuses them
    // in the other modes.
    std::vector<std::string> operands;
    // The long names of the options given, in order, for what goes with what.
    std::vector<std::string_view> given;
};

// Gives a level number only if the whole text is one from 1 to LevelCount. "7" and "07" both give
// 7; "7x" leaves a character unread, "+7" does not parse, "11" is out of range and a number too
// large for int sets error, so these give nothing.
std::optional<int> SlotNumber(std::string_view text)
{
    int k = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), k);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || k < 1 || k > LevelCount)
        return std::nullopt;
    return k;
}

// As SlotNumber, for places where nothing but a level will do; option is the name that the message
// begins with.
int ParseSlot(std::string_view text, std::string_view option)
{
    if (const auto k = SlotNumber(text))
        return *k;
    throw UsageError{std::string(option) + ": the level must be a number from 1 to " + std::to_string(LevelCount) +
                     ", not '" + std::string(text) + "'"};
}

void AddLevel(Request &request, std::string_view value)
{
    // The first '=' divides the value, so a path may hold more of them: "3=a=b.txt" is level 3
    // from "a=b.txt". With nothing before the '=', ParseSlot refuses the empty number.
    const auto equals = value.find('=');
    if (equals == std::string_view::npos || equals + 1 == value.size())
        throw UsageError{"--level needs K=FILE, not '" + std::string(value) + "'"};
    const int k = ParseSlot(value.substr(0, equals), "--level");
    LevelSlot &slot = request.slots[SlotIndex(k)];
    // Compared by slot and not by text, so "3=a.txt" and "03=b.txt" clash as well.
    if (slot.selected)
        throw UsageError{"level " + std::to_string(k) + " is given twice"};
    const std::string_view path = value.substr(equals + 1);
    // The third member marks the slot as read from standard input, and its path stays empty.
    // Validate counts these marks.
    if (path == StandardStream)
        slot = {true, {}, true};
    else
        slot = {true, std::string(path)};
}

// T is deduced from both arguments and must come out the same, which is why callers turn the
// string_view into a std::string first.
template <class T>
void SetOnce(std::optional<T> &field, T value, std::string_view what)
{
    if (field)
        throw UsageError{std::string(what) + " is given twice"};
    field = std::move(value);
}

// Records one option in the request. Help, version, check and info may be repeated without effect,
// --apply adds to a list, --level is refused twice for the same level, and the others are refused
// twice outright.
void Apply(Request &request, Option option, std::string_view value)
{
    switch (option) {
    case Option::Help:
        request.help = true;
        break;
    case Option::Version:
        request.version = true;
        break;
    case Option::Level:
        AddLevel(request, value);
        break;
    case Option::Output:
        SetOnce(request.output, std::string(value), "the output file");
        break;
    case Option::Patch:
        SetOnce(request.patch, std::string(value), "--patch");
        break;
    case Option::Export:
        SetOnce(request.exportLevel, ParseSlot(value, "--export"), "--export");
        break;
    case Option::From:
        SetOnce(request.from, std::string(value), "--from");
        break;
    // So "3" is a level, "12" is refused, and "12.txt" or "./12" is a file.
    case Option::Show:
        // A number out of range is a level mistyped far more often than a
        // file named like one.
        if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }) && !SlotNumber(value))
            throw UsageError{"--show: the level must be a number from 1 to " + std::to_string(LevelCount) + ", not '" +
                             std::string(value) + "'; a file of that name is given as './" + std::string(value) + "'"};
        SetOnce(request.show, std::string(value), "--show");
        break;
    case Option::Check:
        request.check = true;
        break;
    case Option::Info:
        request.info = true;
        break;
    case Option::Apply:
        // The order is kept, because each patch is applied to the result of those before it.
        request.apply.emplace_back(value);
        break;
    }
}

// Expects the option alone, with any attached value already cut off by Parse. Long names must
// match in full, so "--out" is unknown; null means that there is no such option.
const OptionSpec *FindOption(std::string_view arg)
{
    const auto found = std::find_if(std::begin(Options), std::end(Options), [&](const OptionSpec &spec) {
        // An argument such as "--=x" arrives here as "--", whose empty name matches no entry.
        return arg.starts_with("--") ? arg.substr(2) == spec.longName : arg.size() == 2 && arg[1] == spec.shortName;
    });
    return found == std::end(Options) ? nullptr : found;
}

// Looks for the long name even if the option was given in its short form, since Parse records the
// table's name.
bool Given(const Request &request, std::string_view name)
{
    return std::find(request.given.begin(), request.given.end(), name) != request.given.end();
}

// Refuses option together with any of others.
void RefuseTogether(const Request &request, std::string_view option, std::initializer_list<std::string_view> others)
{
    if (!Given(request, option))
        return;
    // An option does not clash with itself, so Validate can pass one list for several modes, each
    // of which is in it.
    for (const std::string_view other : others)
        if (Given(request, other) && other != option)
            throw UsageError{"--" + std::string(option) + " cannot be combined with --" + std::string(other)};
}

// A file given as a FILE argument of a save: standard output for "-".
Output OutputFor(OutputKind kind, const std::string &name)
{
    // For "-" the path stays empty and the third member marks standard output.
    if (name == StandardStream)
        return {kind, {}, true};
    return {kind, name};
}

OutputKind PatchKind(const std::string &name)
{
    // Standard output has no ending to go by, so "-p -" gives a BPS patch.
    return HasEnding(name, IpsEnding) ? OutputKind::IpsPatch : OutputKind::BpsPatch;
}

// What goes with what, once every argument has been taken.
void Validate(const Request &request, bool outputIsTerminal)
{
    // Each mode against the others, and against the options of a build.
    for (const std::string_view mode : {"export", "show", "check", "info"})
        RefuseTogether(request, mode, {"export", "show", "check", "info", "level", "patch"});
    // Export is left out here because -o names the level file it writes.
    for (const std::string_view mode : {"show", "check", "info"})
        RefuseTogether(request, mode, {"output"});
    // Show and export may have a base, since both can take a level out of a game.
    for (const std::string_view mode : {"check", "info"})
        RefuseTogether(request, mode, {"from", "apply"});
    if (!request.check && !request.info && !request.operands.empty())
        throw UsageError{"unexpected argument '" + request.operands.front() + "'"};
    if ((request.check || request.info) && request.operands.empty())
        throw UsageError{request.check ? "--check needs at least one level file"
                                       : "--info needs at least one game file or patch"};
    // A build has no option of its own: it is what remains when no mode is given.
    const bool build = !request.exportLevel && !request.show && !request.check && !request.info;
    if (build && !request.output && !request.patch)
        throw UsageError{"no output file given (-o OUTPUT or -p PATCH)"};
    // A level file is shown as it stands, so a base game would have no bearing on it. The same
    // holds for patches, refused next.
    if (request.show && request.from && !SlotNumber(*request.show))
        throw UsageError{"--from goes with --show K, not with a level file"};
    if (request.show && !request.apply.empty() && !SlotNumber(*request.show))
        throw UsageError{"--apply goes with --show K, not with a level file"};

    const auto isStream = [](const std::optional<std::string> &name) { return name && *name == StandardStream; };
    // Adds up what would read standard input: "-l 1=- -l 2=-" makes 2 and is refused, as is
    // "--check - -".
    int inputs = static_cast<int>(std::count_if(request.slots.begin(), request.slots.end(),
                                                [](const LevelSlot &slot) { return slot.standardInput; }));
    inputs += isStream(request.show) ? 1 : 0;
    // Only these two modes have operands; the checks above have refused them elsewhere.
    if (request.check || request.info)
        inputs += static_cast<int>(std::count(request.operands.begin(), request.operands.end(), StandardStream));
    if (inputs > 1)
        throw UsageError{"standard input can be read only once"};
    if (std::count(request.apply.begin(), request.apply.end(), StandardStream) > 0)
        throw UsageError{"a patch is not read from standard input"};
    if (isStream(request.from))
        throw UsageError{"a game file is not read from standard input"};

    // Compares the files and not just the names as typed. One of the two being "-" is enough for
    // the message to speak of standard output.
    if (request.output && request.patch &&
        SameFile(FileOf(OutputFor(OutputKind::GameFile, *request.output)),
                 FileOf(OutputFor(PatchKind(*request.patch), *request.patch))))
        throw UsageError{isStream(request.output) || isStream(request.patch)
                             ? "the game file and the patch cannot both go to standard output"
                             : "the game file and the patch cannot be the same file"};
    // A level text may go to a terminal, so an export skips the check below, which is for binary
    // output.
    if (request.exportLevel)
        return;
    // A terminal by any name: "-", /dev/stdout or /dev/tty.
    const auto toTerminal = [&](const std::optional<std::string> &name) {
        // For "-" the caller has already found out whether standard output is a terminal; any
        // other name is looked up.
        return name && (isStream(name) ? outputIsTerminal : platform::NamesTerminal(*name));
    };
    if (toTerminal(request.output) || toTerminal(request.patch))
        throw UsageError{std::string(toTerminal(request.output) ? "a game file" : "a patch") +
                         " is not written to a terminal: send standard output to a file or a pipe"};
}

// Goes through the arguments once, left to right. arg and value are views into args, and Apply
// copies what it keeps; the views in given point into the constant Options table, so the request
// does not depend on args afterwards.
Request Parse(std::span<const std::string> args, bool outputIsTerminal)
{
    Request request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // An empty argument does not start with '-' either, so it too becomes an operand.
        if (optionsEnded || arg == StandardStream || !arg.starts_with("-")) {
            request.operands.emplace_back(arg);
            continue;
        }
        // Only the first "--" is dropped; a later one is an operand like the rest.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Optional, to tell "--output=", whose empty value is refused below, from "--output",
        // whose value is the next argument.
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Cut at the first '=', so "--level=3=a.txt" becomes "--level" with the value
            // "3=a.txt".
            if (const auto equals = arg.find('='); equals != std::string_view::npos) {
                inlineValue = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
            }
        } else if (arg.size() > 2) {
            // "-l3=a.txt" becomes "-l" with the value "3=a.txt". Short options cannot be run
            // together: "-hl" is -h with a value, which it does not take.
            inlineValue = arg.substr(2);
            arg = arg.substr(0, 2);
            // "-o=FILE" would name a file "=FILE": the long option's form
            // written with the short one.
            if (inlineValue->starts_with('='))
                throw UsageError{"option '" + std::string(arg) + "' takes no '=': give its value as '" +
                                 std::string(arg) + " VALUE' or '" + std::string(arg) + "VALUE'"};
        }
        const OptionSpec *spec = FindOption(arg);
        if (!spec)
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        std::string_view value;
        if (!spec->takesValue && inlineValue)
            throw UsageError{"option '" + std::string(arg) + "' takes no value"};
        if (spec->takesValue) {
            if (!inlineValue && i + 1 == args.size())
                throw UsageError{"option '" + std::string(arg) + "' needs a value"};
            // Taking the next argument also moves i past it, so it is not read as an option or
            // operand, whatever it starts with; this is how "-o -" works.
            value = inlineValue ? *inlineValue : std::string_view(args[++i]);
            if (value.empty())
                throw UsageError{"option '" + std::string(arg) + "' needs a value, not an empty one"};
        }
        // The table's name and not the one typed, so that -o and --output count as the same
        // option.
        request.given.push_back(spec->longName);
        Apply(request, spec->option, value);
    }
    // Help and version need nothing else to make sense, so "-h" works on an incomplete command
    // line. Unknown options and bad values have been refused in the loop all the same.
    if (!request.help && !request.version)
        Validate(request, outputIsTerminal);
    return request;
}

// The one line on standard error about a failed file operation.
void PrintFailure(std::ostream &err, const platform::InOutError &error)
{
    err << Program << ": " << ErrorLine(DescribeFailure(error)) << "\n";
}

// What each patch applied changes, and which levels two of them change.
void ReportPatches(std::ostream &err, const PatchStack &stack)
{
    // Goes to standard error, which leaves standard output to the level, game or patch that may be
    // written there.
    for (const PatchChange &change : stack.Changes())
        err << change.name << ": " << PatchChangeText(change) << "\n";
    for (const PatchConflict &conflict : stack.Conflicts())
        err << Program << ": warning: " << PatchConflictWarning(conflict) << "\n";
}

// Text for the command's own standard output; a failure to write it throws,
// as out is set up to.
int Print(std::ostream &out, std::string_view text, int status = Success)
{
    // Flushed at once, so that a failure to write shows here and not after a status of success has
    // been returned.
    out << text << std::flush;
    return status;
}

// The 24-bit colour escape's parameters for a colour.
std::string EscapeColour(Rgb colour)
{
    // Red 255, green 128 and blue 0 give "255;128;0".
    return std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" + std::to_string(colour.blue);
}

// Lays the level out as one line of text for each row, with a code in each cell right-aligned to
// four characters, which makes a line of 20 codes 80 characters wide.
std::string ShowGrid(const LevelGrid &grid, bool colour)
{
    std::string text;
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            const std::uint8_t code = grid[CellIndex(r, c)];
            const std::string number = std::to_string(code);
            if (colour) {
                const Rgb back = TileColour(code);
                // 38;2 sets the text colour and 48;2 the background. Each cell sets both, so no
                // reset is needed between cells.
                text += "\x1b[38;2;" + EscapeColour(TextColourOn(back)) + ";48;2;" + EscapeColour(back) + "m";
            }
            // A code is a byte and so has at most three digits: the padding is at least one blank,
            // and 4 - size cannot wrap around.
            text += std::string(4 - number.size(), ' ') + number;
        }
        // The reset comes before the line break, so that the last cell's background does not run
        // on past the row.
        text += colour ? "\x1b[0m\n" : "\n";
    }
    return text;
}

// Collects the report on all the files and prints it in one go. Warnings leave a file "ok" and the
// status 0; one file with an error makes the status 1, and the files after it are still checked.
int Check(const Request &request, std::ostream &out)
{
    std::string report;
    int status = Success;
    for (const std::string &operand : request.operands) {
        const bool stream = operand == StandardStream;
        const LevelCheck check = stream ? CheckLevelStandardInput() : CheckLevelFile(operand);
        const std::string name = stream ? std::string(StandardInputName) : operand;
        // In the form name:line:column: warning: text, which many editors and build tools can
        // follow to the place.
        for (const LevelWarning &warning : check.warnings)
            report += name + ":" + std::to_string(warning.line) + ":" + std::to_string(warning.column) +
                      ": warning: " + warning.text + "\n";
        if (check.error) {
            report += ErrorLine(DescribeFailure(*check.error)) + "\n";
            status = FileFailure;
        } else {
            report += name + ": ok\n";
        }
    }
    return Print(out, report, status);
}

// Unlike Check, prints each summary as soon as it is ready, and failures go to standard error. A
// file that fails sets the status to 1 and does not stop the others.
int Info(const Request &request, std::ostream &out, std::ostream &err)
{
    int status = Success;
    for (const std::string &operand : request.operands) {
        // Stays empty if the file could not be read, and then nothing is printed for it below.
        std::optional<std::string> summary;
        try {
            const bool stream = operand == StandardStream;
            // Standard input is not asked whether it is a patch: it is taken as a game file.
            if (!stream && IsPatchFile(operand)) {
                summary = PatchSummary(DescribePatch(ReadPatchFile(operand), operand, GameTemplate()));
            } else {
                const GameFileInfo info =
                    stream ? InspectGameStandardInput(GameTemplate()) : InspectGameFile(operand, GameTemplate());
                summary = GameFileSummary(info.crc, info.difference);
            }
        } catch (const platform::InOutError &error) {
            PrintFailure(err, error);
            status = FileFailure;
        }
        // Outside the try: a failure of standard output ends the run.
        if (summary)
            Print(out, (operand == StandardStream ? std::string(StandardInputName) : operand) + ": " + *summary + "\n");
    }
    return status;
}

// Expects a request that has passed Validate, save for help and version, which are answered first;
// with both given, help wins.
int Run(const Request &request, std::ostream &out, std::ostream &err, StandardOutputKind output)
{
    if (request.help)
        return Print(out, Usage);
    if (request.version)
        return Print(out, VersionLine(Program, TOLVANE_VERSION, TemplateIsStandIn(), Crc32(GameTemplate())));
    if (request.check)
        return Check(request, out);
    if (request.info)
        return Info(request, out, err);

    // The base of the run, read and patched before anything is written.
    std::vector<std::uint8_t> from;
    if (request.from)
        from = ReadGameFile(*request.from);
    // A view of either from or the built-in game, so from has to stay alive and unchanged until
    // the outputs are saved. The fixed extent relies on ReadGameFile giving exactly GameImageSize
    // bytes.
    const auto start = request.from ? std::span<const std::uint8_t, GameImageSize>(from) : GameTemplate();
    // Optional because a stack is made on its base and is wanted only if there are patches.
    std::optional<PatchStack> patched;
    if (!request.apply.empty()) {
        patched.emplace(start);
        for (const std::string &patch : request.apply)
            patched->Apply(ReadPatchFile(patch), patch);
        // Reached once each patch has been applied, so a patch that fails ends the run before any
        // of this is reported.
        ReportPatches(err, *patched);
    }
    GameImage image(patched ? patched->Game() : start);

    if (request.show) {
        const std::string &shown = *request.show;
        LevelGrid grid{};
        // The same test as in Validate, so a number here is the level of the patched image, and
        // anything else is a file.
        if (const auto k = SlotNumber(shown))
            grid = image.Level(*k);
        else
            grid = shown == StandardStream ? ReadLevelStandardInput() : ReadLevelFile(shown);
        return Print(out, ShowGrid(grid, output.colour));
    }
    // The patches applied are read whole by now, but lost if overwritten.
    const auto refuseReplacingPatches = [&request](const RunFile &written) {
        // Called before each write to a named file, since a refusal that came later could not
        // bring the patch back.
        for (const std::string &patch : request.apply)
            RefuseReplacing(written, {FileRole::Patch, patch, false, std::nullopt});
    };
    if (request.exportLevel) {
        const int k = *request.exportLevel;
        // A named file is written by ExportLevelFile; without -o, or with "-o -", the level goes
        // to standard output as a level text.
        if (request.output && *request.output != StandardStream) {
            const RunFile levelFile{FileRole::LevelFile, *request.output, false, std::nullopt};
            // An export holds one level, so it may not take the place of the whole game it came
            // from.
            if (request.from)
                RefuseReplacing(levelFile, {FileRole::GameFile, *request.from, false, std::nullopt});
            refuseReplacingPatches(levelFile);
            ExportLevelFile(image.Level(k), k, *request.output);
            return Success;
        }
        return Print(out, LevelText(image.Level(k), k));
    }
    // The game file goes in first and the patch last; the check of the patch below relies on that
    // when it takes outputs.back().
    std::vector<Output> outputs;
    if (request.output)
        outputs.push_back(OutputFor(OutputKind::GameFile, *request.output));
    if (request.patch)
        outputs.push_back(OutputFor(PatchKind(*request.patch), *request.patch));
    // A game file may replace the base it was made from, which is read whole
    // by now; a patch may not, since it is of no use without that base.
    if (request.from && request.patch)
        RefuseReplacing(FileOf(outputs.back()), {FileRole::GameFile, *request.from, false, std::nullopt});
    // All the refusals come before SaveOutputs, so that a run refused here has written neither
    // file.
    for (const Output &written : outputs)
        refuseReplacingPatches(FileOf(written));
    // image has the applied patches in it and start does not. A patch written against start
    // therefore holds their changes as well as the levels placed from the slots.
    SaveOutputs(image, request.slots, outputs, start);
    return Success;
}

} // namespace

// Settles what may be sent to standard output. A non-empty noColor turns colour off whatever it
// says, even "0"; null or empty has no effect, and term counts only if it is exactly "dumb". The
// terminal flag is kept apart from colour, because Validate needs it even where output is plain.
StandardOutputKind KindOfStandardOutput(bool terminal, const char *noColor, const char *term)
{
    const bool plain = (noColor && *noColor) || (term && std::string_view(term) == "dumb");
    return {terminal, terminal && !plain};
}

int RunBuildCommand(std::span<const std::string> args, std::ostream &out, std::ostream &err, StandardOutputKind output)
{
    // A failed write is never passed over: the failure that out's buffer
    // throws comes out of the write as it is.
    out.exceptions(out.exceptions() | std::ios::badbit);
    try {
        // Parse runs inside the try as well, so its usage errors are caught below. Exceptions of
        // other types pass on to the caller.
        return Run(Parse(args, output.terminal), out, err, output);
    } catch (const UsageError &error) {
        err << Program << ": " << error.message << "\n"
            << "Try '" << Program << " --help' for more information.\n";
        // A status apart from FileFailure lets a script tell a mistyped command from a file that
        // could not be read or written.
        return UsageFailure;
    } catch (const platform::InOutError &error) {
        PrintFailure(err, error);
        return FileFailure;
    }
}

} // namespace tolvane
