// The player's file reader, which opens recordings by content: framed streams
// and AVI files, of any origin.
#include "FuzzInput.h"

#include "FileSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = tarn::fuzz::scratchFile(".rec");
    if (!tarn::fuzz::writeFile(path, data, size))
        return 0;
    int error = 0;
    auto source = talvo::openFileSource(path, error);
    if (!source)
        return 0;
    const std::size_t frames = source->videoFrames();
    if (frames > 0) {
        source->stampOf(frames - 1);
        source->seekKeyFrameBefore(frames / 2);
    }
    talvo::QueuedFrame frame;
    for (std::size_t read = 0; read < 4096 && source->next(frame); ++read) { }
    return 0;
}
