#pragma once

// The XML device list: a document of devices that the host keeps apart from
// the device database, written back by its own thread.
//
//   <DeviceInfo>
//     <GlobalID ID=""/>                                  the id the next added device gets
//     <Device ID="" Clound="" MAC="" DevName="" Adress="" Port="" UserName="" PassWord=""
//             Channel="" DigitChannel="" AlarmChannel="" DevFac="" DevType="" OrgID=""/>
//
// The names are the file's own, misspellings included. "ID", "Port", the
// counts, "DevFac", "DevType" and "OrgID" are required when read; the texts
// are optional. The password is the record's clear text, as the format has
// it, so the file is written readable by its owner only (0600).
//
// Saving: after a change the save thread (start() it) writes the document 30
// ticks later, or within one tick after SaveSoon(); a tick is one second. A
// failed write is not retried until the next change. Every operation locks
// the object, so the owner's thread and the save thread may run at once;
// an element pointer handed out stays valid until that element is removed or
// the document is replaced, and must be changed only through these
// operations. Destroying the object stops the thread and writes the
// document once more.

#include "TarnDevice.h"
#include "TarnExport.h"
#include "XmlResult.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class TiXmlDocument;
class TiXmlElement;

// The kinds of FindXmlNode(id, kind).
enum XMLDeviceNodeKind : int {
    XML_DEVICE_NODE = 0,    // the "Device" of that id
    XML_GLOBAL_ID_NODE = 1, // the "GlobalID" element
};

class TARN_EXPORT XMLDeviceInfo : public QThread {
public:
    // `tick` is the save thread's pace; only tests shorten it.
    explicit XMLDeviceInfo(std::chrono::milliseconds tick = std::chrono::seconds(1));
    XMLDeviceInfo(const XMLDeviceInfo&) = delete;
    XMLDeviceInfo& operator=(const XMLDeviceInfo&) = delete;
    ~XMLDeviceInfo() override;

    // Keeps the path for later saves and reads the file as the document,
    // ending any walk: 0; -101 without a path or with one over 255 bytes
    // (nothing changes); -102 when the file cannot be read or parsed: the
    // path is still kept, but there is then no document, so nothing of a
    // damaged file is written back over it. Call ReadGlobalID next.
    int loadFile(const char* path);
    // Writes the document to the kept path at once, replacing the file
    // atomically: 0 (the change is then saved); -101 without a path or a
    // document; -102 when writing fails, the old file then unchanged.
    int saveFile();

    int StopSaveThread(); // stops the save thread and waits for it (at most one tick): 0
    void SaveSoon();      // marks the document changed and due at the next tick

    // Kind 0: the first "Device" that reads without error with that id;
    // kind 1: the "GlobalID" element; null otherwise or without a document.
    TiXmlElement* FindXmlNode(int id, int kind);
    // The first "Device" that reads without error with that "Adress".
    TiXmlElement* FindXmlNode(const char* address);

    // Reads one "Device" into the record: 0, or -401 for a missing required
    // attribute, the id, port and counts read before it then stored and
    // everything else untouched.
    int ParaseDevinfo(const TiXmlElement* element, Tarn_DeviceInfo* record);
    // Writes the fourteen attributes of the record onto the element: 0.
    int PacketDevinfo(TiXmlElement* element, const Tarn_DeviceInfo* record);

    // Gives the record the next id (GlobalID, which steps on), appends it as a
    // "Device", creating the document and its root when needed, and marks the
    // document changed. Returns the new element.
    TiXmlElement* AddXmlDeviceNode(Tarn_DeviceInfo* record);
    // Rewrites the device of that id from the record and marks the document
    // changed; null when there is no such device.
    TiXmlElement* UpDataXmlDeviceNode(int id, const Tarn_DeviceInfo* record);
    // Sets "GlobalID"'s "ID", creating the element at the end of the root;
    // null without a root.
    TiXmlElement* UpDateXmlGlobalIDNode(int id);
    // Appends a new "GlobalID" (also when one exists), creating the document
    // and root when needed; does not mark the document changed.
    TiXmlElement* AddXmlGlobalIDNode(int id);
    // Removes the device found as FindXmlNode finds it and marks the document
    // changed: 0, or -1 when none is found. A walk on that device moves on.
    int DealXmlDeviceNode(int id);
    int DealXmlDeviceNode(const char* address);
    void ClearXml(); // empties the document without marking it changed; ends the walk

    // Walk of the "Device" elements in document order: 0, also for a device
    // that misses an attribute (the record then holds what was read); -1 at
    // the end or without devices.
    int ReadFirstDeviceInfo(Tarn_DeviceInfo* record);
    int ReadNextDeviceInfo(Tarn_DeviceInfo* record);
    // The file's next id, taken over as this object's: 0; -1 without root or
    // "GlobalID"; -401 when it has no "ID".
    int ReadGlobalID(int* out);

    // Whether a "Device" that reads without error has that "DevName",
    // "Adress" or "Clound" (byte for byte).
    bool ISDeviceExistByName(const char* name);
    bool ISDeviceExistByIP(const char* address);
    bool ISDeviceExistByCloundID(const char* cloudId);

protected:
    void run() override; // the save thread

private:
    TiXmlElement* root() const;
    template <class Matches> TiXmlElement* findDevice(Matches matches) const;
    TiXmlElement* globalIdElement() const;
    TiXmlElement* setGlobalId(int id);
    TiXmlDocument& document();
    int removeDevice(TiXmlElement* device);
    int readAt(TiXmlElement* device, Tarn_DeviceInfo* record);
    int writeLocked();
    void tick();

    const std::chrono::milliseconds m_tick;
    std::mutex m_mutex; // guards everything below
    std::condition_variable m_wake;
    std::string m_path;
    int m_globalId = 1;
    std::unique_ptr<TiXmlDocument> m_document;
    TiXmlElement* m_cursor = nullptr; // the next "Device" of a walk
    bool m_stop = false;
    bool m_changed = false;
    bool m_saveNow = false;
    int m_ticksSinceChange = 0; // this object's own lazy-save count
};
