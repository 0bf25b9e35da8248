#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// How a cloud reply's bytes become the text handed to the host.
enum class ReplyDecoding {
    PercentUtf8, // "%" and two hex digits become their byte, then UTF-8
    Local8Bit,   // the raw bytes in the local 8-bit encoding
};

// Empty for no bytes; otherwise decoded and read up to the first NUL byte.
QString decodeReplyText(const QByteArray& bytes, ReplyDecoding decoding);

// The bytes up to the first NUL.
QByteArray untilNul(QByteArray bytes);

// The text in the local 8-bit encoding, up to its first NUL.
inline QByteArray local8Bit(const QString& text) { return untilNul(text.toLocal8Bit()); }

// Walks the text: "%" with two characters after it becomes the byte their hex
// value spells (0 when not hex, and a 0 byte ends the result); a shorter "%"
// tail stays. Null for an empty result.
QString decodeURIText(const QString& text);

// A stream-writer receive callback: appends size x count bytes to the
// std::string behind `text`, keeps the whole of it in g_strRequest and returns
// the byte count; 0 and nothing done for a null `text`.
std::size_t ServerCallBack(void* data, std::size_t size, std::size_t count, void* text);
extern QString g_strRequest;
