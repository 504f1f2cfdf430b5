/*
 * Reads the arguments of the two catalogue subcommands, runs the generator or the check, and turns
 * the outcome into an exit code: 0 for success or requested help, 1 when the work itself fails or
 * the check finds problems, 2 for a mistake on the command line. RunCatalogueCommand strips the
 * leading names and hands the rest to Generate or Check, which look for a help flag before they
 * parse anything else. Generate writes its output file as the last step, after a complete result.
 * Results go to stdout, while errors and progress go to stderr.
 */
#include "catalogue/CatalogueCommand.h"

#include "catalogue/CatalogueCheck.h"
#include "catalogue/CatalogueGenerator.h"
#include "common/TextEscape.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace
{
constexpr const char* USAGE =
    "usage: gridlock catalogue generate --out FILE [--seed N] [--threads N] [--pool FILE]\n"
    "                                   [--climbs N] [--climb-length N] [--samples N] [--per-tier N]\n"
    "                                   [--sweeps N] [--sweep-from MOVES]\n"
    "       gridlock catalogue check FILE [--per-tier N]\n";

bool AsksForHelp(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

// Accepts the text if it is one number from start to end and not below lowest; "12x" fails because
// from_chars stops before the x. On failure out keeps its earlier value, so a default survives.
template <class T> bool ParseNumber(std::string_view text, T& out, T lowest)
{
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < lowest)
        return false;
    out = value;
    return true;
}

int Generate(int argc, char** argv)
{
    if (AsksForHelp(argc, argv))
    {
        std::fputs(USAGE, stdout);
        return 0;
    }
    GeneratorConfig config;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
    // for. A --threads option replaces this value.
    config.threads = std::max(1u, std::thread::hardware_concurrency());
    std::string out;
    for (int i = 0; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        // Options come in pairs of name and value. The missing value is tested before the name is
        // looked up, so a lone unknown word at the end is also reported as needing a value.
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "gridlock catalogue generate: '%s' needs a value\n%s", argv[i], USAGE);
            return 2;
        }
        // From here on argv[i] is the value and argv[i - 1] the option name, which the messages
        // below rely on.
        const std::string_view value = argv[++i];
        bool good = true;
        if (option == "--out")
            out = value;
        else if (option == "--pool")
            config.poolPath = value;
        else if (option == "--seed")
            good = ParseNumber<uint64_t>(value, config.seed, 0);
        else if (option == "--threads")
            good = ParseNumber<int>(value, config.threads, 1);
        else if (option == "--climbs")
            good = ParseNumber<int>(value, config.climbTasks, 0);
        else if (option == "--climb-length")
            good = ParseNumber<int>(value, config.climbIterations, 1);
        else if (option == "--sweeps")
            good = ParseNumber<int>(value, config.sweepRounds, 0);
        else if (option == "--sweep-from")
            good = ParseNumber<int>(value, config.sweepFrom, 1);
        else if (option == "--per-tier")
            good = ParseNumber<int>(value, config.perTier, 1);
        else if (option == "--samples")
            good = ParseNumber<int>(value, config.samplingTasks, 0);
        else
        {
            std::fprintf(stderr, "gridlock catalogue generate: unknown option '%s'\n%s", argv[i - 1], USAGE);
            return 2;
        }
        // The branches for --out and --pool do not touch good, so the empty test is what rejects
        // an empty path.
        if (!good || value.empty())
        {
            std::fprintf(stderr, "gridlock catalogue generate: bad value '%s' for %s\n", argv[i],
                         argv[i - 1]);
            return 2;
        }
    }
    if (out.empty())
    {
        std::fprintf(stderr, "gridlock catalogue generate: --out FILE is required\n%s", USAGE);
        return 2;
    }
    config.progress = &std::cerr;
    const GenerationResult result = GenerateCatalogue(config);
    std::cout << "clusters found: " << result.clustersFound << ", time " << result.seconds << " s\n";
    // Printed before the ok test, so a run that could not fill its tiers still shows which ones
    // fell short.
    for (int p = 0; p < 6; ++p)
    {
        const TierSummary& s = result.summary[p];
        std::cout << TierName(p) << ": " << s.chosen << "/" << s.wanted << " chosen of " << s.available
                  << " found, every vehicle matters in " << s.allVehiclesMatter << ", near-copies "
                  << s.nearCopies << "\n";
    }
    // Returning here leaves a file already at the output path as it was.
    if (!result.ok)
    {
        std::fprintf(stderr, "gridlock catalogue generate: %s\n", result.error.c_str());
        return 1;
    }
    if (!WriteWholeFile(out, FormatCatalogue(result.catalogue)))
    {
        std::fprintf(stderr, "gridlock catalogue generate: cannot write %s\n", out.c_str());
        return 1;
    }
    // The count includes record 0, the repeat of record 1: 4000 puzzles a tier give 24001.
    std::cout << "wrote " << result.catalogue.size() << " records to " << out << "\n";
    return 0;
}

