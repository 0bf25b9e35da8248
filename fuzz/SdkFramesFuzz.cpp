// The device protocol's framing and its JSON, as the SDK reads a reply.
#include "FuzzInput.h"

#include "wire/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quendo::wire::FrameReader reader;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t offset = 0;
    while (offset < size) {
        // Pieces are 1 to 61 bytes long, named by their own first byte, so that frames arrive
        // split at varying places.
        const std::size_t length = std::min<std::size_t>(1 + data[offset] % 61, size - offset);
        reader.feed(bytes + offset, length);
        offset += length;
        quendo::wire::Message message;
        // Complete messages are drained before the next piece is fed; any other result ends the
        // draining, not the run.
        for (;;) {
            const auto result = reader.next(message);
            if (result != quendo::wire::FrameReader::Result::Message)
                break;
            // What every reply handler reads of a message.
            quendo::wire::intMember(message.json, "ret");
            quendo::wire::textMember(message.json, "name", 16);
            for (const auto& key : message.json.getMemberNames()) {
                quendo::wire::intMember(message.json, key.c_str());
                quendo::wire::textMember(message.json, key.c_str(), 8);
            }
        }
    }
    // The whole input is also parsed as bare JSON, which reaches the parser without needing a
    // valid frame around it.
    Json::Value parsed;
    quendo::wire::parseJsonObject(bytes, bytes + size, parsed);
    return 0;
}
