/*
 * Reads this process's resource figures from /proc and decides from a series of them whether usage
 * has levelled off. sampleResources() takes memory and threads from the status file and counts
 * descriptors by listing a folder. judgeLevel() passes the samples through kMeasures, a table that
 * pairs a reading with the growth it tolerates, so another resource needs a field, a reading and a
 * table row. No state is kept between calls.
 */
#include "ResourceSampler.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace tarn::soak {
namespace {

constexpr std::size_t kFewestJudged = 4;
constexpr double kMemoryShare = 0.05;
constexpr double kMemorySlackMiB = 16;
constexpr double kThreadSlack = 8;
constexpr double kDescriptorSlack = 16;
constexpr double kKiBPerMiB = 1024;

int countDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(folder);
    // With 13 entries listed, 12 were open before the call. The -1 of a failed open cannot count
    // as growth, because the highest value in judgeLevel() starts at 0.
    return count - 1; // the folder's own descriptor
}

struct Measure {
    const char* name;
    std::function<double(const ResourceSample&)> value;
    std::function<double(double)> allowed; // highest later value allowed for an earlier highest
};

// An earlier highest of 200 MiB allows 200 * 1.05 + 16 = 226 MiB later.
const Measure kMeasures[] = {
    {"resident memory (MiB)", [](const ResourceSample& s) { return s.residentMiB; },
        [](double earlier) { return earlier * (1 + kMemoryShare) + kMemorySlackMiB; }},
    {"threads", [](const ResourceSample& s) { return s.threads; },
        [](double earlier) { return earlier + kThreadSlack; }},
    {"open descriptors", [](const ResourceSample& s) { return s.descriptors; },
        [](double earlier) { return earlier + kDescriptorSlack; }},
};

} // namespace

ResourceSample sampleResources(double seconds)
{
    ResourceSample sample;
    sample.seconds = seconds;
    std::ifstream status("/proc/self/status");
    std::string line;
    // If the file cannot be read, the loop does not run and both figures stay 0.
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        double value = 0;
        fields >> key >> value;
        if (key == "VmRSS:")
            sample.residentMiB = value / kKiBPerMiB;
        else if (key == "Threads:")
            sample.threads = static_cast<int>(value);
    }
    sample.descriptors = countDescriptors();
    return sample;
}

std::string describe(const ResourceSample& sample)
{
    char text[128];
    std::snprintf(text, sizeof text, "at %6.0f s: resident %7.1f MiB, %4d threads, %4d descriptors",
        sample.seconds, sample.residentMiB, sample.threads, sample.descriptors);
    return text;
}

LevelVerdict judgeLevel(const std::vector<ResourceSample>& samples)
{
    LevelVerdict verdict;
    if (samples.size() < kFewestJudged)
        return verdict;
    verdict.judged = true;
    const auto begin = samples.begin() + 1;
    // Of four samples three remain, and 3 / 2 = 1 puts one in the earlier half and two in the
    // later.
    const auto middle = begin + (samples.end() - begin) / 2;
    for (const Measure& measure : kMeasures) {
        const auto highest = [&](auto from, auto to) {
            double most = 0;
            for (auto it = from; it != to; ++it)
                most = std::max(most, measure.value(*it));
            return most;
        };
        const double earlier = highest(begin, middle);
        const double later = highest(middle, samples.end());
        if (later > measure.allowed(earlier)) {
            verdict.level = false;
            char text[160];
            std::snprintf(text, sizeof text, "%s grew: highest %.1f in the earlier half, %.1f in the later; ",
                measure.name, earlier, later);
            // Reasons add up, so one verdict can name several resources.
            verdict.reason += text;
        }
    }
    return verdict;
}

} // namespace tarn::soak
