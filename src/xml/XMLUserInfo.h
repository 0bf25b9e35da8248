#pragma once

// The user-info document: one user's profile and the devices assigned to
// that user.
//
//   <Userinfo UserName="" PicturePath="" UserPhone="" UserPassword="" UserID="" UserType="" UserPower="">
//     <UserDevice DeviceName="" DeviceIP="" DeviceType="" DevicePort=""/>   one per device
//
// The password is kept as the caller set it, since readers of the file rely
// on that form; the file is therefore written readable by its owner only
// (0600). Texts longer than their fields are cut to the field less one byte.
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <cstdint>
#include <list>

class TiXmlDocument;

// One assigned device; its address is its key within one user.
struct TARN_EXPORT XMLUserDevice {
    char DeviceName[256] = {};
    char DeviceIP[256] = {};
    std::int32_t DevicePort = 0;
    std::int32_t DeviceType = 0;
};

class TARN_EXPORT XMLUserInfo {
public:
    XMLUserInfo(); // all zero, no devices
    XMLUserInfo(const XMLUserInfo& other);
    XMLUserInfo& operator=(const XMLUserInfo& other);
    ~XMLUserInfo();

    // 0; -101 without a path or with one over 255 bytes; -102 when the file
    // cannot be read or parsed (nothing then changes). Otherwise the device
    // list is emptied and the file read: -201 without the root "Userinfo";
    // -402 when the root lacks a text attribute (no field changes); -401 when
    // it lacks a number (the numbers before it are stored); for a device,
    // -402 or -401 in the same way, the devices before it staying.
    int loadFile(const char* path);
    // 0; -101 without a fitting path; -102 when writing fails, the old file
    // then unchanged. The file is replaced atomically and is 0600.
    int saveFile(const char* path);
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    int ClearDevice();                             // 0
    bool IsDeviceExist(const char* address) const; // by DeviceIP, byte for byte
    int AddDevice(const XMLUserDevice& device);    // 0 appended; -1 when its address is listed
    int UpDateDevice(const XMLUserDevice& device); // -1: devices are not updated in place
    int DelDevice(const char* address);            // 0 after removing it, -1 when not listed
    // Walk in list order: 0 with a copy, -1 at the end.
    int FirstDevice(XMLUserDevice& out);
    int NextDevice(XMLUserDevice& out);

    // Takes over the other's fields and devices: -1 for none, else 0;
    // copying onto itself changes nothing.
    int copy(const XMLUserInfo* other);
    XMLUserInfo* clone() const; // freed by the caller with delete

    std::int64_t UserID = 0;
    char UserName[256] = {};
    char UserPassword[256] = {};
    char PicturePath[256] = {};
    char UserPhone[128] = {};
    std::int32_t UserType = 0;
    std::int32_t UserPower = 0; // right bits

private:
    using Devices = std::list<XMLUserDevice>;

    Devices m_devices;
    tarn::xml::Walk<Devices> m_walk{m_devices};
};
