#include "Global/MyIODevice.h"

QMyIODevice::QMyIODevice(QObject* parent)
    : QIODevice(parent)
{
}

void QMyIODevice::SetAudioCallBack(AudioCallBack callback, void* user)
{
    m_callback = callback;
    m_user = user;
}

qint64 QMyIODevice::writeData(const char* data, qint64 length)
{
    if (m_callback != nullptr && m_user != nullptr && length > 0) {
        // The callback's signature takes a mutable pointer; it only reads.
        auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(data));
        m_callback(bytes, static_cast<unsigned long>(length), m_user);
    }
    return length;
}

qint64 QMyIODevice::readData(char*, qint64) { return 0; }
