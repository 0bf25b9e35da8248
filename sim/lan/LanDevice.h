#pragma once

// What a simulated device tells the LAN protocol about itself, and how it
// answers the protocol's messages. No sockets here: LanResponder carries the
// datagrams.

#include <cstdint>
#include <optional>
#include <string>

namespace tarn::lansim {

struct LanDeviceDescription {
    std::string hostName = "LanDevice";
    std::string mac = "00:12:31:00:00:01";
    std::string serial = "5c1a00000000001a";
    std::string address = "0.0.0.0"; // dotted; the responder fills in the machine's own when 0.0.0.0
    std::string mask = "255.255.255.0";
    std::string gateway = "0.0.0.0";
    int tcpPort = 34567;
    int httpPort = 80;
    int sslPort = 8443;
    int udpPort = 34568;
    int tcpMaxConn = 10;
    int maxBps = 0;
    int channels = 1;
    int deviceType = 0;
    std::string monMode = "TCP";
    std::string version = "V1.0.0.0";
    std::string buildDate = "2024-05-06 10:05:00";
    std::string otherFunction = "D=2024-05-06 10:05:00 V=1.0";
    // The account that a change must name, and the default credentials the
    // search answer advertises (none when defaultUser is empty).
    std::string user = "admin";
    std::string password;
    std::string defaultUser;
    std::string defaultPassword;
};

// A datagram to send back by broadcast.
using LanDatagram = std::string;

// The answer to a search request.
LanDatagram searchAnswer(const LanDeviceDescription& device);

// What a change message does to the device.
struct ChangeOutcome {
    int result = 0;             // the answer's "Ret"
    bool settingsTaken = false; // the description now holds the new settings
    LanDatagram answer;
};

// Answers the JSON text of a change message: nothing when it names another
// device (its "MAC" member) or cannot be read; 606 for a wrong user name or
// password hash; 101 for settings that cannot be read; else 100 with the new
// address, mask, gateway and ports taken into `device`.
std::optional<ChangeOutcome> applyChange(LanDeviceDescription& device, const std::string& text);

// The 8-character hash form of a password that the change message carries.
std::string passwordForm(const std::string& password);

// "0x" and eight upper-case digits; the first octet is the least significant
// byte. Empty for a text that is no dotted IPv4 address.
std::string addressToWire(const std::string& dotted);
// The dotted text; nothing unless the text is exactly "0x" and eight digits.
std::optional<std::string> addressFromWire(const std::string& wire);

// The encrypted form of "p1:<user> p2:<password>" under the answer's key.
std::string encryptCredentials(const LanDeviceDescription& device);

} // namespace tarn::lansim
