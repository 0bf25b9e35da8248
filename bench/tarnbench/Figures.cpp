/*
 * Holds the table that ties each figure's name and limit to the function measuring it, and the
 * median used on samples. Building the table measures nothing: a measurement runs when a row's
 * function is called. Limits are text for the reader, and no code here compares a value with them.
 */
#include "Figures.h"

#include "FigureFamilies.h"

#include <algorithm>

namespace tarn::bench {

// Takes a copy, so sorting leaves the caller's samples in their order.
double median(std::vector<double> values)
{
    // deliveredShare relies on this 0: a window with no paired pictures then gets no shift.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives index 2, and
    // the result is (2 + 3) / 2 = 2.5.
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const std::vector<Figure>& figures()
{
    // Built once, on the first call. Some rows share one run: live_cpu_ratio, live_delay_ms,
    // window_memory_ratio and record_cpu_ratio read one wall, and the three convert rows one
    // conversion. The first of a group to be called bears the whole time; the others, or a second
    // call, get the stored result, even a failed one.
    static const std::vector<Figure> table = {
        {"live_cpu_ratio",
            "CPU for 16 windows of 1080p25 H.264 at 4 Mbit/s, over libavcodec alone decoding the same at the "
            "same pace",
            "1.25 or less", liveCpuRatio},
        {"live_delivered", "share of pictures reaching the slot, 64 windows of 704x576 at 25 per second",
            "0.99 or more", liveDelivered},
        {"live_delay_ms",
            "from the device's send to the slot, the 16 windows at fluency 1, 99th percentile, no larger at "
            "the end of the run than at its start",
            "40 (one picture) or less", liveDelayMs},
        {"first_picture_ms", "Tarn_Client_StartPreview to the first picture, device online, median",
            "100 or less", firstPictureMs},
        {"window_memory_ratio", "resident memory per 1080p window, over a bare decoder's", "2 or less",
            windowMemoryRatio},
        {"record_cpu_ratio", "the 16 windows recording AVI, over not recording", "1.05 or less",
            recordCpuRatio},
        {"request_ms", "a small configuration read, call to host message, median", "2 or less", requestMs},
        {"alarm_ms", "device to host callback, median", "2 or less", alarmMs},
        {"convert_ratio",
            "converting 1 GB to AVI, without the pause after it, over `ffmpeg -c copy` of the same video",
            "1.2 or less", convertRatio},
        {"convert_synced_ratio",
            "the same conversion over `ffmpeg -c copy` followed by a sync of its file, as the conversion "
            "ends on the disk",
            "told beside convert_ratio", convertSyncedRatio},
        {"convert_sync_ms", "the same conversion's final sync: from its last write to its file's rename",
            "told beside convert_ratio", convertSyncMs},
        {"download_ratio",
            "downloading 1 GB, call to the file on the disk, over copying it through a loop-back socket to "
            "a file synced to the disk",
            "1.2 or less", downloadRatio},
        {"download_cpu_ratio",
            "the library's CPU downloading 1 GB, over the receiving side's CPU in that copy", "1.5 or less",
            downloadCpuRatio},
        {"download_memory_mib",
            "growth of resident memory during a 4 GB download, the library's process or the device's, the "
            "larger",
            "32 or less", downloadMemoryMiB},
        {"load_1000_ms", "user login to (3, 21) with 1,000 devices stored", "250 or less", load1000Ms},
        {"idle_cpu", "share of one core with 100 devices logged in and nothing playing", "0.01 or less",
            idleCpu},
    };
    return table;
}

} // namespace tarn::bench
