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

template <typename Document>
void load(const std::string& path)
{
    Document document;
    document.loadFile(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = tarn::fuzz::scratchFile(".xml");
    if (!tarn::fuzz::writeFile(path, data, size))
        return 0;
    load<CXmlBackUpManager>(path);
    load<CXmlBackupPeriodTimeManager>(path);
    load<XMLAlarmLink>(path);
    load<XMLDeviceInfo>(path);
    load<XMLDriveManage>(path);
    load<XMLMonitorScheme>(path);
    load<XMLUserInfo>(path);
    load<XMLUserList>(path);
    return 0;
}
