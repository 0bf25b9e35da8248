/*
 * Turns the command line into an Options value, with a table doing most of the work. parseOptions
 * walks the arguments once, handles the flags --help and --lan itself, and looks up the rest in
 * kOptions, whose rows parse, check and store one value each. Defaults come from the member
 * initialisers of Options, so a row runs just for an option that was given. The first problem ends
 * the parse with a reason in `error`, and the half-filled Options is dropped, which is why a row
 * may store a value before judging it.
 */
#include "Options.h"

#include <arpa/inet.h>

#include <charconv>
#include <functional>
#include <string_view>

namespace tarn::devsim {
namespace {

// Upper bounds, inclusive: --count 256 is taken and 257 is refused.
constexpr int kMaxDevices = 256;
constexpr int kMaxChannels = 128;
constexpr int kMaxRecordings = 100000;
constexpr int kMaxRecordingSeconds = 3600;

// The whole text must be one decimal number from low to high: from_chars skips no blanks and takes
// no plus sign, and the test of `end` refuses a tail, as in "12x". `out` is written before the
// range is checked, so an out-of-range number is left in it when this returns false.
bool parseInt(std::string_view text, int low, int high, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

bool parseListen(const std::string& text, Options& options)
{
    // Splits at the last colon. Nothing after it gives an empty port text, and nothing before it
    // an empty address; both are refused below.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    options.address = text.substr(0, colon);
    in_addr parsed{};
    return ::inet_pton(AF_INET, options.address.c_str(), &parsed) == 1
        && parseInt(std::string_view(text).substr(colon + 1), 0, 65535, options.port);
}

// `apply` gets the argument after the name and returns false to refuse it, which parseOptions
// reports as a bad value.
struct OptionRow {
    const char* name;
    std::function<bool(const std::string&, Options&)> apply;
};

// The text rows use the comma operator: the value is stored first, and the check after the comma
// is the result. The length limits are exclusive, so a user name has 1 to 63 bytes. An option
// given twice keeps its last value, except --reply, which adds one entry each time.
const OptionRow kOptions[] = {
    {"--listen", parseListen},
    {"--count", [](const std::string& v, Options& o) { return parseInt(v, 1, kMaxDevices, o.count); }},
    {"--channels", [](const std::string& v, Options& o) { return parseInt(v, 1, kMaxChannels, o.channels); }},
    {"--type",
        [](const std::string& v, Options& o) {
            if (v != "camera" && v != "recorder")
                return false;
            o.kind = v == "camera" ? DeviceKind::Camera : DeviceKind::Recorder;
            return true;
        }},
    {"--user", [](const std::string& v, Options& o) { return o.user = v, !v.empty() && v.size() < 64; }},
    {"--password", [](const std::string& v, Options& o) { return o.password = v, v.size() < 256; }},
    {"--serial", [](const std::string& v, Options& o) { return o.serial = v, !v.empty() && v.size() < 48; }},
    {"--mac", [](const std::string& v, Options& o) { return o.mac = v, v.size() < 32; }},
    {"--state", [](const std::string& v, Options& o) { return o.stateDir = v, !v.empty(); }},
    {"--source", [](const std::string& v, Options& o) { return o.source = v, !v.empty(); }},
    {"--sub-source", [](const std::string& v, Options& o) { return o.subSource = v, !v.empty(); }},
    {"--then-source", [](const std::string& v, Options& o) { return o.thenSource = v, !v.empty(); }},
    {"--reply", [](const std::string& v, Options& o) { return o.replies.push_back(v), !v.empty(); }},
    {"--send-log", [](const std::string& v, Options& o) { return o.sendLog = v, !v.empty(); }},
    {"--recordings",
        [](const std::string& v, Options& o) { return parseInt(v, 0, kMaxRecordings, o.recordings); }},
    {"--recording-seconds",
        [](const std::string& v, Options& o) {
            return parseInt(v, 1, kMaxRecordingSeconds, o.recordingSeconds);
        }},
};

} // namespace

// The defaults in parentheses repeat the initialisers in Options, and nothing ties the two
// together, so change both. The text is a literal and is not to be freed.
const char* usageText()
{
    return "Usage: tarn-devsim [OPTION]...\n"
           "A simulated camera or recorder for the device protocol.\n"
           "\n"
           "  --listen ADDR:PORT   where the first device listens (127.0.0.1:34567; port 0: any)\n"
           "  --count N            devices on consecutive ports (1)\n"
           "  --channels N         video channels of a recorder (1)\n"
           "  --type camera|recorder\n"
           "  --user NAME          the device's user (admin)\n"
           "  --password TEXT      its password (empty)\n"
           "  --serial TEXT        cloud serial (derived from the port)\n"
           "  --mac TEXT           MAC address (derived from the port)\n"
           "  --state DIR          keep the configuration in DIR across restarts\n"
           "  --source INPUT       main stream source (H.264/H.265, looped)\n"
           "  --sub-source INPUT   sub stream source\n"
           "  --then-source INPUT  main stream: after one pass of --source, this input, looped\n"
           "  --recordings N       N recorded files of the main source per channel, back to\n"
           "                       back and ending at the start, and a few pictures (0)\n"
           "  --recording-seconds S  the length of each recorded file (10)\n"
           "  --send-log FILE      a line \"PORT NANOSECONDS\" (steady clock) for each live\n"
           "                       video frame sent, for measuring delays\n"
           "  --lan                also answer the LAN search and the network change\n"
           "                       without login (UDP port 34569, every interface);\n"
           "                       after a change the device listens at its new address\n"
           "  --reply NAME=FILE    answer the first request named NAME (an operation, or a\n"
           "                       document or recovery name) with FILE as its body;\n"
           "                       NAME:head=FILE: with FILE's JSON object as its head\n"
           "  --help               this text\n"
           "\n"
           "Standard output: one JSON object per line, {\"event\":\"ready\",...} first.\n"
           "Standard input, one command per line:\n"
           "  alarm CHANNEL EVENT STATUS   raise an alarm on every device\n"
           "  drop                         close every link\n"
           "  cut-pictures COUNT           send only COUNT pictures of the next picture search\n"
           "  hang | resume                fall silent without closing, and back\n"
           "  fail OPERATION CODE          answer the next such operation with CODE\n"
           "  reply NAME[:head] FILE       answer the next request named NAME with FILE\n";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error, bool& help)
{
    Options options;
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Help ends the parse at once and leaves `error` untouched, so a caller tells it from a
        // failure by `help`. A bad option before it is still reported first.
        if (name == "--help") {
            help = true;
            return std::nullopt;
        }
        if (name == "--lan") {
            options.lan = true;
            continue;
        }
        const OptionRow* row = nullptr;
        for (const auto& candidate : kOptions)
            if (name == candidate.name)
                row = &candidate;
        if (row == nullptr) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: "--user --lan" sets the
        // user to "--lan".
        if (i + 1 >= argc || !row->apply(argv[i + 1], options)) {
            error = "bad value for " + name;
            return std::nullopt;
        }
        // Steps over the value, so that the loop does not read it as an option name.
        ++i;
    }
    // Checked after the loop because --listen and --count may come in either order. Port 65535
    // fits one device; with two the last would be 65536. Port 0 has no consecutive ports to check.
    if (options.port != 0 && options.port + options.count - 1 > 65535) {
        error = "the ports of --count devices do not fit";
        return std::nullopt;
    }
    return options;
}

} // namespace tarn::devsim
