// The LAN search that notification 275 asks of the configuration module:
// the devices found join the data store's search list, and notification 9
// tells the search's outcome.

#include "Global/DataCenter.h"
#include "Logic/ConfigureMdl.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"

#include <algorithm>
#include <vector>

namespace tarn::configure {
namespace {

constexpr int kMaxFound = 100;
constexpr unsigned long kSearchWaitMs = 3000;
constexpr std::uint16_t kDevicePort = 34567;
constexpr int kSearched = 0;

} // namespace

int runDeviceSearch(CConfigureMdl& module)
{
    std::vector<Tarn_LanDeviceInfo> found(kMaxFound);
    for (Tarn_LanDeviceInfo& record : found)
        record.TCPPort = kDevicePort;
    int count = 0;
    ISocketInterFace* connection = ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    const bool searched = connection != nullptr
        && connection->SearchDevice(found.data(), kMaxFound, &count, kSearchWaitMs) > 0;
    if (searched) {
        for (int i = 0; i < std::clamp(count, 0, kMaxFound); ++i)
            CDataCenter::Instance()->AddSearchDevice(found[static_cast<std::size_t>(i)]);
    }
    Logic_Msg done = module.notification(LogicMsgId::DeviceSearchDone, 0);
    done.nResult = searched ? kSearched : TARN_CLIENT_ERROR_PARAM;
    module.notify(done);
    return 0;
}

} // namespace tarn::configure
