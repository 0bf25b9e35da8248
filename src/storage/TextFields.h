#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace tarn::storage {

// The fixed text fields of the records hold local 8-bit text, zero-terminated
// unless the text fills the field. These read and write them within bounds.

template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromLocal8Bit(field, static_cast<int>(strnlen(field, N)));
}

template <std::size_t N> QByteArray fieldBytes(const char (&field)[N])
{
    return QByteArray(field, static_cast<int>(strnlen(field, N)));
}

// Copies at most N - 1 bytes and zero-fills the rest, so the field is
// always terminated. Returns whether the whole text fitted.
template <std::size_t N> bool setField(char (&field)[N], const QByteArray& bytes)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), length);
    return length == static_cast<std::size_t>(bytes.size());
}

template <std::size_t N> bool setField(char (&field)[N], const QString& text)
{
    return setField(field, text.toLocal8Bit());
}

// Whether a text of this many bytes fits the field with its terminator.
template <std::size_t N> constexpr bool fitsField(const char (&)[N], std::size_t length)
{
    return length < N;
}

} // namespace tarn::storage
