// Requests 263 to 266: a device configuration read or written by type
// number, and the encode bit-rate tables.

#include "Logic/ConfigOperationCalls.h"
#include "Logic/ConfigureMdl.h"
#include "TarnErrors.h"
#include "api/TarnConfigRecords.h"
#include "connection/ConfigRequestPlan.h"
#include "connection/DeviceConfigSession.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace tarn::configure {
namespace {

using config::ConfigTypeDescriptor;
using config::Direction;
using config::Outcome;
using config::RequestPlan;
using config::SizeRule;
using config::Special;

constexpr int kAnsweredLater = 0;
constexpr int kNotOffered = 0;
constexpr int kWriteNotOffered = TARN_CLIENT_ERROR_NOT_SUPPORT;
constexpr int kSkippedInput = -1;         // the alarm input that reads nothing
constexpr std::size_t kMarkedElement = 7; // set in a table that asks for the extra stream's rates
constexpr std::size_t kFilledElement = 6; // set once the device has filled a table

using Table = CConfigureMdl::BitRateTable;

struct Request {
    CConfigureMdl& module;
    Logic_Msg& msg;
    long deviceId() const { return static_cast<long>(msg.lDeviceID); }
    int channel() const { return msg.nParam1; }
    int type() const { return msg.nParam2; }
    int declaredSize() const { return msg.nParam3; }
    int extra() const { return msg.nParam4; }
};

// Records the host hands over with a write, by how the type's row says the
// module releases them: bytes from new[], or one record from new.
struct OwnedObject {
    std::string_view record;
    void (*release)(void* record);
};
constexpr OwnedObject kOwnedObjects[] = {
    {"tagTarn_LostConetDevInfo", [](void* r) { delete static_cast<tagTarn_LostConetDevInfo*>(r); }},
    {"tagTarn_ALL_Volume", [](void* r) { delete static_cast<tagTarn_ALL_Volume*>(r); }},
};

void releaseOwned(const ConfigTypeDescriptor& row, void* record)
{
    if (record == nullptr || row.release == config::Release::None)
        return;
    if (row.release == config::Release::Array) {
        delete[] static_cast<char*>(record);
        return;
    }
    for (const OwnedObject& owned : kOwnedObjects) {
        if (owned.record == row.record)
            owned.release(record);
    }
}

void sendTable(const Request& request, int stream, int result, const Table& table)
{
    Logic_Msg msg = request.module.notification(LogicMsgId::BitRateTable, request.deviceId());
    msg.nParam1 = request.channel();
    msg.nParam2 = stream;
    msg.nParam3 = result;
    // Each notification carries its own copy: the module's tables change
    // with the next request while the host still reads the last one.
    static_assert(sizeof(Table) <= sizeof msg.szData);
    std::memcpy(msg.szData, table.data(), sizeof(Table));
    msg.pBuf1 = msg.szData;
    request.module.notify(msg);
}

void notifyRead(const Request& request, std::size_t size, int result)
{
    Logic_Msg msg = request.module.notification(LogicMsgId::ConfigRead, request.deviceId());
    msg.nParam1 = request.channel();
    msg.nParam2 = request.type();
    msg.nParam3 = static_cast<int32_t>(size);
    msg.nParam4 = result;
    msg.pBuf1 = request.msg.pBuf1;
    request.module.notify(msg);
}

void notifyWrite(const Request& request, int result)
{
    const bool json = request.type() == config::type::kJsonRequest;
    Logic_Msg msg = request.module.notification(
        json ? LogicMsgId::JsonWritten : LogicMsgId::ConfigWritten, request.deviceId());
    msg.nParam1 = request.channel();
    msg.nParam2 = request.type();
    msg.nParam3 = result;
    if (json) {
        msg.nParam4 = request.declaredSize();
        msg.pBuf1 = request.msg.pBuf1;
    }
    request.module.notify(msg);
}

// Type 42: both streams' tables, computed from the module's copy of the
// encode record, since the host may already have freed its own.
void sendBothTables(const Request& request, CDeviceConfigSession& session, void* encode)
{
    for (int stream = 0; stream < 2; ++stream) {
        Table& table = request.module.bitRates(stream);
        table.fill(0);
        table[kMarkedElement] = 1;
        const int result = session.GetEncodeConfigBitRateValue(
            static_cast<tagTarn_EncodeMediaConfig*>(encode), request.channel(), stream, table.data());
        sendTable(request, stream, result, table);
    }
}

// Types 54 and 55: one table for the caller's encode record.
int readBitRate(const Request& request, CDeviceConfigSession& session, Special special)
{
    Table table{};
    auto* encode = static_cast<tagTarn_EncodeMediaConfig*>(request.msg.pBuf1);
    const int stream = request.msg.nParam3;
    int result = 0;
    if (special == Special::BitRateValue) {
        const auto* asked = static_cast<const int*>(request.msg.pBuf2);
        if (stream == 1 && asked != nullptr && asked[kMarkedElement] == 1)
            table[kMarkedElement] = 1;
        result = session.GetEncodeConfigBitRateValue(encode, request.channel(), stream, table.data());
    } else {
        result = session.GetEncodeConfigFrameChanged(
            encode, request.channel(), request.msg.pBuf2, stream, table.data());
    }
    table[kFilledElement] = 1;
    sendTable(request, stream, result, table);
    return result;
}

ConfigCall callOf(const Request& request, CDeviceConfigSession& session, const ConfigTypeDescriptor& row,
    void* record, std::size_t bytes)
{
    return {
        request.module, session, row, request.deviceId(), request.channel(), record, bytes, request.extra()};
}

// Runs a planned read; the caller's record gets the module's copy, which
// stays in `copy` for the bit-rate tables that follow the answer.
int runRead(const Request& request, CDeviceConfigSession& session, const RequestPlan& plan,
    std::unique_ptr<unsigned char[]>& copy)
{
    const ConfigTypeDescriptor& row = *plan.row;
    const ConfigInvoke invoke = findInvoker(row.read.op);
    if (invoke == nullptr)
        return kNotOffered;
    if (row.special == Special::AlarmInput && request.extra() == kSkippedInput)
        return 0;
    if (row.read.size == SizeRule::CallerSize || row.read.size == SizeRule::NoRecord) {
        ConfigCall call = callOf(request, session, row, request.msg.pBuf1, plan.bytes);
        return invoke(call);
    }
    copy = std::make_unique<unsigned char[]>(row.size);
    // These records also carry the request (an address, a path, the
    // caller's buffers), so the read starts from the caller's.
    if (row.read.size == SizeRule::Unchecked)
        std::memcpy(copy.get(), request.msg.pBuf1, plan.bytes);
    ConfigCall call = callOf(request, session, row, copy.get(), row.size);
    const int result = invoke(call);
    // A failed read, a short answer among them, says nothing of the
    // setting: the caller's record stays as it was rather than take zeros.
    if (result > 0)
        std::memcpy(request.msg.pBuf1, copy.get(), plan.bytes);
    return result;
}

// The size the read's answer reports: the record's, unless the caller
// chooses it or the type has none.
std::size_t reportedSize(const Request& request, const RequestPlan& plan)
{
    const ConfigTypeDescriptor* row = plan.row;
    if (row != nullptr && row->special == Special::ProtocolSearch)
        return static_cast<std::size_t>(request.extra());
    if (row != nullptr && row->size != 0 && !row->read.callerChoosesSize)
        return row->size;
    return static_cast<std::size_t>(std::max(request.declaredSize(), 0));
}

int runWrite(const Request& request, CDeviceConfigSession& session, const RequestPlan& plan)
{
    const ConfigTypeDescriptor& row = *plan.row;
    const ConfigInvoke invoke = findInvoker(row.write.op);
    if (invoke == nullptr)
        return kWriteNotOffered;
    if (row.write.size == SizeRule::CallerSize) {
        ConfigCall call = callOf(request, session, row, request.msg.pBuf1, plan.bytes);
        return invoke(call);
    }
    auto copy = std::make_unique<unsigned char[]>(row.size);
    std::memcpy(copy.get(), request.msg.pBuf1, row.size);
    ConfigCall call = callOf(request, session, row, copy.get(), row.size);
    return invoke(call);
}

bool readNotified(Special special, int result)
{
    if (special == Special::BitRateValue)
        return false;
    return special != Special::FileExport || result < 0;
}

bool writeNotified(Special special, int result)
{
    return (special != Special::FileUpload && special != Special::FileImport) || result < 0;
}

} // namespace

