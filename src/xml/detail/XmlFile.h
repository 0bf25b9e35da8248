#pragma once

#include "xml/XmlResult.h"

#include <cstddef>
#include <string>

#include <tinyxml.h>

namespace tarn::xml {

// The longest file path a document accepts. A longer one is refused rather
// than cut, since a cut path names another file.
inline constexpr std::size_t kMaxPathBytes = 255;

// True for a non-empty path of at most kMaxPathBytes bytes.
bool pathFits(const char* path);

// Who may read a saved file besides its owner.
enum class FileAccess {
    Default,   // what the folder's umask gives, or the permissions of the file replaced
    OwnerOnly, // 0600: the document carries passwords
};

// Reads and parses the file into `document` (which is replaced).
// TARN_XML_ERROR_PATH without a fitting path; TARN_XML_ERROR_FILE when the
// file is missing, unreadable, too large, not well-formed or nested deeper than
// any document of the library, or holds a DTD or a processing instruction.
int loadDocument(const char* path, TiXmlDocument& document);

// Writes the document to the path through a temporary file in the same folder
// and an atomic rename, so the old file stays whole until the new one is
// complete on disk. TARN_XML_ERROR_PATH without a fitting path,
// TARN_XML_ERROR_FILE when any step fails (the old file is then unchanged).
int saveDocument(const char* path, const TiXmlDocument& document, FileAccess access = FileAccess::Default);

// Starts a document: the declaration every document has (version "1.0",
// encoding "UTF-8", no standalone attribute), then the root element, which
// is returned.
TiXmlElement& appendRoot(TiXmlDocument& document, const char* rootName);

// Appends a new element of that name to the parent and returns it.
TiXmlElement& appendElement(TiXmlElement& parent, const char* name);

} // namespace tarn::xml

namespace tarn::xml {

// Builds a new document with the object's packetXmlInside and saves it.
template <class Object>
int saveObject(const char* path, Object& object, FileAccess access = FileAccess::Default)
{
    TiXmlDocument document;
    object.packetXmlInside(document);
    return saveDocument(path, document, access);
}

// Loads a document whose content is replaced only by a file that parses:
// `clear` runs after the file was read, then the object's parseXmlInside.
template <class Object, class Clear> int loadObject(const char* path, Object& object, Clear clear)
{
    TiXmlDocument document;
    if (const int loaded = loadDocument(path, document); loaded != TARN_XML_OK)
        return loaded;
    clear();
    return object.parseXmlInside(document);
}

// Loads a document that keeps its path for its saves: a fitting path is
// kept and `clear` runs before the file is read, so a failed read leaves the
// document empty and a later save writes to that path.
template <class Object, class Clear>
int loadObjectKeepingPath(const char* path, std::string& keptPath, Object& object, Clear clear)
{
    if (!pathFits(path))
        return TARN_XML_ERROR_PATH;
    clear();
    keptPath = path;
    return loadObject(path, object, [] {});
}

// Saves to the path kept by the last load; TARN_XML_ERROR_PATH when none was.
template <class Object> int saveObjectToKeptPath(const std::string& keptPath, Object& object)
{
    return keptPath.empty() ? TARN_XML_ERROR_PATH : saveObject(keptPath.c_str(), object);
}

} // namespace tarn::xml
