/*
 * Turns the command line into a SoakOptions and holds the help text. parseSoakOptions() walks the
 * arguments once, sends numbers through range-checked helpers and stops at the first one it cannot
 * accept. An empty result has two meanings that the caller tells apart by the error text: empty
 * for a request for help, filled for a mistake.
 */
#include "SoakOptions.h"

#include <charconv>
#include <cstring>
#include <random>
#include <string_view>

namespace tarn::soak {
namespace {

constexpr int kMaxDevices = 16;
constexpr int kMaxThreads = 32;
constexpr int kMaxMinutes = 24 * 60;

// Accepts the text only if the whole of it is a number within low and high: "20m", "+5" and an
// empty text are refused. A number out of range has already been written to `out` when the check
// fails, so a caller must not use `out` after false.
template <typename Number> bool parseNumber(std::string_view text, Number low, Number high, Number& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// The number goes through a local, so `out` keeps its old value when the text is refused.
bool parseSeconds(std::string_view text, int low, int high, std::chrono::seconds& out)
{
    int value = 0;
    if (!parseNumber(text, low, high, value))
        return false;
    out = std::chrono::seconds(value);
    return true;
}

} // namespace

// The text repeats values kept elsewhere: the defaults of SoakOptions, the limits behind
// judgeLevel() (fourth sample, 5% + 16 MiB, 8 threads, 16 descriptors) and the 120 s of
// kStuckLimit. Change them together.
const char* soakHelp()
{
    return "Usage: tarn-soak [MINUTES] [OPTION]...\n"
           "A long run of libTarnClient as a host drives it. Several host threads call the\n"
           "exported functions at random, some also from inside the message callback, while\n"
           "simulated devices (tarn-devsim processes) are killed, stopped (SIGSTOP) and\n"
           "continued, and started again. Run it in a private network namespace\n"
           "(scripts/soak does); it refuses to start where any interface but lo or soak*\n"
           "exists.\n"
           "\n"
           "  MINUTES              length of the run (20)\n"
           "  --seed N             seed of the random choices (drawn and printed when absent);\n"
           "                       each host thread draws from its own stream of it, so a\n"
           "                       seed repeats the choices, not the threads' interleaving\n"
           "  --devices N          simulated devices (4; the first is never harmed)\n"
           "  --threads N          host threads calling the library (6)\n"
           "  --sample-seconds S   time between two resource samples (60)\n"
           "  --shutdown-limit S   time Tarn_Client_UnInit may take at the end (20)\n"
           "  --folder DIR         keep the run's files in DIR (default: a temporary folder,\n"
           "                       removed after a run that passed)\n"
           "\n"
           "The run fails (exit status 1) when:\n"
           "  - a host thread makes no progress for 120 s (a call that does not return),\n"
           "    or the library does not shut down within the limit (exit status 3);\n"
           "  - resources do not level off. Resident memory, threads and open descriptors\n"
           "    of this process are sampled at every interval. From the fourth sample on,\n"
           "    the samples after the first are cut into an earlier and a later half; the\n"
           "    run fails when the later half's highest value exceeds the earlier half's\n"
           "    highest by more than 5% + 16 MiB of memory, 8 threads or 16 descriptors.\n"
           "    Work comes and goes at random, so the highest value of a half is what\n"
           "    keeps still when nothing leaks;\n"
           "  - a recording file left at the end is not in the local recording index, or\n"
           "    ffprobe finds no video picture in it;\n"
           "  - a planted password (the devices' or the administrator's) appears in a\n"
           "    file of the run (the library's logs and stores, the simulated devices'\n"
           "    output), but for the settings file that plants the administrator's.\n";
}

std::optional<SoakOptions> parseSoakOptions(int argc, char** argv, std::string& error)
{
    SoakOptions options;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            // Clearing the error is what marks this as a request for help and not a mistake.
            // Arguments before it have been checked by now, so a bad one there wins.
            error.clear();
            return std::nullopt;
        }
        int minutes = 0;
        // Anything without two leading dashes is taken as the length, so "-5" ends here as a bad
        // length. If several are given, the last one counts.
        if (name.substr(0, 2) != "--") {
            if (!parseNumber(name, 1, kMaxMinutes, minutes)) {
                error = "bad length in minutes: " + std::string(name);
                return std::nullopt;
            }
            options.length = std::chrono::minutes(minutes);
            continue;
        }
        // Each remaining option takes the next argument as its value, whatever it looks like:
        // "--seed --help" fails on the value and shows no help. This check comes before the name
        // is looked at, so an unknown name at the very end is reported as lacking a value.
        if (i + 1 >= argc) {
            error = "missing value of " + std::string(name);
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        bool ok = false;
        if (name == "--seed")
            ok = seeded = parseNumber<std::uint64_t>(value, 1, UINT64_MAX, options.seed);
        else if (name == "--devices")
            ok = parseNumber(value, 1, kMaxDevices, options.devices);
        else if (name == "--threads")
            ok = parseNumber(value, 1, kMaxThreads, options.hostThreads);
        else if (name == "--sample-seconds")
            ok = parseSeconds(value, 1, 3600, options.sampleEvery);
        else if (name == "--shutdown-limit")
            ok = parseSeconds(value, 1, 600, options.shutdownLimit);
        else if (name == "--folder") {
            options.folder = value;
            // An empty folder is refused because an empty SoakOptions::folder stands for a
            // temporary one.
            ok = !value.empty();
        }
        if (!ok) {
            error = "bad option or value: " + std::string(name) + " " + std::string(value);
            return std::nullopt;
        }
    }
    // The lowest bit is set so that a drawn seed is never 0, which --seed does not accept either.
    // Any drawn seed can therefore be given back to repeat the choices.
    if (!seeded)
        options.seed = std::random_device{}() | 1u;
    return options;
}

} // namespace tarn::soak
