// The recording operations of the soft decode channel.
#include "Global/DataCenter.h"
#include "decode/DecodeSoftChannel.h"

#include "Talvo.h"

using tarn::decode::RecordFormat;
using tarn::decode::VendorSet;

namespace {

RecordFormat recordFormat() { return static_cast<RecordFormat>(CDataCenter::Instance()->getRecordFormat()); }

bool isDataRecord(int type) { return type >= 0 && type < static_cast<int>(tarn::decode::kDataRecords); }

} // namespace

static_assert(tarn::decode::kDataRecords == TALVO_DATA_RECORDS);

bool CDecodeSoftChannel::StartRecord(int, char* path, int type)
{
    if (!m_bOpened || !path || !isDataRecord(type))
        return false;
    if (inSet(VendorSet::Player))
        return TALVO_StartDataRecord(port(), path, type) != 0;
    if (m_nVendor != Tarn_Vendor_Decoder5)
        return false;
    std::lock_guard lock(m_rawRecordMutex);
    auto& file = m_rawRecordFiles[static_cast<std::size_t>(type)];
    if (file)
        return false;
    file.reset(std::fopen(path, "ab+"));
    return file != nullptr;
}

bool CDecodeSoftChannel::StopRecord(int, int type)
{
    if (!isDataRecord(type))
        return false;
    if (inSet(VendorSet::Player))
        return TALVO_StopDataRecordOf(port(), type) != 0;
    std::lock_guard lock(m_rawRecordMutex);
    auto& file = m_rawRecordFiles[static_cast<std::size_t>(type)];
    const bool wasOpen = file != nullptr;
    file.reset();
    return wasOpen;
}

bool CDecodeSoftChannel::DataRecordFailed(int type)
{
    return isDataRecord(type) && inSet(VendorSet::Player)
        && TALVO_GetDataRecordState(port(), type) == TALVO_RECORD_FAILED;
}

bool CDecodeSoftChannel::CutDataRecord(int type)
{
    return isDataRecord(type) && inSet(VendorSet::Player) && TALVO_CutDataRecord(port(), type) != 0;
}

bool CDecodeSoftChannel::DataRecordWaits(int type)
{
    return isDataRecord(type) && inSet(VendorSet::Player)
        && TALVO_GetDataRecordState(port(), type) == TALVO_RECORD_WAITING;
}

bool CDecodeSoftChannel::ContinueDataRecord(char* path, int type)
{
    return path && isDataRecord(type) && inSet(VendorSet::Player)
        && TALVO_ContinueDataRecord(port(), path, type) != 0;
}

bool CDecodeSoftChannel::StartRecord1(int, char* path)
{
    return path && m_recorder.start(path, recordFormat(), false);
}

bool CDecodeSoftChannel::StartRecord1ForNextFiles(int, char* path)
{
    return path && m_recorder.start(path, recordFormat(), true);
}

bool CDecodeSoftChannel::StopRecord1(int, int* needH265Name)
{
    return m_recorder.stop(needH265Name, CDataCenter::Instance()->getEncodeMode());
}

bool CDecodeSoftChannel::GetRecordState() { return m_recorder.isRecording(); }

bool CDecodeSoftChannel::CutRecord1(int) { return m_recorder.cutAtNextKeyFrame(); }

bool CDecodeSoftChannel::Record1WaitsForFile() { return m_recorder.waitsForNextFile(); }

bool CDecodeSoftChannel::Record1IsH265() { return m_recorder.streamIsH265(); }

bool CDecodeSoftChannel::ContinueRecord1(int, char* path) { return path && m_recorder.continueIn(path); }

char* CDecodeSoftChannel::GetRecordFileName()
{
    // A copy, since the data thread renames the recording when its stream
    // turns out to be H.265; one per calling thread, so that callers on two
    // threads neither write one buffer at once nor read each other's.
    thread_local char name[tarn::decode::kRecordPathBytes];
    std::snprintf(name, sizeof name, "%s", m_recorder.fileName().c_str());
    return name;
}
