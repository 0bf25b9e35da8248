#pragma once

// Records what the host's message callback receives, as a host would.
#include "TarnDeviceInfo.h"
#include "TarnMessages.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarn::test {

// A text argument as the host reads it: absent, an integer carried in the
// pointer itself, or a text copied during the call.
struct TextArg {
    enum Kind { Null, Integer, Text } kind = Null;
    int64_t integer = 0;
    std::string text;

    static TextArg none() { return {}; }
    static TextArg number(int64_t value) { return {Integer, value, {}}; }
    static TextArg string(std::string value) { return {Text, 0, std::move(value)}; }
    bool operator==(const TextArg&) const = default;
};

struct HostMessage {
    int type = 0;
    int code = 0;
    long p1 = 0;
    int p2 = 0;
    int p3 = 0;
    TextArg s1;
    TextArg s2;
    unsigned long n = 0;
    bool operator==(const HostMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextArg& arg)
{
    if (arg.kind == TextArg::Integer)
        return out << "int " << arg.integer;
    if (arg.kind == TextArg::Text)
        return out << '"' << arg.text << '"';
    return out << "null";
}

inline std::ostream& operator<<(std::ostream& out, const HostMessage& m)
{
    return out << "(" << m.type << ", " << m.code << ") p1 " << m.p1 << " p2 " << m.p2 << " p3 " << m.p3
               << " s1 " << m.s1 << " s2 " << m.s2 << " n " << m.n;
}

class HostRecorder {
public:
    // The callback to hand to the library, with a HostRecorder as user pointer.
    static void callback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user)
    {
        auto* self = static_cast<HostRecorder*>(user);
        HostMessage m{
            type, code, p1, p2, p3, self->read(type, code, s1, 1), self->read(type, code, s2, 2), n};
        std::lock_guard lock(self->m_mutex);
        self->m_messages.push_back(m);
    }

    std::vector<HostMessage> messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

    size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages.size();
    }

private:
    // The messages documented as carrying integers in their text arguments.
    static bool carriesIntegers(int type, int code)
    {
        return type == TARN_MSG_ALARM || (type == TARN_MSG_WINDOW && code == TARN_WINDOW_PTZ_DONE)
            || (type == TARN_MSG_WINDOW && code == TARN_WINDOW_SOUND_SWITCHED)
            || (type == TARN_MSG_CONFIG && code == TARN_CONFIG_UPGRADE_PROGRESS)
            || (type == TARN_MSG_WINDOW
                && (code == TARN_WINDOW_RECORD_STATE || code == TARN_WINDOW_RECORD_STOPPED))
            || (type == TARN_MSG_WINDOW && code == TARN_WINDOW_PLAYBACK_STATE)
            || (type == TARN_MSG_WINDOW
                && (code == TARN_WINDOW_CLIP_STATE || code == TARN_WINDOW_CLIP_STOPPED));
    }

    // Configuration answers: which argument is an integer, a caller's record
    // (kept as its address) or the 32-int bit-rate table (copied as bytes).
    enum class Form { Text, Integer, Address, Table };
    static Form configForm(int code, int index)
    {
        constexpr std::size_t kTableBytes = 32 * sizeof(int);
        static_assert(kTableBytes == 128);
        switch (code) {
        case TARN_CONFIG_READ:
            return index == 1 ? Form::Address : Form::Integer;
        case TARN_CONFIG_WRITTEN:
            return index == 1 ? Form::Integer : Form::Address;
        case TARN_CONFIG_BIT_RATE_TABLE:
            return index == 1 ? Form::Table : Form::Text;
        case TARN_CONFIG_UPGRADE_PROGRESS:
            return Form::Integer;
        default:
            return Form::Address;
        }
    }

    TextArg read(int type, int code, const char* arg, int index) const
    {
        // A device log entry is a record, copied whole.
        if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_LOG_ENTRY && index == 1)
            return arg ? TextArg::string(std::string(arg, sizeof(tagTarn_LogInfo))) : TextArg::none();
        Form form = carriesIntegers(type, code) ? Form::Integer : Form::Text;
        if (type == TARN_MSG_CONFIG)
            form = configForm(code, index);
        switch (form) {
        case Form::Integer:
            return TextArg::number(arg ? Tarn_TextArgToInt(arg) : 0);
        case Form::Address:
            return arg ? TextArg::number(Tarn_TextArgToInt(arg)) : TextArg::none();
        case Form::Table:
            return arg ? TextArg::string(std::string(arg, 32 * sizeof(int))) : TextArg::none();
        case Form::Text:
            break;
        }
        return arg ? TextArg::string(arg) : TextArg::none();
    }

    mutable std::mutex m_mutex;
    std::vector<HostMessage> m_messages;
};

} // namespace tarn::test