int Check(int argc, char** argv)
{
    if (AsksForHelp(argc, argv))
    {
        std::fputs(USAGE, stdout);
        return 0;
    }
    CheckOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The order is fixed: the file first, then --per-tier and its number. Anything else but a
    // single argument ends in the usage text.
    if (argc == 3 && std::string_view(argv[1]) == "--per-tier")
    {
        if (!ParseNumber<int>(argv[2], options.perTier, 1))
        {
            std::fprintf(stderr, "gridlock catalogue check: bad value '%s' for --per-tier\n", argv[2]);
            return 2;
        }
        // Follows the stage length ChooseCatalogue uses: 4000 a tier gives stages of 100, and 30 a
        // tier gives one stage of 30.
        options.levelsInStage = std::min(100, options.perTier);
    }
    else if (argc != 1)
    {
        std::fprintf(stderr, "gridlock catalogue check: expects one FILE\n%s", USAGE);
        return 2;
    }
    // For messages only; the file calls below take argv[0] itself.
    const std::string shownPath = TerminalSafe(argv[0]);
    std::error_code ec;
    const auto status = std::filesystem::status(argv[0], ec);
    if (ec)
    {
        std::fprintf(stderr, "gridlock catalogue check: cannot read %s: %s\n", shownPath.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // On some platforms a folder opens like a file and then yields nothing, so it gets its own
    // message here.
    if (std::filesystem::is_directory(status))
    {
        std::fprintf(stderr, "gridlock catalogue check: %s is a folder, not a catalogue file\n",
                     shownPath.c_str());
        return 1;
    }
    // Cleared so that a code left by an earlier call is not taken for the reason of this failure.
    // If the failed read sets none, EIO stands in below.
    errno = 0;
    const auto text = ReadWholeFile(argv[0]);
    if (!text)
    {
        std::fprintf(stderr, "gridlock catalogue check: cannot read %s: %s\n", shownPath.c_str(),
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    const CheckReport report = CheckCatalogue(*text, options);
    std::cout << FormatCheckReport(report);
    return report.problems.empty() ? 0 : 1;
}
} // namespace

int RunCatalogueCommand(int argc, char** argv)
{
    // argv[0] is "catalogue"
    --argc;
    ++argv;
    if (argc < 1)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string_view sub = argv[0];
    if (sub == "generate")
        return Generate(argc - 1, argv + 1);
    if (sub == "check")
        return Check(argc - 1, argv + 1);
    // Help that was asked for goes to stdout with code 0, while a missing subcommand sends the
    // same text to stderr with code 2.
    if (sub == "--help" || sub == "-h")
    {
        std::fputs(USAGE, stdout);
        return 0;
    }
    std::fprintf(stderr, "gridlock catalogue: unknown command '%s'\n%s", argv[0], USAGE);
    return 2;
}
