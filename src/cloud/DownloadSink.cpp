#include "cloud/DownloadSink.h"

#include <QFile>

void DownloadSink::begin(const QString& path)
{
    discard();
    m_path = path;
    m_active = true;
}

void DownloadSink::append(const QByteArray& bytes)
{
    if (!m_active || bytes.isEmpty())
        return;
    m_bytes += bytes.size();
    if (m_failed)
        return;
    if (m_file == nullptr) {
        m_file = std::make_unique<tarn::wholefile::WholeFile>(QFile::encodeName(m_path).toStdString());
        if (!m_file->open()) {
            m_failed = true;
            return;
        }
    }
    if (!m_file->write(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        m_failed = true;
}

int DownloadSink::commit()
{
    int result = kWritten;
    if (m_bytes == 0)
        result = kEmpty;
    else if (m_failed || !m_file->commit())
        result = kCannotWrite;
    discard();
    return result;
}

void DownloadSink::discard()
{
    m_file.reset(); // an uncommitted part file goes with it
    m_bytes = 0;
    m_failed = false;
    m_active = false;
}
