// Recorded files and pictures: search, playback, download.

#include "Bound.h"
#include "Transfers.h"
#include "kostra.h"

#include <FreeName.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

using quendo::sdk::bindSession;
using quendo::sdk::BoundSession;
using quendo::sdk::failWith;
using quendo::sdk::Transfer;
using quendo::sdk::yesNo;

namespace {

constexpr int kRecordWaitMs = 5000;

enum class OpenMode { PlayByName = 0, PlayByTime = 1, DownloadByName = 2, DownloadByTime = 3 };

std::time_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

Json::Int64 secondsOf(const KOSTRA_TIME& t)
{
    return localSeconds(t.dwYear, t.dwMonth, t.dwDay, t.dwHour, t.dwMinute, t.dwSecond);
}

Json::Int64 secondsOf(const KOSTRA_PIC_TIME& t)
{
    return localSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

SDK_SYSTEM_TIME brokenDown(std::time_t seconds)
{
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday, local.tm_hour, local.tm_min,
        local.tm_sec, local.tm_isdst > 0 ? 1 : 0};
}

void spanJson(const KOSTRA_FINDINFO& span, Json::Value& json)
{
    json["channel"] = span.nChannel;
    json["start"] = secondsOf(span.startTime);
    json["end"] = secondsOf(span.endTime);
    json["stream"] = span.nStreamType;
}

KOSTRA_FILE_DATA fileOf(const Json::Value& entry)
{
    KOSTRA_FILE_DATA file{};
    file.ch = static_cast<int32_t>(quendo::wire::intMember(entry, "channel"));
    file.size = static_cast<uint32_t>(quendo::wire::intMember(entry, "size"));
    const std::string name = quendo::wire::textMember(entry, "name", sizeof file.sFileName - 1);
    std::memcpy(file.sFileName, name.data(), name.size());
    file.stBeginTime = brokenDown(static_cast<std::time_t>(quendo::wire::intMember(entry, "start")));
    file.stEndTime = brokenDown(static_cast<std::time_t>(quendo::wire::intMember(entry, "end")));
    file.nFileNumber = quendo::wire::intMember(entry, "number");
    return file;
}

// Asks the device to start `transfer`; every callback is set beforehand, as
// data may come before the answer. 0 (the entry removed) on failure.
int64_t openAtDevice(
    const BoundSession& bound, const std::shared_ptr<Transfer>& transfer, OpenMode mode, Json::Value request)
{
    request["id"] = static_cast<Json::Int64>(transfer->handle);
    request["mode"] = static_cast<int>(mode);
    const int result = bound->request("playback.open", std::move(request), {}, kRecordWaitMs);
    if (result != KOSTRA_OK) {
        bound.sdk->transfers().remove(transfer->handle);
        return failWith<int64_t>(result, 0);
    }
    quendo::sdk::setLastError(KOSTRA_OK);
    return transfer->handle;
}

int64_t startPlayback(int64_t login, OpenMode mode, Json::Value request, KOSTRA_RealDataCallback onData,
    void* dataUser, KOSTRA_PosCallback onPos, void* posUser)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    const auto transfer = bound.sdk->transfers().add(login, Transfer::Kind::Play);
    if (!transfer)
        return failWith<int64_t>(KOSTRA_ERR_TOO_MANY, 0);
    {
        std::lock_guard lock(transfer->mutex);
        transfer->onData = onData;
        transfer->dataUser = dataUser;
        transfer->onPos = onPos;
        transfer->posUser = posUser;
    }
    return openAtDevice(bound, transfer, mode, std::move(request));
}

// Where a download's bytes go: the name its caller took (by name), or one
// it takes here under the rule for new files (by time).
enum class Naming { Given, Free };

