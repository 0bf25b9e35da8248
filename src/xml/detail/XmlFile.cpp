#include "xml/detail/XmlFile.h"

#include "xml/XmlResult.h"

#include <QFile>
#include <QXmlStreamReader>

#include <WholeFile.h>
#include <cstring>
#include <tinyxml.h>

namespace tarn::xml {
namespace {

// The largest document read. The biggest real one, a device list of a
// thousand devices, is well under a mebibyte.
constexpr qint64 kMaxDocumentBytes = 32 * 1024 * 1024;

// The deepest nesting accepted. Our deepest document has four levels; the
// parser and the tree's destructor recurse once per level, so a hostile depth
// must never reach them.
constexpr int kMaxDepth = 32;

QString fileName(const char* path) { return QFile::decodeName(QByteArray(path)); }

// Checks the text with a parser that does not recurse before TinyXML sees it:
// well-formed, at most kMaxDepth deep, and without a DTD or processing
// instruction, the only markup whose end the two parsers find at different
// places (TinyXML stops at the first '>'), so that both read the same tree.
bool safeToParse(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace

bool pathFits(const char* path)
{
    return path != nullptr && path[0] != '\0' && std::strlen(path) <= kMaxPathBytes;
}

int loadDocument(const char* path, TiXmlDocument& document)
{
    if (!pathFits(path))
        return TARN_XML_ERROR_PATH;
    QFile file(fileName(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDocumentBytes)
        return TARN_XML_ERROR_FILE;
    const QByteArray text = file.read(kMaxDocumentBytes + 1);
    if (text.size() > kMaxDocumentBytes || !safeToParse(text))
        return TARN_XML_ERROR_FILE;
    document.Clear();
    document.ClearError();
    document.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? TARN_XML_ERROR_FILE : TARN_XML_OK;
}

int saveDocument(const char* path, const TiXmlDocument& document, FileAccess access)
{
    if (!pathFits(path))
        return TARN_XML_ERROR_PATH;
    TiXmlPrinter printer;
    document.Accept(&printer);
    const auto size = static_cast<qint64>(printer.Size());

    const auto mode
        = access == FileAccess::OwnerOnly ? wholefile::Access::OwnerOnly : wholefile::Access::Default;
    return wholefile::writeWholeFile(path, {printer.CStr(), static_cast<std::size_t>(size)}, mode)
        ? TARN_XML_OK
        : TARN_XML_ERROR_FILE;
}

TiXmlElement& appendRoot(TiXmlDocument& document, const char* rootName)
{
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(rootName);
    document.LinkEndChild(root);
    return *root;
}

TiXmlElement& appendElement(TiXmlElement& parent, const char* name)
{
    auto* element = new TiXmlElement(name);
    parent.LinkEndChild(element);
    return *element;
}

} // namespace tarn::xml
