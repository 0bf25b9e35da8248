#include "Global/RecordData.h"

#include "Global/Singleton.h"

namespace {
tarn::SingletonSlot<CRecordData> g_recordData;
}

CRecordData* CRecordData::Instance()
{
    return g_recordData.get([] { return new CRecordData; });
}

void CRecordData::UnInstance() { g_recordData.reset(); }

RecordStorageSettings CRecordData::settings() const
{
    std::lock_guard guard(m_mutex);
    return m_settings;
}

void CRecordData::setSettings(RecordStorageSettings settings)
{
    std::lock_guard guard(m_mutex);
    m_settings = std::move(settings);
}

QString CRecordData::recordFolder() const
{
    std::lock_guard guard(m_mutex);
    return m_recordFolder;
}

void CRecordData::setRecordFolder(const QString& folder)
{
    std::lock_guard guard(m_mutex);
    m_recordFolder = folder;
}
