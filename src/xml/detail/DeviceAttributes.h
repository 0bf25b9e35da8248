#pragma once

#include "TarnDevice.h"

class TiXmlElement;

namespace tarn::xml {

// A device record with the defaults of a new one: user "admin", port
// 34567, device type 2, use count 1, everything else zero.
Tarn_DeviceInfo defaultDeviceRecord();

// Reads one "Device" element of the XML device list: 0, or
// TARN_XML_ERROR_NUMBER when a required attribute is missing; then only the
// id, port and counts read before it are stored.
int readDevice(const TiXmlElement& element, Tarn_DeviceInfo& record);

// Sets the fourteen attributes, in file order, replacing values present.
void writeDevice(TiXmlElement& element, const Tarn_DeviceInfo& record);

} // namespace tarn::xml
