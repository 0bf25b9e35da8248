// Firmware upgrades: the file goes to the device on the transfer thread,
// and every step is reported through the upgrade's callback.

#include "Bound.h"
#include "FileJobs.h"
#include "FileTransfer.h"
#include "kostra.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using quendo::sdk::Upgrade;

constexpr int kStartWaitMs = 5000;
constexpr int kWrittenPercent = 100;

int figure(std::int64_t value)
{
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

// The device takes the file, or refuses it: 0, its reason, or a KOSTRA_ERR_* code.
int transfer(quendo::sdk::Session& session, quendo::sdk::FileJobs& jobs,
    const std::shared_ptr<Upgrade>& upgrade, std::optional<quendo::sdk::LocalFile>& file)
{
    Json::Value start(Json::objectValue);
    start["size"] = static_cast<Json::Int64>(file ? file->size : 0);
    start["cloud"] = !file.has_value();
    if (const int started = session.request("upgrade.start", std::move(start), {}, kStartWaitMs);
        started != KOSTRA_OK)
        return started;
    if (file) {
        const int total = figure(file->size);
        const int sent = quendo::sdk::sendPieces(session, *file, [&](std::int64_t bytes) {
            jobs.report(upgrade, KOSTRA_UPGRADE_RUNNING, total, figure(bytes));
            return !upgrade->closed;
        });
        if (sent != KOSTRA_OK)
            return sent;
        jobs.report(upgrade, KOSTRA_UPGRADE_RUNNING, total, KOSTRA_UPGRADE_SENT_ALL);
    }
    return quendo::sdk::finishFile(session);
}

void run(const std::shared_ptr<quendo::sdk::Session>& session, quendo::sdk::FileJobs& jobs,
    const std::shared_ptr<Upgrade>& upgrade, std::optional<quendo::sdk::LocalFile> file)
{
    const std::int64_t size = file ? file->size : 0;
    const int result = transfer(*session, jobs, upgrade, file);
    if (result == KOSTRA_OK) {
        jobs.report(upgrade, KOSTRA_UPGRADE_RUNNING, KOSTRA_UPGRADE_WRITING, kWrittenPercent);
        jobs.report(upgrade, KOSTRA_UPGRADE_DONE, figure(size), figure(size));
    } else {
        jobs.report(upgrade, KOSTRA_UPGRADE_FAILED, 0, result > 0 ? result : -result);
    }
}

int64_t startUpgrade(
    int64_t login, const char* path, bool cloud, KOSTRA_UpgradeCallback onProgress, void* user)
{
    std::optional<quendo::sdk::LocalFile> file;
    if (!cloud) {
        file = quendo::sdk::openLocalFile(path);
        if (!file || file->size == 0)
            return quendo::sdk::failWith<int64_t>(KOSTRA_ERR_FILE, 0);
    }
    const auto bound = quendo::sdk::bindSession(login);
    if (!bound)
        return 0;
    auto& jobs = bound.sdk->fileJobs();
    auto upgrade = jobs.addUpgrade(login, onProgress, user);
    if (!upgrade)
        return quendo::sdk::failWith<int64_t>(KOSTRA_ERR_TOO_MANY, 0);
    const auto job = [session = bound.session, &jobs, upgrade,
                         file = std::make_shared<std::optional<quendo::sdk::LocalFile>>(std::move(file))] {
        run(session, jobs, upgrade, std::move(*file));
    };
    if (!jobs.queue(job)) {
        jobs.closeUpgrade(upgrade->handle);
        return quendo::sdk::failWith<int64_t>(KOSTRA_ERR_NOT_INITIALIZED, 0);
    }
    return quendo::sdk::failWith<int64_t>(KOSTRA_OK, upgrade->handle);
}

} // namespace

extern "C" {

int64_t KOSTRA_Upgrade(int64_t login, const char* path, int, KOSTRA_UpgradeCallback onProgress, void* user)
{
    return startUpgrade(login, path, false, onProgress, user);
}

int64_t KOSTRA_Upgrade_Cloud(
    int64_t login, const char* path, int, KOSTRA_UpgradeCallback onProgress, void* user)
{
    return startUpgrade(login, path, true, onProgress, user);
}

int KOSTRA_GetUpgradeState(int64_t upgrade)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return KOSTRA_ERR_NOT_INITIALIZED;
    const auto found = sdk->fileJobs().upgrade(upgrade);
    return found ? found->state.load()
                 : quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, KOSTRA_ERR_BAD_ARGUMENT);
}

KOSTRA_BOOL KOSTRA_CloseUpgradeHandle(int64_t upgrade)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    return quendo::sdk::yesNo(sdk->fileJobs().closeUpgrade(upgrade) ? KOSTRA_OK : KOSTRA_ERR_BAD_ARGUMENT);
}

} // extern "C"
