/*
 * Answers each search datagram that parses with one reply per described device, on the receiver's
 * thread.
 */
#include "SdkSearchResponder.h"

#include "wire/Frame.h"
#include "wire/Search.h"

#include <sys/socket.h>

namespace tarn::devsim {

namespace wire = quendo::wire;

SdkSearchResponder::SdkSearchResponder(Describe describe, Answered answered)
    : m_describe(std::move(describe))
    , m_answered(std::move(answered))
{
}

// The receiver's callback holds this, so its thread is stopped before the members go.
SdkSearchResponder::~SdkSearchResponder() { stop(); }

bool SdkSearchResponder::start(std::string& error)
{
    // A negative socket means that the port could not be opened, and the receiver is not started.
    const int socket = lansim::openSharedPort(wire::kSearchPort, error);
    return socket >= 0
        && m_receiver.start(
            socket, wire::kMaxSearchDatagram,
            [this](const char* data, std::size_t length, const sockaddr_in& from) {
                answer(data, length, from);
            },
            error);
}

void SdkSearchResponder::stop() { m_receiver.stop(); }

void SdkSearchResponder::answer(const char* data, std::size_t length, const sockaddr_in& from)
{
    wire::FrameReader reader;
    reader.feed(data, length);
    wire::Message request;
    // next() fills the request, so it is tested first. Other frames and a seq that is no integer
    // are ignored without a reply.
    if (reader.next(request) != wire::FrameReader::Result::Message || request.name != wire::kSearchRequest
        || !request.json[wire::search::kSeq].isInt64())
        return;
    const std::vector<Json::Value> devices = m_describe();
    for (const Json::Value& device : devices) {
        wire::Message reply;
        reply.name = wire::kSearchReply;
        reply.json = device;
        // Echoed so that the sender can match the answer to its search.
        reply.json[wire::search::kSeq] = request.json[wire::search::kSeq];
        const std::string bytes = wire::encode(reply);
        ::sendto(m_receiver.socket(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from),
            sizeof from);
    }
    // Counts the devices described; the result of sendto is not looked at.
    if (m_answered)
        m_answered(devices.size());
}

} // namespace tarn::devsim
