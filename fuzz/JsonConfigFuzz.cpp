// A device's JSON replies: configuration documents into their blocks, ability
// replies into the library's records, and the device description.
#include "FuzzInput.h"

#include "connection/DeviceAbilities.h"
#include "connection/DeviceAbility.h"
#include "connection/JsonConfigTranslation.h"

#include <json/value.h>

#include <memory>
#include <vector>

namespace {

const std::vector<unsigned long>& privateIds()
{
    // Built once, on the first input, since the scan asks for the name of 1000 ids. The two stores
    // are added whatever the scan finds, so the list is never empty and the modulo by its size is
    // defined.
    static const std::vector<unsigned long> ids = [] {
        std::vector<unsigned long> found;
        for (unsigned long id = 66000; id < 67000; ++id)
            if (!tarn::config::privateJsonName(id).empty())
                found.push_back(id);
        found.push_back(tarn::config::kWhiteLightStore);
        found.push_back(tarn::config::kVolumeStore);
        return found;
    }();
    return ids;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarn::fuzz::InputReader input(data, size);
    // The first four bytes steer the run and the rest is the reply. take() fills missing bytes
    // with zeros, so a two-byte input gives a record size of 0 and an empty reply.
    const auto pick = input.take<std::uint8_t>();
    // Signed, so that channels from -128 to 127 are tried.
    const auto channel = static_cast<int>(input.take<std::int8_t>());
    const auto recordBytes = static_cast<std::size_t>(input.take<std::uint16_t>());
    const std::string_view reply = input.rest();

    const auto& ids = privateIds();
    const unsigned long id = ids[pick % ids.size()];
    if (const std::size_t blockSize = tarn::config::privateJsonBlockSize(id); blockSize > 0) {
        // Exactly the block: a write past it is a fault.
        auto block = std::make_unique<char[]>(blockSize);
        tarn::config::GetCfgFromJson(reply, id, block.get());
    }

    const auto abilities = tarn::config::abilityRequests();
    const auto& request = abilities[pick % abilities.size()];
    // The record is sized by the input, from 0 to 65535 bytes as fillAbility is told; the buffer
    // holds one byte more.
    auto record = std::make_unique<char[]>(recordBytes + 1);
    tarn::config::fillAbility(request.type, channel, reply, record.get(), recordBytes);

    // The same reply is read once more as a device description, with both functions filling one
    // zeroed record.
    Json::Value document;
    if (parseDeviceJson(reply.data(), reply.size(), document)) {
        Tarn_DeviceInfo info{};
        applySystemFunction(document, info);
        applyChannelTalk(document, info);
    }
    return 0;
}
