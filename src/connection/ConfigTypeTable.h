#pragma once

#include "ConfigOperations.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarn::config {

enum class ConfigOp : std::uint8_t {
    None,
#define TARN_CONFIG_OP_ENUMERATOR(name) name,
    TARN_CONFIG_OPERATIONS(TARN_CONFIG_OP_ENUMERATOR)
#undef TARN_CONFIG_OP_ENUMERATOR
};

// The session member's name, "" for None.
std::string_view operationName(ConfigOp op);

// How a direction treats the caller's buffer and its declared size.
enum class SizeRule : std::uint8_t {
    Record, // exactly the record: a read needs the declared size to match, a write copies the record's size
    Unchecked,  // the record, but a read takes whatever size is declared
    CallerSize, // the caller's buffer of the caller's size; the type has no record of its own
    NoRecord,   // no buffer is needed at all
};

// Whether the library releases the caller's record after a write.
enum class Release : std::uint8_t { None, Array, Object };

// What the configuration module does beyond "run the operation, notify".
enum class Special : std::uint8_t {
    None,
    BitRateTables,    // 42: after the read, both bit-rate tables follow
    DdnsRegistration, // 10: device configuration 229 from the DDNS part, then a pause
    AlarmInput,       // 52: the extra number selects the input; -1 reads nothing
    BitRateValue,     // 54: answered by the bit-rate notification only
    FrameChangeValue, // 55: the bit-rate notification, then the read notification
    ProtocolSearch,   // 67: the extra number selects the protocol; -1 searches all
    FileUpload,       // 346: a transfer callback reports success
    FileExport,       // 365: a transfer callback reports success; the read notifies only a failure
    FileImport,       // 366: a transfer callback reports success
    JsonReply,        // 368: the write answers with the JSON notification
    Refused,          // 361: no device call; -25 for a known device
};

struct ConfigAccess {
    ConfigOp op = ConfigOp::None;
    bool perChannel = false; // the request's channel goes to the operation
    SizeRule size = SizeRule::Record;
    // The record's size is the caller's to choose, so the read's answer
    // reports the declared size rather than the record's own.
    bool callerChoosesSize = false;

    constexpr bool offered() const { return op != ConfigOp::None; }
};

// Type numbers that code outside the table names; the table's rows use the
// same names, so a number lives here once.
namespace type {
inline constexpr int kWifiDevices = 22;
inline constexpr int kEncodeBitRate = 54;
inline constexpr int kEncodeFrameChange = 55;
inline constexpr int kDigitalChannel = 65;
inline constexpr int kJsonRequest = 368;
} // namespace type

// One row of the configuration types: a type number (or a run of numbers
// that behave alike), its record, and what a read and a write of it do.
struct ConfigTypeDescriptor {
    int first;
    int last;
    std::string_view record; // "" where the type has no record
    std::size_t size;        // bytes; 0 where the type has no record
    ConfigAccess read;
    ConfigAccess write;
    Release release = Release::None;
    Special special = Special::None;
    long deviceConfig = 0; // the device configuration number of DeviceConfigRead/Write and DDNS registration
};

// Every row, ordered by type number, without overlaps.
std::span<const ConfigTypeDescriptor> configTypes();

// The row of a type number, or nullptr for a number no row lists.
const ConfigTypeDescriptor* findConfigType(int type);

// Every type number the rows list, in order.
std::size_t configTypeCount();

} // namespace tarn::config
