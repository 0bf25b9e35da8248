// Every XML document the host loads, from a file of any content.
#include "FuzzInput.h"

#include "xml/CXmlBackUpManager.h"
#include "xml/CXmlBackupPeriodTimeManager.h"
#include "xml/XMLAlarmLink.h"
#include "xml/XMLDeviceInfo.h"
#include "xml/XMLDriveManage.h"
#include "xml/XMLMonitorScheme.h"
#include "xml/XMLUserInfo.h"
#include "xml/XMLUserList.h"

namespace {

// Each document reads the input afresh: some save on destruction.
template <typename Document> void load(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (!tarn::fuzz::writeFile(path, data, size))
        return;
    Document document;
    document.loadFile(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = tarn::fuzz::scratchFile(".xml");
    load<CXmlBackUpManager>(path, data, size);
    load<CXmlBackupPeriodTimeManager>(path, data, size);
    load<XMLAlarmLink>(path, data, size);
    load<XMLDeviceInfo>(path, data, size);
    load<XMLDriveManage>(path, data, size);
    load<XMLMonitorScheme>(path, data, size);
    load<XMLUserInfo>(path, data, size);
    load<XMLUserList>(path, data, size);
    return 0;
}
