#include "storage/DeviceColumns.h"

#include "storage/StoredPasswords.h"
#include "storage/TextFields.h"

#include <cstring>

namespace tarn::storage {
namespace {

enum DeviceColumn {
    ColId,
    ColGroupId,
    ColName,
    ColAddress,
    ColPort,
    ColCloudId,
    ColMac,
    ColUserName,
    ColPassword,
    ColAnalogChan,
    ColDigitalChan,
    ColAlarmChan,
    ColDeviceType,
    ColLoginType,
    ColVendor,
    ColAlarmInputChan,
};

template <std::size_t N> void readText(const QSqlQuery& row, int column, char (&field)[N])
{
    setField(field, row.value(column).toString());
}

} // namespace

QVariantList deviceRowValues(const Tarn_DeviceInfo& device)
{
    return {
        QVariant::fromValue<qlonglong>(device.GroupID),
        fieldText(device.Name),
        fieldText(device.Address),
        device.Port,
        fieldText(device.CloudID),
        fieldText(device.MAC),
        fieldText(device.UserName),
        storedDevicePassword(device.Password),
        device.AnalogChan,
        device.DigitalChan,
        device.AlarmChan,
        device.DeviceType,
        device.LoginType,
        device.Vendor,
        device.AlarmInputChan,
    };
}

void readDeviceRow(const QSqlQuery& row, Tarn_DeviceInfo& device)
{
    device.ID = row.value(ColId).toInt();
    device.GroupID = row.value(ColGroupId).toInt();
    readText(row, ColName, device.Name);
    readText(row, ColAddress, device.Address);
    device.Port = row.value(ColPort).toInt();
    readText(row, ColCloudId, device.CloudID);
    readText(row, ColMac, device.MAC);
    readText(row, ColUserName, device.UserName);
    readDevicePassword(row.value(ColPassword).toString(), device.Password);
    device.AnalogChan = row.value(ColAnalogChan).toInt();
    device.DigitalChan = row.value(ColDigitalChan).toInt();
    device.AlarmChan = row.value(ColAlarmChan).toInt();
    device.DeviceType = row.value(ColDeviceType).toInt();
    device.LoginType = row.value(ColLoginType).toInt();
    device.Vendor = row.value(ColVendor).toInt();
    device.AlarmInputChan = row.value(ColAlarmInputChan).toInt();
}

void copyStoredDeviceFields(const Tarn_DeviceInfo& from, Tarn_DeviceInfo& to)
{
    to.ID = from.ID;
    to.GroupID = from.GroupID;
    std::memcpy(to.Name, from.Name, sizeof to.Name);
    std::memcpy(to.Address, from.Address, sizeof to.Address);
    to.Port = from.Port;
    std::memcpy(to.CloudID, from.CloudID, sizeof to.CloudID);
    std::memcpy(to.MAC, from.MAC, sizeof to.MAC);
    std::memcpy(to.UserName, from.UserName, sizeof to.UserName);
    std::memcpy(to.Password, from.Password, sizeof to.Password);
    to.AnalogChan = from.AnalogChan;
    to.DigitalChan = from.DigitalChan;
    to.AlarmChan = from.AlarmChan;
    to.DeviceType = from.DeviceType;
    to.LoginType = from.LoginType;
    to.Vendor = from.Vendor;
    to.AlarmInputChan = from.AlarmInputChan;
}

} // namespace tarn::storage
