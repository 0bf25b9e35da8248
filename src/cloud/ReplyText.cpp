#include "cloud/ReplyText.h"

#include "cloud/TextCodecs.h"

#include <string>

QString g_strRequest;

QByteArray untilNul(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

QString decodeReplyText(const QByteArray& bytes, ReplyDecoding decoding)
{
    if (bytes.isEmpty())
        return QString();
    if (decoding == ReplyDecoding::Local8Bit)
        return QString::fromLocal8Bit(untilNul(bytes));
    // Our own rule, not QByteArray::fromPercentEncoding, which swallows a "%"
    // that no hex pair follows.
    const std::string decoded
        = PELL_QUENDO::decodePercentTriplets(std::string_view(bytes.constData(), bytes.size()));
    return QString::fromUtf8(untilNul(QByteArray(decoded.data(), static_cast<int>(decoded.size()))));
}

QString decodeURIText(const QString& text)
{
    constexpr int kHexBase = 16;
    QByteArray bytes;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            const int value = text.mid(i + 1, 2).toInt(nullptr, kHexBase);
            bytes.append(static_cast<char>(value & 0xff));
            i += 2;
            continue;
        }
        bytes.append(QString(text[i]).toUtf8());
    }
    if (bytes.isEmpty())
        return QString();
    return QString::fromLocal8Bit(untilNul(bytes));
}

std::size_t ServerCallBack(void* data, std::size_t size, std::size_t count, void* text)
{
    if (text == nullptr)
        return 0;
    auto* received = static_cast<std::string*>(text);
    const std::size_t bytes = size * count;
    received->append(static_cast<const char*>(data), bytes);
    g_strRequest = QString::fromLocal8Bit(received->data(), static_cast<int>(received->size()));
    return bytes;
}
