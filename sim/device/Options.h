#pragma once

// Command-line options of tarn-devsim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarn::devsim {

enum class DeviceKind { Camera, Recorder };

struct Options {
    std::string address = "127.0.0.1";
    int port = 34567; // 0: any free port for each device
    int count = 1;
    int channels = 1;
    DeviceKind kind = DeviceKind::Camera;
    std::string user = "admin";
    std::string password;
    std::string serial;
    std::string mac;
    std::string stateDir;
    std::string source;
    std::string subSource;
    // The main stream goes on with this input, looped, after one pass of
    // `source`: a camera whose encoding changes (H.264 to H.265, say).
    std::string thenSource;
    // Answer the LAN protocol's search and change on every interface.
    bool lan = false;
    // Recorded files per channel and the length of each.
    int recordings = 0;
    int recordingSeconds = 10;
    // A link the client has sent nothing on for this long is closed.
    int idleLimitSeconds = 60;
    // Where to note when each live video frame is sent (empty: nowhere).
    std::string sendLog;
    // Canned replies, NAME=FILE or NAME:head=FILE (see CannedReplies).
    std::vector<std::string> replies;
};

// The options, or nothing with the reason in `error`; `help` is set for --help.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error, bool& help);
const char* usageText();

} // namespace tarn::devsim
