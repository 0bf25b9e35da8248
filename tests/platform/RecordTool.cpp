// Records a framed-stream file through a player port and dies while the
// recording runs, as a process killed by the system would.
#include "Talvo.h"

#include <csignal>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr)
        return 2;
    std::vector<unsigned char> stream(16 << 20);
    const std::size_t length = std::fread(stream.data(), 1, stream.size(), in);
    std::fclose(in);
    constexpr long kPort = 1;
    if (TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_PLAYBACK) == 0
        || TALVO_OpenStream(kPort, nullptr, 0, 2048000) == 0 || TALVO_StartDataRecord(kPort, argv[2], 0) == 0)
        return 3;
    TALVO_InputData(kPort, stream.data(), static_cast<unsigned long>(length));
    std::raise(SIGKILL);
    return 0;
}