int64_t startDownload(int64_t login, OpenMode mode, Json::Value request, const std::string& path,
    Naming naming, KOSTRA_PosCallback onPos, void* user)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    const std::string name = naming == Naming::Free
        ? tarn::wholefile::claimFreeName(path, tarn::wholefile::Claim::PartFile)
        : path;
    const auto transfer
        = name.empty() ? nullptr : bound.sdk->transfers().add(login, Transfer::Kind::Download);
    if (!transfer) {
        if (naming == Naming::Free)
            tarn::wholefile::dropClaim(name, tarn::wholefile::Claim::PartFile);
        return failWith<int64_t>(name.empty() ? KOSTRA_ERR_BAD_ARGUMENT : KOSTRA_ERR_TOO_MANY, 0);
    }
    {
        std::lock_guard lock(transfer->mutex);
        transfer->onPos = onPos;
        transfer->posUser = user;
        transfer->finalPath = name;
        transfer->partPath = name + ".part";
        // The part file is the caller's claim (or this one's), empty until now.
        transfer->fd = ::open(transfer->partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (transfer->fd < 0) {
        bound.sdk->transfers().remove(transfer->handle);
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    }
    return openAtDevice(bound, transfer, mode, std::move(request));
}

// Ends a transfer here and tells the device, without waiting.
KOSTRA_BOOL stopTransfer(int64_t handle)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto transfer = sdk->transfers().remove(handle);
    if (!transfer)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    if (const auto session = sdk->session(transfer->login)) {
        Json::Value json(Json::objectValue);
        json["id"] = static_cast<Json::Int64>(handle);
        session->notify("playback.close", std::move(json));
    }
    return yesNo(KOSTRA_OK);
}

// "chCC_YYYYMMDDhhmmss_YYYYMMDDhhmmss.h264": channel and times only.
std::string spanFileName(const KOSTRA_FINDINFO& span)
{
    const KOSTRA_TIME& a = span.startTime;
    const KOSTRA_TIME& b = span.endTime;
    char name[sizeof span.szFileName];
    const int n
        = std::snprintf(name, sizeof name, "ch%02d_%04d%02d%02d%02d%02d%02d_%04d%02d%02d%02d%02d%02d.h264",
            span.nChannel + 1, a.dwYear, a.dwMonth, a.dwDay, a.dwHour, a.dwMinute, a.dwSecond, b.dwYear,
            b.dwMonth, b.dwDay, b.dwHour, b.dwMinute, b.dwSecond);
    return n > 0 && static_cast<std::size_t>(n) < sizeof name ? name : std::string();
}

} // namespace

