#pragma once

// The drive document: a list of distinct drive paths.
//
//   <DrivesInfo>
//     <Drive FilePath=""/>         one per path, in list order, in the local 8-bit encoding
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <QString>

#include <list>

class TiXmlDocument;

class TARN_EXPORT XMLDriveManage {
public:
    XMLDriveManage();
    XMLDriveManage(const XMLDriveManage&) = delete;
    XMLDriveManage& operator=(const XMLDriveManage&) = delete;
    ~XMLDriveManage();

    // 0; -101 without a path or with one over 255 bytes; -102 when the file
    // cannot be read or parsed (the list then unchanged). Otherwise the list
    // is emptied and filled from the file: -201 without the root
    // "DrivesInfo", -202 for a "Drive" without "FilePath" (the paths before it
    // stay).
    int loadFile(const char* path);
    // 0; -101 without a fitting path; -102 when writing fails, the old file
    // then unchanged. The file is replaced atomically.
    int saveFile(const char* path);
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    bool AddPath(const QString& path); // false when an equal path (letter case counts) is listed
    bool IsPathExist(const QString& path) const;
    void DelPath(const QString& path);
    void ClearAllPath();

    // Walk in list order: 0 with the path, -1 for an empty list or at the end
    // (and on every later call). Removing a path during the walk does not
    // disturb it.
    int GetFirstPath(QString& out);
    int GetNextPath(QString& out);

private:
    using Paths = std::list<QString>;

    Paths m_paths;
    tarn::xml::Walk<Paths> m_walk{m_paths};
};
