#include "connection/WholeConfigRead.h"

#include "Global/Log.h"
#include "api/TarnDevice.h"
#include "connection/ErrorParser.h"
#include "connection/SocketInterFace.h"
#include "kostra.h"

#include <cstring>
#include <vector>

namespace tarn::config {

long readWholeConfig(ISocketInterFace& connection, long login, long devId, long command, int channel,
    char* buffer, unsigned long size, int raw)
{
    std::vector<char> answer(buffer, buffer + size);
    unsigned long returned = 0;
    const long result
        = connection.GetDevConfig(login, devId, command, channel, answer.data(), size, returned, raw);
    if (result <= 0)
        return result;
    if (returned != size) {
        qCDebug(lcDevice) << "configuration" << command << "answered" << returned << "of" << size << "bytes";
        const long shortAnswer = KOSTRA_ERR_PROTOCOL;
        return raw ? shortAnswer : static_cast<long>(CErrorParser::ParseError(shortAnswer, Tarn_Vendor_Own));
    }
    std::memcpy(buffer, answer.data(), size);
    return result;
}

} // namespace tarn::config
