#include "ConfigStore.h"

#include "wire/Auth.h"
#include "wire/Frame.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace tarn::devsim {
namespace {

constexpr std::size_t kGeneralBytes = 229;
constexpr std::size_t kLocationBytes = 192;
constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kTimeZoneBytes = 8;
constexpr std::size_t kMaxFileBytes = 64u << 20;

std::string word(std::int32_t value, std::size_t size)
{
    std::string bytes(size, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Minutes to add to local time to get universal time (UTC+8 gives -480).
std::int32_t localOffsetMinutes()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return static_cast<std::int32_t>(-local.tm_gmtoff / 60);
}

} // namespace

ConfigStore::ConfigStore(std::string path)
    : m_path(std::move(path))
    , m_values(freshValues())
{
    load();
}

std::map<ConfigStore::Key, std::string> ConfigStore::freshValues()
{
    return {
        {{kConfigGeneral, -1}, std::string(kGeneralBytes, '\0')},
        {{kConfigLocation, -1}, std::string(kLocationBytes, '\0')},
        {{kConfigLanguage, -1}, word(0, kWordBytes)},
        {{kConfigTimeZone, -1}, word(localOffsetMinutes(), kTimeZoneBytes)},
        {{kConfigStorage, -1}, word(0, kWordBytes)},
    };
}

void ConfigStore::restoreDefaults()
{
    std::lock_guard lock(m_mutex);
    m_values = freshValues();
    save();
}

std::optional<std::string> ConfigStore::get(std::int64_t command, int channel) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find({command, channel});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool ConfigStore::set(std::int64_t command, int channel, std::string value)
{
    std::lock_guard lock(m_mutex);
    m_values[{command, channel}] = std::move(value);
    return save();
}

// The entries of a settings document; false when it is not one or an entry
// is malformed.
bool ConfigStore::readDocument(const std::string& bytes, std::map<Key, std::string>& out)
{
    Json::Value root;
    if (bytes.size() > kMaxFileBytes
        || !quendo::wire::parseJsonObject(bytes.data(), bytes.data() + bytes.size(), root)
        || !root["config"].isArray())
        return false;
    for (const auto& entry : root["config"]) {
        std::string value;
        const std::string hex = quendo::wire::textMember(entry, "value", kMaxFileBytes);
        if (!entry["command"].isInt64() || !entry["channel"].isInt()
            || !quendo::wire::fromHex(hex, hex.size() / 2, value))
            return false;
        out[{entry["command"].asInt64(), entry["channel"].asInt()}] = std::move(value);
    }
    return true;
}

std::string ConfigStore::documentLocked(std::optional<int> channel) const
{
    Json::Value root(Json::objectValue);
    root["config"] = Json::Value(Json::arrayValue);
    for (const auto& [key, value] : m_values) {
        if (channel && key.second != *channel)
            continue;
        Json::Value entry(Json::objectValue);
        entry["command"] = static_cast<Json::Int64>(key.first);
        entry["channel"] = key.second;
        entry["value"] = quendo::wire::toHex(value);
        root["config"].append(entry);
    }
    return quendo::wire::writeJson(root);
}

std::string ConfigStore::exportText(std::optional<int> channel) const
{
    std::lock_guard lock(m_mutex);
    return documentLocked(channel);
}

bool ConfigStore::importText(const std::string& text, std::optional<int> channel)
{
    std::map<Key, std::string> entries;
    if (!readDocument(text, entries))
        return false;
    for (const auto& [key, value] : entries)
        if (channel && key.second != *channel)
            return false;
    std::lock_guard lock(m_mutex);
    for (auto& [key, value] : entries)
        m_values[key] = std::move(value);
    save();
    return true;
}

void ConfigStore::load()
{
    if (m_path.empty())
        return;
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    std::map<Key, std::string> entries;
    if (readDocument(text.str(), entries))
        for (auto& [key, value] : entries)
            m_values[key] = std::move(value);
}

bool ConfigStore::save() const
{
    if (m_path.empty())
        return true;
    // Written aside and renamed, so a crash leaves the old file or the new one.
    const std::string temporary = m_path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << documentLocked(std::nullopt);
        if (!file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), m_path.c_str()) == 0;
}

} // namespace tarn::devsim
