#pragma once

// Result codes of the XML document classes (alarm linkage, monitor schemes,
// backup settings, drives, user lists, device list). Each operation says
// which of them it gives. They differ from the library's TarnClientError:
// success is 0 here.
enum TarnXmlResult : int {
    TARN_XML_OK = 0,
    TARN_XML_NOT_FOUND = -1,         // not found, already present, no object given or end of a walk
    TARN_XML_ERROR_PATH = -101,      // no path, a path over 255 bytes, or nothing to save
    TARN_XML_ERROR_FILE = -102,      // the file could not be read, parsed or written
    TARN_XML_ERROR_ROOT = -201,      // the document's root element is missing
    TARN_XML_ERROR_ATTRIBUTE = -202, // a required attribute is missing (monitor, backup, drive)
    TARN_XML_ERROR_NUMBER = -401,    // a required (numeric) attribute is missing
    TARN_XML_ERROR_TEXT = -402,      // a required text attribute is missing (user lists)
};
