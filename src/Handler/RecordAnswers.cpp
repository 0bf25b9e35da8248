#include "Handler/RecordAnswers.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/RecordFolders.h"
#include "Logic/RecordingReport.h"

#include <QCoreApplication>

namespace tarn::record {

void onRecordFinished(Inner_Msg& msg)
{
    const FinishedRecording file = fromNotification(msg);
    if (file.end == RecordEnd::NotStarted)
        CGlobalAppData::Instance()->sendAppMessage(QCoreApplication::translate(
            "QThread", "The recording of window %1 could not start: its file %2 could not be created.")
                                                       .arg(file.window + 1)
                                                       .arg(joinPath(file.folder, file.fileName)));
    if (file.kind != LiveRecordingKind::Manual)
        return;
    const bool running = file.end == RecordEnd::Cut;
    CDataCenter::Instance()->SetLocalRecord(manualRecordKey(file.deviceId, file.channel), running);
    if (CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlayWndInfo(file.deviceId, file.channel))
        window->SetRecord(running);
    if (file.end == RecordEnd::Failed)
        CGlobalAppData::Instance()->sendAppMessage(QCoreApplication::translate(
            "QThread", "The recording of window %1 stopped: its file %2 could not be written.")
                                                       .arg(file.window + 1)
                                                       .arg(joinPath(file.folder, file.fileName)));
}

void onRecordDiskFull(Inner_Msg&)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_ERROR_TEXT, TARN_ERROR_RECORD_DISK_FULL, 0, 0, 0, nullptr, nullptr, 0);
}

void onManualRecordAnswered(Inner_Msg& request, Inner_Msg&)
{
    const std::string key = manualRecordKey(static_cast<long>(request.lDeviceID), request.nParam1);
    // An answered stop, carried out or refused, leaves nothing recording: a
    // mark left by a file split whose next file did not start is dropped.
    if (request.nMsgID == LogicMsgId::StopManualRecord)
        CDataCenter::Instance()->SetLocalRecord(key, false);
    const bool on = CDataCenter::Instance()->GetLocalRecord(key);
    if (CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlayWndInfo(tarn::msg::recordWindowOf(request)))
        window->SetRecord(on);
}

} // namespace tarn::record
