#include "decode/RecordConverter.h"

#include "Talvo.h"

namespace tarn::decode {

bool convertRecording(const char* source, const char* target, ConvertFormat format,
    void (*progress)(unsigned long, unsigned long, void*), void* user)
{
    const int type = format == ConvertFormat::Mp4 ? TALVO_CONVERT_MP4 : TALVO_CONVERT_AVI;
    return source && target && TALVO_ConvertFile(source, target, type, progress, user) != 0;
}

} // namespace tarn::decode
