// Conversion of recordings.

#include "TarnErrors.h"
#include "TarnPlayback.h"

#include "Handler/PlaybackHandle.h"
#include "api/ApiSupport.h"

TARN_API int Tarn_Client_ChangedRecordFormatFromH264ToAVI(
    const QString& source, const QString& target, int value)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->ChangeRecordFormatFromH264ToAVI(source, target, value)
        ? TARN_CLIENT_OK
        : TARN_CLIENT_ERROR_PARAM;
}

TARN_API int Tarn_Client_ChangedRecordFormatFromH264ToMp4(
    const QString& source, const QString& target, int value)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->ChangeRecordFormatFromH264ToMp4(source, target, value)
        ? TARN_CLIENT_OK
        : TARN_CLIENT_ERROR_PARAM;
}

TARN_API int Tarn_Client_GetRecordFormat(const QString& file)
{
    return CPlaybackHandle::GetRecordFormat(file);
}
