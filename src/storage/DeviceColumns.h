#pragma once

#include "TarnDevice.h"
#include "storage/SqlStore.h"

#include <QSqlQuery>
#include <QVariantList>

#include <array>

namespace tarn::storage {

inline constexpr const char* kDevicesTable = "Devices";
inline constexpr const char* kGroupsTable = "Groups";

inline constexpr std::array<SqlColumn, 16> kDeviceColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"GroupID", "INTEGER NOT NULL"},
    {"Name", "VARCHAR(64) NOT NULL"},
    {"Address", "VARCHAR(32)"},
    {"Port", "INTEGER NOT NULL"},
    {"CloudID", "VARCHAR(64)"},
    {"MAC", "VARCHAR(32)"},
    {"UserName", "VARCHAR(64) NOT NULL"},
    {"Password", "VARCHAR(256)"},
    {"AnalogChan", "INTEGER"},
    {"DigitalChan", "INTEGER"},
    {"AlarmChan", "INTEGER"},
    {"DeviceType", "INTEGER"},
    {"LoginType", "INTEGER NOT NULL"},
    {"Vendor", "INTEGER"},
    {"AlarmInputChan", "INTEGER"},
}};

// Every column but the row id, in table order.
inline constexpr auto kDeviceValueColumns = std::span(kDeviceColumns).subspan(1);

// The values of columns GroupID .. AlarmInputChan, the password in its stored form.
QVariantList deviceRowValues(const Tarn_DeviceInfo& device);

// Fills the stored fields of the record (and only those) from a Devices row.
void readDeviceRow(const QSqlQuery& row, Tarn_DeviceInfo& device);

// Copies the fields that have a column, leaving the run-time state alone.
void copyStoredDeviceFields(const Tarn_DeviceInfo& from, Tarn_DeviceInfo& to);

} // namespace tarn::storage
