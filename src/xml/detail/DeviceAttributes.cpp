#include "xml/detail/DeviceAttributes.h"

#include "xml/XmlResult.h"
#include "xml/detail/XmlAttributes.h"

#include <array>
#include <cstring>

namespace tarn::xml {
namespace {

constexpr std::array kDeviceAttributes{
    numberAttribute<&Tarn_DeviceInfo::ID, Notation::Unsigned>("ID"),
    textAttribute<&Tarn_DeviceInfo::CloudID>("Clound", Absent::Zero),
    textAttribute<&Tarn_DeviceInfo::MAC>("MAC", Absent::Zero),
    textAttribute<&Tarn_DeviceInfo::Name>("DevName", Absent::Zero),
    textAttribute<&Tarn_DeviceInfo::Address>("Adress", Absent::Zero),
    numberAttribute<&Tarn_DeviceInfo::Port>("Port"),
    textAttribute<&Tarn_DeviceInfo::UserName>("UserName", Absent::Zero),
    textAttribute<&Tarn_DeviceInfo::Password>("PassWord", Absent::Zero),
    numberAttribute<&Tarn_DeviceInfo::AnalogChan>("Channel"),
    numberAttribute<&Tarn_DeviceInfo::DigitalChan>("DigitChannel"),
    numberAttribute<&Tarn_DeviceInfo::AlarmInputChan>("AlarmChannel"),
    numberAttribute<&Tarn_DeviceInfo::Vendor>("DevFac"),
    numberAttribute<&Tarn_DeviceInfo::DeviceType>("DevType"),
    numberAttribute<&Tarn_DeviceInfo::GroupID, Notation::Unsigned>("OrgID"),
};

} // namespace

Tarn_DeviceInfo defaultDeviceRecord()
{
    Tarn_DeviceInfo record{};
    copyText(record.UserName, kTarnDefaultDeviceUser);
    record.Port = kTarnDefaultDevicePort;
    record.DeviceType = kTarnDefaultDeviceType;
    record.UseCount = 1;
    return record;
}

int readDevice(const TiXmlElement& element, Tarn_DeviceInfo& record)
{
    Tarn_DeviceInfo read = record;
    if (readAttributes<Tarn_DeviceInfo>(element, kDeviceAttributes, read) == nullptr) {
        record = read;
        return TARN_XML_OK;
    }
    // A device that misses an attribute keeps only the id, port and counts
    // read before it; the rows after the missing one were not read, so `read`
    // still holds the record's own values there.
    record.ID = read.ID;
    record.Port = read.Port;
    record.AnalogChan = read.AnalogChan;
    record.DigitalChan = read.DigitalChan;
    record.AlarmInputChan = read.AlarmInputChan;
    return TARN_XML_ERROR_NUMBER;
}

void writeDevice(TiXmlElement& element, const Tarn_DeviceInfo& record)
{
    writeAttributes<Tarn_DeviceInfo>(element, kDeviceAttributes, record);
}

} // namespace tarn::xml