extern "C" {

int KOSTRA_FindFile(
    int64_t login, KOSTRA_FINDINFO* find, KOSTRA_FILE_DATA* files, int bufferBytes, int* count, int waitMs)
{
    const int room = bufferBytes > 0 ? bufferBytes / static_cast<int>(sizeof(KOSTRA_FILE_DATA)) : 0;
    if (find == nullptr || files == nullptr || count == nullptr || room == 0)
        return failWith(KOSTRA_ERR_BAD_ARGUMENT, 0);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    spanJson(*find, request);
    request["type"] = find->nFileType;
    request["max"] = std::min(room, KOSTRA_MAX_FILES_PER_FIND);
    quendo::wire::Message reply;
    const int result = bound->request("record.find", std::move(request), {}, waitMs, &reply);
    if (result != KOSTRA_OK)
        return failWith(result, 0);
    const Json::Value& found = reply.json["files"];
    if (!found.isArray())
        return failWith(KOSTRA_ERR_PROTOCOL, 0);
    const int taken = std::min(static_cast<int>(found.size()), std::min(room, KOSTRA_MAX_FILES_PER_FIND));
    for (int i = 0; i < taken; ++i)
        files[i] = fileOf(found[static_cast<Json::ArrayIndex>(i)]);
    *count = taken;
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

int64_t KOSTRA_PlayBackByName(int64_t login, const KOSTRA_FILE_DATA* file, KOSTRA_PosCallback onPos,
    KOSTRA_RealDataCallback onData, void* user)
{
    if (file == nullptr)
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    Json::Value request(Json::objectValue);
    request["name"] = std::string(file->sFileName, strnlen(file->sFileName, sizeof file->sFileName));
    return startPlayback(login, OpenMode::PlayByName, std::move(request), onData, user, onPos, user);
}

int64_t KOSTRA_PlayBackByTimeEx(int64_t login, const KOSTRA_FINDINFO* span, KOSTRA_RealDataCallback onData,
    void* dataUser, KOSTRA_PosCallback onPos, void* posUser)
{
    if (span == nullptr)
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    Json::Value request(Json::objectValue);
    spanJson(*span, request);
    return startPlayback(login, OpenMode::PlayByTime, std::move(request), onData, dataUser, onPos, posUser);
}

KOSTRA_BOOL KOSTRA_PlayBackControl(int64_t play, int action, int64_t value)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto transfer = sdk->transfers().find(play);
    if (!transfer)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(transfer->login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["id"] = static_cast<Json::Int64>(play);
    request["action"] = action;
    request["value"] = static_cast<Json::Int64>(value);
    const int result = bound->request("playback.control", std::move(request), {}, kRecordWaitMs);
    // Frames sent before the device moved came ahead of its answer.
    if (result == KOSTRA_OK && action == KOSTRA_PLAYBACK_SEEK)
        sdk->transfers().dropQueued(play);
    return yesNo(result);
}

KOSTRA_BOOL KOSTRA_StopPlayBack(int64_t play) { return stopTransfer(play); }

int64_t KOSTRA_GetFileByName(
    int64_t login, const KOSTRA_FILE_DATA* file, const char* path, KOSTRA_PosCallback onPos, void* user, int)
{
    if (file == nullptr || path == nullptr || *path == '\0')
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    Json::Value request(Json::objectValue);
    request["name"] = std::string(file->sFileName, strnlen(file->sFileName, sizeof file->sFileName));
    return startDownload(
        login, OpenMode::DownloadByName, std::move(request), path, Naming::Given, onPos, user);
}

int64_t KOSTRA_GetFileByTime(
    int64_t login, KOSTRA_FINDINFO* span, const char* folder, int, KOSTRA_PosCallback onPos, void* user, int)
{
    if (span == nullptr || folder == nullptr || *folder == '\0')
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    const std::string name = spanFileName(*span);
    if (name.empty())
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    Json::Value request(Json::objectValue);
    spanJson(*span, request);
    const int64_t handle = startDownload(
        login, OpenMode::DownloadByTime, std::move(request), path + name, Naming::Free, onPos, user);
    if (handle != 0) {
        // A name with a suffix does not fit the field; KOSTRA_GetDownloadName has it whole.
        char taken[sizeof span->szFileName + 1] = {};
        KOSTRA_GetDownloadName(handle, taken, sizeof taken);
        std::memcpy(span->szFileName, taken, sizeof span->szFileName);
    }
    return handle;
}

KOSTRA_BOOL KOSTRA_GetDownloadName(int64_t download, char* buffer, int size)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk || buffer == nullptr || size <= 0)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto transfer = sdk->transfers().find(download);
    if (!transfer || transfer->kind != Transfer::Kind::Download)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    std::string path;
    {
        std::lock_guard lock(transfer->mutex);
        path = transfer->finalPath;
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() >= static_cast<std::size_t>(size))
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return yesNo(KOSTRA_OK);
}

KOSTRA_BOOL KOSTRA_StopGetFile(int64_t download) { return stopTransfer(download); }

int64_t KOSTRA_GetNetPicV2(
    int64_t login, const KOSTRA_PIC_CONDITION* condition, KOSTRA_PictureCallback onPicture, void* user)
{
    if (condition == nullptr || onPicture == nullptr)
        return failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    bound.sdk->transfers().setPictureReceiver(login, onPicture, user);
    Json::Value request(Json::objectValue);
    request["id"] = static_cast<Json::Int64>(login);
    request["channel"] = condition->nChannel;
    request["start"] = secondsOf(condition->start);
    request["end"] = secondsOf(condition->end);
    quendo::wire::Message reply;
    const int result = bound->request("picture.find", std::move(request), {}, kRecordWaitMs, &reply);
    const int64_t found = result == KOSTRA_OK ? quendo::wire::intMember(reply.json, "count") : 0;
    if (found <= 0)
        bound.sdk->transfers().closePictures(login);
    return failWith<int64_t>(result, found);
}

KOSTRA_BOOL KOSTRA_CloseHandle(int64_t login)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    sdk->transfers().closePictures(login);
    return yesNo(KOSTRA_OK);
}

} // extern "C"
