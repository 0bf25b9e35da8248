// Records a framed-stream file into an AVI file with the library's writer:
//   avi_record_tool STREAM AVI [HOLD]
// With HOLD, after that many video frames it prints "held" and waits to be
// killed, leaving the file as a crash would.
#include "AviFeed.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> stream(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    void* writer = aviConv_init(argv[2]);
    if (writer == nullptr)
        return 1;
    const int hold = argc > 3 ? std::atoi(argv[3]) : 0;
    tarn::test::feedStream(writer, stream, [hold](int videoFrames) {
        if (hold > 0 && videoFrames == hold) {
            std::puts("held");
            std::fflush(stdout);
            for (;;)
                pause();
        }
    });
    return aviConv_free(writer) == 0 ? 0 : 1;
}
