/*
 * Keeps a capped list of formatted local times for each channel and turns the lists into JSON on
 * request. Times become text once, when add() stores them, and entries() copies those texts out.
 * MAC addresses are not stored but computed from the channel number, so reset() finds a camera by
 * computing them again. One mutex guards the map in all three.
 */
#include "LostLinks.h"

#include <cstdio>

namespace tarn::devsim {
namespace {

constexpr std::size_t kTimeText = 32;
constexpr int kFirstCameraHost = 100;

std::string timeText(std::time_t deviceTime)
{
    std::tm local{};
    ::localtime_r(&deviceTime, &local);
    char text[kTimeText] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

std::string LostLinks::macOf(int channel)
{
    char text[kTimeText] = {};
    // Only the low 16 bits of the channel are used: 258 is 0x0102, so its address ends in 01:02.
    std::snprintf(text, sizeof text, "00:12:41:00:%02x:%02x", (channel >> 8) & 0xff, channel & 0xff);
    return text;
}

void LostLinks::add(int channel, std::time_t deviceTime)
{
    std::lock_guard lock(m_mutex);
    auto& times = m_times[channel];
    // Each call adds one entry, so the size cannot pass the limit and testing for equality is
    // enough.
    if (times.size() == kTimesPerCamera)
        times.erase(times.begin());
    times.push_back(timeText(deviceTime));
}

bool LostLinks::reset(const std::string& mac)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_times.begin(); it != m_times.end(); ++it) {
        // This compares exact text, and macOf writes lower-case hex, so upper-case digits do not
        // match.
        if (macOf(it->first) == mac) {
            m_times.erase(it);
            return true;
        }
    }
    return false;
}

Json::Value LostLinks::entries() const
{
    Json::Value list(Json::arrayValue);
    std::lock_guard lock(m_mutex);
    for (const auto& [channel, times] : m_times) {
        Json::Value camera(Json::objectValue);
        camera["chnal"] = channel;
        camera["LostTime"] = static_cast<Json::UInt64>(times.size());
        camera["ipAddr"] = "192.168.1." + std::to_string(kFirstCameraHost + channel);
        camera["GetwayAddr"] = "192.168.1.1";
        camera["MacAddr"] = macOf(channel);
        camera["time"] = Json::Value(Json::arrayValue);
        for (const auto& time : times)
            camera["time"].append(time);
        list.append(camera);
    }
    return list;
}

} // namespace tarn::devsim
