// The recording operations of the soft decode channel.
#include "Global/DataCenter.h"
#include "decode/DecodeSoftChannel.h"

#include "Talvo.h"

using tarn::decode::RecordFormat;
using tarn::decode::VendorSet;

bool CDecodeSoftChannel::StartRecord(int, char* path, int type)
{
    if (!m_bOpened || !path)
        return false;
    if (inSet(VendorSet::Player))
        return TALVO_StartDataRecord(port(), path, type) != 0;
    if (m_nVendor != Tarn_Vendor_Decoder5)
        return false;
    std::lock_guard lock(m_rawRecordMutex);
    m_rawRecordFile.reset(std::fopen(path, "ab+"));
    return m_rawRecordFile != nullptr;
}

bool CDecodeSoftChannel::StopRecord(int)
{
    if (inSet(VendorSet::Player))
        return TALVO_StopDataRecord(port()) != 0;
    std::lock_guard lock(m_rawRecordMutex);
    const bool wasOpen = m_rawRecordFile != nullptr;
    m_rawRecordFile.reset();
    return wasOpen;
}

bool CDecodeSoftChannel::StartRecord1(int, char* path)
{
    if (!path)
        return false;
    const auto format = static_cast<RecordFormat>(CDataCenter::Instance()->getRecordFormat());
    return m_recorder.start(path, format);
}

bool CDecodeSoftChannel::StopRecord1(int, int* needH265Name)
{
    return m_recorder.stop(needH265Name, CDataCenter::Instance()->getEncodeMode());
}

bool CDecodeSoftChannel::GetRecordState() { return m_recorder.isRecording(); }

char* CDecodeSoftChannel::GetRecordFileName()
{
    // A copy, since the data thread renames the recording when its stream
    // turns out to be H.265; one per calling thread, so that callers on two
    // threads neither write one buffer at once nor read each other's.
    thread_local char name[tarn::decode::kRecordPathBytes];
    std::snprintf(name, sizeof name, "%s", m_recorder.fileName().c_str());
    return name;
}
