#include "xml/XMLDriveManage.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"

#include <algorithm>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "DrivesInfo";
constexpr const char* kDriveElement = "Drive";
constexpr const char* kFilePath = "FilePath";

} // namespace

XMLDriveManage::XMLDriveManage() = default;
XMLDriveManage::~XMLDriveManage() = default;

int XMLDriveManage::loadFile(const char* path)
{
    return loadObject(path, *this, [this] { ClearAllPath(); });
}

int XMLDriveManage::saveFile(const char* path) { return saveObject(path, *this); }

int XMLDriveManage::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    for (const TiXmlElement& drive : children(*root, kDriveElement)) {
        const char* path = drive.Attribute(kFilePath);
        if (path == nullptr)
            return TARN_XML_ERROR_ATTRIBUTE;
        AddPath(QString::fromLocal8Bit(path));
    }
    return TARN_XML_OK;
}

int XMLDriveManage::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    for (const QString& path : m_paths)
        appendElement(root, kDriveElement).SetAttribute(kFilePath, path.toLocal8Bit().constData());
    return TARN_XML_OK;
}

bool XMLDriveManage::AddPath(const QString& path)
{
    if (IsPathExist(path))
        return false;
    m_paths.push_back(path);
    return true;
}

bool XMLDriveManage::IsPathExist(const QString& path) const
{
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

void XMLDriveManage::DelPath(const QString& path)
{
    if (const auto found = std::find(m_paths.begin(), m_paths.end(), path); found != m_paths.end())
        m_walk.erase(found);
}

void XMLDriveManage::ClearAllPath() { m_walk.clear(); }

int XMLDriveManage::GetFirstPath(QString& out) { return copyAt(m_paths, m_walk.first(), out); }

int XMLDriveManage::GetNextPath(QString& out) { return copyAt(m_paths, m_walk.advance(), out); }
