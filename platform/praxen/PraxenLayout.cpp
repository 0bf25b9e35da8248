#include "PraxenLayout.h"

#include "Praxen.h"

#include <algorithm>
#include <array>
#include <map>

namespace praxen {

namespace {

// Sizes of the library's records and of their parts.
constexpr std::size_t kSystemVersionSize = 3532;
constexpr std::size_t kVersionBlock = 3096;
constexpr std::size_t kMaxPreviewSize = 136;
constexpr std::size_t kDeviceDescSize = 272;
constexpr std::size_t kDeviceClockSize = 28;
constexpr std::size_t kNetCommonSize = 3024;
constexpr std::size_t kNetCommonBlock = 2608;
constexpr std::size_t kRtspSize = 412;
constexpr std::size_t kGeneralGeneralSize = 92;
constexpr std::size_t kGeneralLocationSize = 112;
constexpr std::size_t kFunctionEnableSize = 1;
constexpr std::size_t kDisplaySize = 1413672;
constexpr std::size_t kDisplayBlock = 1404712;
constexpr std::size_t kDiskSize = 5608;
constexpr std::size_t kPtzSize = 17428;
constexpr std::size_t kCameraLightSize = 104;
constexpr std::size_t kWhiteLightSize = 96;
constexpr std::size_t kCarShapeRecordSize = 196156;
constexpr std::size_t kCarShapeBlock = 2572;
constexpr std::size_t kSpvmnSize = 9136;
constexpr std::size_t kSpvSipSize = 68;
constexpr std::size_t kAutoMaintainSize = 3084;
constexpr std::size_t kAutoMaintainBlock = 96;
constexpr std::size_t kExportSize = 65608;
constexpr std::size_t kDefaultSetSize = 14;
constexpr std::size_t kDdnsListSize = 324;
constexpr std::size_t kDdnsSettingsSize = 1680;

constexpr Route fetch(unsigned long id) { return {Via::Fetch, id}; }
constexpr Route store(unsigned long id) { return {Via::Store, id}; }
constexpr Route ability(unsigned long type) { return {Via::Ability, type}; }

Part stored(std::size_t offset, std::size_t size, unsigned long id)
{
    return {offset, size, fetch(id), store(id)};
}

// A block larger than one device configuration travels in parts (Praxen.h).
constexpr std::size_t kMaxPartBytes = PRAXEN_PART_MAX_SIZE;
constexpr unsigned long kPartIdStride = PRAXEN_CFG_PART_STRIDE;
static_assert(unsigned{PRAXEN_CFG_ENCODE} + 3 * kPartIdStride < unsigned{PRAXEN_CFG_CAR_SHAPE_STORE});

void appendStored(RecordLayout& layout, std::size_t offset, std::size_t size, unsigned long id)
{
    for (std::size_t done = 0, k = 0; done < size; done += kMaxPartBytes, ++k) {
        const unsigned long partId = id + static_cast<unsigned long>(k) * kPartIdStride;
        layout.parts.push_back(stored(offset + done, std::min(kMaxPartBytes, size - done), partId));
    }
}

// Appends `parts` moved to `offset`, each asked for the whole device.
void appendDeviceWide(RecordLayout& layout, const RecordLayout& parts, std::size_t offset)
{
    for (Part part : parts.parts) {
        part.offset += offset;
        part.deviceWide = true;
        layout.parts.push_back(part);
    }
}

RecordLayout makeGeneral()
{
    constexpr std::size_t location = kGeneralGeneralSize;
    constexpr std::size_t functionEnable = location + kGeneralLocationSize;
    constexpr std::size_t body = functionEnable + kFunctionEnableSize;
    return {PRAXEN_GENERAL_CONFIG_SIZE,
        {stored(0, kGeneralGeneralSize, PRAXEN_CFG_JSON_GENERAL),
            stored(location, kGeneralLocationSize, PRAXEN_CFG_JSON_LOCATION),
            stored(functionEnable, kFunctionEnableSize, PRAXEN_CFG_JSON_FUNCTION_ENABLE),
            stored(body, PRAXEN_GENERAL_CONFIG_SIZE - body, PRAXEN_CFG_GENERAL_BODY)}};
}

RecordLayout makeDisplay()
{
    RecordLayout layout{kDisplaySize, {}};
    appendStored(layout, 0, kDisplayBlock, PRAXEN_CFG_DISPLAY);
    appendDeviceWide(layout, generalLayout(), kDisplayBlock);
    const std::size_t tail = kDisplayBlock + PRAXEN_GENERAL_CONFIG_SIZE;
    layout.parts.push_back(stored(tail, kDisplaySize - tail, PRAXEN_CFG_DISPLAY_TAIL));
    return layout;
}

// The net services: number, record size, configuration. Services 1005 to
// 1007 are actions the device takes (they store nothing); 1001 is only read.
struct NetService {
    int service;
    std::size_t size;
};
constexpr std::array kStoredServices{
    NetService{0, 516},
    NetService{2, kDdnsSettingsSize},
    NetService{3, 716},
    NetService{5, 216},
    NetService{6, 212},
    NetService{8, 1720},
    NetService{9, 472},
    NetService{10, 208},
    NetService{11, 16},
    NetService{12, 472},
    NetService{13, 452},
    NetService{14, 1380},
    NetService{19, kRtspSize},
    NetService{20, 56},
    NetService{21, 140},
    NetService{22, 264},
    NetService{23, 144},
    NetService{24, 140},
    NetService{25, 84},
    NetService{26, 212},
    NetService{27, 2104},
    NetService{29, 232},
    NetService{32, 228},
    NetService{35, 392},
    NetService{45, 168},
};
constexpr int kSpvmnService = 28;
constexpr int kDdnsListService = 1001;
constexpr std::array kActionServices{
    NetService{1005, 4},
    NetService{1006, 716},
    NetService{1007, 472},
};

constexpr unsigned long serviceId(int service)
{
    return PRAXEN_CFG_NET_SERVICE_BASE + static_cast<unsigned long>(service);
}

std::map<int, RecordLayout> makeNetServices()
{
    std::map<int, RecordLayout> services;
    for (const NetService& s : kStoredServices)
        services[s.service] = plainRecord(s.size, serviceId(s.service));
    for (const NetService& s : kActionServices)
        services[s.service] = actionRecord(s.size, serviceId(s.service));
    services[kDdnsListService] = fetchedRecord(kDdnsListSize, serviceId(kDdnsListService));
    services[kSpvmnService] = spvmnLayout();
    return services;
}

} // namespace

RecordLayout plainRecord(std::size_t size, unsigned long id)
{
    RecordLayout layout{size, {}};
    appendStored(layout, 0, size, id);
    return layout;
}

RecordLayout fetchedRecord(std::size_t size, unsigned long id) { return {size, {{0, size, fetch(id), {}}}}; }

RecordLayout actionRecord(std::size_t size, unsigned long id) { return {size, {{0, size, {}, store(id)}}}; }

const RecordLayout& systemFunctionLayout()
{
    static const RecordLayout layout{PRAXEN_SYSTEM_FUNCTION_SIZE,
        {{0, PRAXEN_SYSTEM_FUNCTION_SIZE, ability(PRAXEN_ABILITY_SYSTEM_FUNCTION), {}, false,
            PRAXEN_ABILITY_HEADER_SIZE}}};
    return layout;
}

const RecordLayout& systemVersionLayout()
{
    constexpr std::size_t desc = kVersionBlock + kMaxPreviewSize;
    constexpr std::size_t clock = desc + kDeviceDescSize;
    static_assert(clock + kDeviceClockSize == kSystemVersionSize);
    static const RecordLayout layout{kSystemVersionSize,
        {stored(0, kVersionBlock, PRAXEN_CFG_SYSTEM_VERSION),
            stored(kVersionBlock, kMaxPreviewSize, PRAXEN_CFG_JSON_MAX_PREVIEW),
            stored(desc, kDeviceDescSize, PRAXEN_CFG_JSON_DEVICE_DESC),
            {clock, kDeviceClockSize, fetch(PRAXEN_CFG_JSON_TIME_QUERY), {}}}};
    return layout;
}

const RecordLayout& netCommonLayout()
{
    constexpr std::size_t tail = kNetCommonBlock + kRtspSize;
    static const RecordLayout layout{kNetCommonSize,
        {stored(0, kNetCommonBlock, PRAXEN_CFG_NET_COMMON), stored(kNetCommonBlock, kRtspSize, serviceId(19)),
            stored(tail, kNetCommonSize - tail, PRAXEN_CFG_NET_COMMON_TAIL)}};
    return layout;
}

const RecordLayout& generalLayout()
{
    static const RecordLayout layout = makeGeneral();
    return layout;
}

const RecordLayout& displayLayout()
{
    static const RecordLayout layout = makeDisplay();
    return layout;
}

const RecordLayout& diskLayout()
{
    static const RecordLayout layout{
        kDiskSize, {{0, kDiskSize, fetch(PRAXEN_CFG_DISK_INFO), store(PRAXEN_CFG_DISK_CONTROL)}}};
    return layout;
}

const RecordLayout& ptzLayout()
{
    static const RecordLayout layout{
        kPtzSize, {{0, kPtzSize, fetch(PRAXEN_CFG_PTZ), store(PRAXEN_CFG_PTZ), true}}};
    return layout;
}

// The white light is a device document that only the ability callback reads
// and sends.
const RecordLayout& cameraLightLayout()
{
    static const RecordLayout layout{kCameraLightSize,
        {{0, kWhiteLightSize, ability(PRAXEN_ABILITY_WHITE_LIGHT), ability(PRAXEN_ABILITY_WHITE_LIGHT_STORE)},
            stored(kWhiteLightSize, kCameraLightSize - kWhiteLightSize, PRAXEN_CFG_CAMERA_LIGHT_TAIL)}};
    return layout;
}

const RecordLayout& carShapeLayout()
{
    static const RecordLayout layout{kCarShapeRecordSize,
        {{0, kCarShapeBlock, ability(PRAXEN_ABILITY_CAR_SHAPE), store(PRAXEN_CFG_CAR_SHAPE_STORE)},
            stored(kCarShapeBlock, kCarShapeRecordSize - kCarShapeBlock, PRAXEN_CFG_CAR_SHAPE_BODY)}};
    return layout;
}

const RecordLayout& spvmnLayout()
{
    constexpr std::size_t sip = kSpvmnSize - kSpvSipSize;
    static const RecordLayout layout{kSpvmnSize,
        {stored(0, sip, serviceId(kSpvmnService)), stored(sip, kSpvSipSize, PRAXEN_CFG_JSON_SPV_SIP)}};
    return layout;
}

const RecordLayout& autoMaintainLayout()
{
    static const RecordLayout layout{kAutoMaintainSize,
        {stored(0, kAutoMaintainBlock, PRAXEN_CFG_AUTO_MAINTAIN),
            stored(kAutoMaintainBlock, kAutoMaintainSize - kAutoMaintainBlock, PRAXEN_CFG_UPGRADE)}};
    return layout;
}

// A read asks which parts a device would export; a write imports.
const RecordLayout& exportImportLayout()
{
    static const RecordLayout layout{
        kExportSize, {{0, kExportSize, fetch(PRAXEN_CFG_EXPORT), store(PRAXEN_CFG_IMPORT)}}};
    return layout;
}

// A read gives the parts a restore would reset; a write restores them.
const RecordLayout& defaultSetLayout()
{
    static const RecordLayout layout{kDefaultSetSize,
        {{0, kDefaultSetSize, fetch(PRAXEN_CFG_DEFAULT_SET), store(PRAXEN_CFG_RESUME_DEFAULT)}}};
    return layout;
}

const RecordLayout* netServiceLayout(int service)
{
    static const std::map<int, RecordLayout> services = makeNetServices();
    auto found = services.find(service);
    return found == services.end() ? nullptr : &found->second;
}

} // namespace praxen