int handleGetDeviceConfig(CConfigureMdl& module, Logic_Msg& msg)
{
    const Request request{module, msg};
    const RequestPlan plan
        = config::planRequest(Direction::Read, request.type(), msg.pBuf1 != nullptr, request.declaredSize());
    if (plan.outcome == Outcome::Answer)
        return plan.result;
    CDeviceConfigSession* session = module.DeclareSession({}, request.deviceId(), -1, -1);
    const Special special = plan.row != nullptr ? plan.row->special : Special::None;
    int result = plan.result;
    std::unique_ptr<unsigned char[]> copy;
    if (plan.outcome == Outcome::Run) {
        result = special == Special::BitRateValue || special == Special::FrameChangeValue
            ? readBitRate(request, *session, special)
            : runRead(request, *session, plan, copy);
    }
    if (readNotified(special, result))
        notifyRead(request, reportedSize(request, plan), result);
    // The host hears the read first, then the tables of both streams.
    if (special == Special::BitRateTables && copy)
        sendBothTables(request, *session, copy.get());
    module.acknowledge(msg, kAnsweredLater);
    return result;
}

int handleSetDeviceConfig(CConfigureMdl& module, Logic_Msg& msg)
{
    const Request request{module, msg};
    const RequestPlan plan
        = config::planRequest(Direction::Write, request.type(), msg.pBuf1 != nullptr, request.declaredSize());
    if (plan.outcome == Outcome::Answer)
        return plan.result;
    CDeviceConfigSession* session = module.DeclareSession({}, request.deviceId(), -1, -1);
    const int result = plan.outcome == Outcome::Run ? runWrite(request, *session, plan) : plan.result;
    if (plan.row != nullptr)
        releaseOwned(*plan.row, msg.pBuf1);
    const Special special = plan.row != nullptr ? plan.row->special : Special::None;
    if (writeNotified(special, result))
        notifyWrite(request, result);
    module.acknowledge(msg, kAnsweredLater);
    return result;
}

} // namespace tarn::configure
