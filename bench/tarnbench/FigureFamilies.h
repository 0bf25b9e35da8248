#pragma once

// The measurements behind the table of figures, by family. Each gives its
// value, or nothing with the reason on standard error.

#include <optional>

namespace tarn::bench {

// Live video (LiveFigures.cpp).
std::optional<double> liveCpuRatio();
std::optional<double> liveDelivered();
std::optional<double> liveDelayMs();
std::optional<double> windowMemoryRatio();
std::optional<double> recordCpuRatio();

// Requests and answers (ControlFigures.cpp).
std::optional<double> firstPictureMs();
std::optional<double> requestMs();
std::optional<double> alarmMs();
std::optional<double> load1000Ms();
std::optional<double> idleCpu();

// Files (FileFigures.cpp).
std::optional<double> convertRatio();
std::optional<double> convertSyncedRatio();
std::optional<double> convertSyncMs();

// Downloads (DownloadFigures.cpp).
std::optional<double> downloadRatio();
std::optional<double> downloadCpuRatio();
std::optional<double> downloadMemoryMiB();

} // namespace tarn::bench
