#include "Handler/RecordAnswers.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/RecordFolders.h"
#include "Logic/RecordingReport.h"

#include <QCoreApplication>

namespace tarn::record {

namespace {

// Why a recording ended by itself, for the host; empty when it did not.
QString endedByItself(const FinishedRecording& file)
{
    const bool alarm = file.kind == LiveRecordingKind::Alarm;
    switch (file.end) {
    case RecordEnd::Failed:
        return alarm ? QCoreApplication::translate(
                   "QThread", "The alarm recording of window %1 stopped: its file %2 could not be written.")
                     : QCoreApplication::translate(
                         "QThread", "The recording of window %1 stopped: its file %2 could not be written.");
    case RecordEnd::NotStarted:
        return QCoreApplication::translate(
            "QThread", "The recording of window %1 could not start: its file %2 could not be created.");
    case RecordEnd::NotContinued:
        return QCoreApplication::translate(
            "QThread", "The recording of window %1 stopped: no file could be made to go on after %2.");
    default:
        return {};
    }
}

} // namespace

void onRecordFinished(Inner_Msg& msg)
{
    const FinishedRecording file = fromNotification(msg);
    if (file.kind == LiveRecordingKind::Manual) {
        const bool running = file.end == RecordEnd::Cut;
        CDataCenter::Instance()->SetLocalRecord(manualRecordKey(file.deviceId, file.channel), running);
        if (CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlayWndInfo(file.deviceId, file.channel))
            window->SetRecord(running);
    }
    // Told once the window no longer reads as recording.
    if (const QString why = endedByItself(file); !why.isEmpty())
        CGlobalAppData::Instance()->sendAppMessage(
            why.arg(file.window + 1).arg(joinPath(file.folder, file.fileName)));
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
