#pragma once

// A device's binary settings by command number and channel, kept in a file
// of the state folder when there is one, so they survive a restart.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tarn::devsim {

class ConfigStore {
public:
    // The settings a fresh device has; `path` empty keeps them in memory only.
    explicit ConfigStore(std::string path);

    std::optional<std::string> get(std::int64_t command, int channel) const;
    // False when the file could not be written (the value is kept in memory).
    bool set(std::int64_t command, int channel, std::string value);

    // The settings as a document (those of one channel, or all): the form of
    // the state file, and of the configuration file a client exports.
    std::string exportText(std::optional<int> channel) const;
    // Takes every setting of such a document; false, with nothing taken, for
    // a text that is not one or (for a channel) holds another channel's.
    bool importText(const std::string& text, std::optional<int> channel);
    // Puts back the settings of a fresh device, dropping every other.
    void restoreDefaults();

private:
    using Key = std::pair<std::int64_t, int>;

    static std::map<Key, std::string> freshValues();
    void load();
    bool save() const;
    std::string documentLocked(std::optional<int> channel) const;
    static bool readDocument(const std::string& bytes, std::map<Key, std::string>& out);

    std::string m_path;
    mutable std::mutex m_mutex;
    std::map<Key, std::string> m_values;
};

// Command numbers the device gives meaning to.
enum ConfigCommand : std::int64_t {
    kConfigGeneral = 9,      // 229 bytes
    kConfigDiskControl = 29, // written only: a disk operation
    kConfigLocation = 18,    // 192 bytes, the first 32 the device's clock
    kConfigLanguage = 164,   // 4 bytes
    kConfigTimeZone = 165,   // 8 bytes, the first word the offset in minutes
    kConfigStorage = 184,    // 4 bytes
    kConfigUtcClock = 244    // 32 bytes written: set the clock to this universal time
};

} // namespace tarn::devsim
