#include "Flood.h"

#include "LanProto.h"

#include <cstdint>

namespace tarn::lansim {
namespace {

std::string header(std::uint16_t id, std::uint32_t length)
{
    std::string bytes(LAN_HEADER_SIZE, '\0');
    lan_write_header(reinterpret_cast<std::uint8_t*>(bytes.data()), id, 0, length);
    return bytes;
}

std::string answer(const std::string& text)
{
    return header(LAN_MSG_SEARCH_ANSWER, static_cast<std::uint32_t>(text.size())) + text;
}

std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[')
        + std::string(static_cast<std::size_t>(depth), ']');
}

std::string withDevice(const std::string& members)
{
    return answer(R"({"Ret":100,"NetWork.NetCommon":{)" + members + "}}");
}

} // namespace

std::vector<std::string> malformedDatagrams()
{
    const std::string mac = std::string("\"MAC\":\"") + kFloodMacPrefix;
    const std::string longText(20000, 'x');
    return {
        std::string(),
        std::string(1, '\xFF'),
        header(LAN_MSG_SEARCH_ANSWER, 0),
        header(LAN_MSG_SEARCH_ANSWER, 0xFFFFFFFFu) + "{",
        answer("not json at all"),
        answer("[1,2,3]"),
        answer(R"({"Ret":"100"})"),
        answer(R"({"Ret":100})"),
        answer(R"({"Ret":100.5,"NetWork.NetCommon":{}})"),
        answer(R"({"Ret":100,"NetWork.NetCommon":[1,2]})"),
        answer(R"({"Ret":100,"NetWork.NetCommon":"text"})"),
        answer(R"({"Ret":{"a":1}})"),
        answer(nested(60000)),
        answer(R"({"Ret":100,"NetWork.NetCommon":{"x":)" + nested(30000) + "}}"),
        withDevice(mac
            + R"(00:00:01","HostName":123,"SN":[],"TCPPort":"x","HostIP":5,"BuildDate":7,)"
              R"("MonMode":{},"UseHSDownLoad":"yes","ChannelNum":1e300,"Version":null)"),
        withDevice(mac + R"(00:00:02","HostName":")" + longText + R"(","Version":")" + longText
            + R"(","SN":")" + longText + R"(","OtherFunction":")" + longText + "\""),
        withDevice(mac + R"(00:00:03","HostIP":"0x12","Submask":"0x","GateWay":"0xZZZZZZZZ")"),
        withDevice(mac + R"(00:00:04","RandomUser":"!!!not base64!!!")"),
        // 80 bytes once decoded: more than the credentials may hold.
        withDevice(mac + R"(00:00:05","RandomUser":")" + std::string(108, 'A') + "\""),
        // 17 bytes once decoded: no whole number of blocks.
        withDevice(mac + R"(00:00:06","RandomUser":"AAAAAAAAAAAAAAAAAAAAAAA=")"),
        // 64 bytes that decrypt to no zero byte at all, most likely.
        withDevice(mac + R"(00:00:07","RandomAcc":")" + std::string(86, '/') + "==\""),
        withDevice(mac + "00:00:08\",\"HostName\":\"\xC3\x28\xFF\xFE\""),
        answer(std::string(LAN_DATAGRAM_MAX - LAN_HEADER_SIZE, '{')),
    };
}

} // namespace tarn::lansim
