#include "storage/DeviceColumns.h"

#include "storage/StoredPasswords.h"
#include "storage/TextFields.h"

#include <cstring>

namespace tarn::storage {
namespace {

consteval int deviceColumn(std::string_view name) { return columnIndex(kDeviceColumns, name); }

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
    device.ID = row.value(deviceColumn("ID")).toInt();
    device.GroupID = row.value(deviceColumn("GroupID")).toInt();
    readText(row, deviceColumn("Name"), device.Name);
    readText(row, deviceColumn("Address"), device.Address);
    device.Port = row.value(deviceColumn("Port")).toInt();
    readText(row, deviceColumn("CloudID"), device.CloudID);
    readText(row, deviceColumn("MAC"), device.MAC);
    readText(row, deviceColumn("UserName"), device.UserName);
    readDevicePassword(row.value(deviceColumn("Password")).toString(), device.Password);
    device.AnalogChan = row.value(deviceColumn("AnalogChan")).toInt();
    device.DigitalChan = row.value(deviceColumn("DigitalChan")).toInt();
    device.AlarmChan = row.value(deviceColumn("AlarmChan")).toInt();
    device.DeviceType = row.value(deviceColumn("DeviceType")).toInt();
    device.LoginType = row.value(deviceColumn("LoginType")).toInt();
    device.Vendor = row.value(deviceColumn("Vendor")).toInt();
    device.AlarmInputChan = row.value(deviceColumn("AlarmInputChan")).toInt();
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
