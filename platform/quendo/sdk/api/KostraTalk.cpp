// Two-way talk.

#include "Bound.h"
#include "kostra.h"

using quendo::sdk::bindSession;
using quendo::sdk::yesNo;

namespace {

constexpr int kTalkWaitMs = 5000;
constexpr long kMaxAudioBytes = 64 * 1024;
constexpr int kWholeDevice = -1;

int64_t startTalk(int64_t login, int channel, KOSTRA_TalkDataCallback onAudio, void* user)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    // In the table before the device is asked, so its first audio finds the receiver.
    const auto talk = bound.sdk->talks().add(login, onAudio, user);
    if (!talk)
        return 0;
    Json::Value request(Json::objectValue);
    request["id"] = static_cast<Json::Int64>(talk->handle);
    request["channel"] = channel;
    const int result = bound->request("talk.open", std::move(request), {}, kTalkWaitMs);
    if (result != KOSTRA_OK) {
        bound.sdk->talks().remove(talk->handle);
        quendo::sdk::silenceTalk(bound.sdk->runner(), *talk);
        return quendo::sdk::failWith<int64_t>(result, 0);
    }
    quendo::sdk::setLastError(KOSTRA_OK);
    return talk->handle;
}

Json::Value talkId(int64_t handle)
{
    Json::Value json(Json::objectValue);
    json["id"] = static_cast<Json::Int64>(handle);
    return json;
}

} // namespace

extern "C" {

int64_t KOSTRA_StartVoiceCom_MR(int64_t login, KOSTRA_TalkDataCallback onAudio, void* user)
{
    return startTalk(login, kWholeDevice, onAudio, user);
}

int64_t KOSTRA_StartVoiceCom_NVR_IPC(int64_t login, int channel, KOSTRA_TalkDataCallback onAudio, void* user)
{
    if (channel < kWholeDevice)
        return quendo::sdk::failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    return startTalk(login, channel, onAudio, user);
}

KOSTRA_BOOL KOSTRA_VoiceComSendData(int64_t talkHandle, const char* data, long length)
{
    if (data == nullptr || length <= 0 || length > kMaxAudioBytes)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto talk = sdk->talks().find(talkHandle);
    if (!talk)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto session = sdk->session(talk->login);
    if (!session || !session->notify("talk.data", talkId(talkHandle), std::string(data, length)))
        return yesNo(KOSTRA_ERR_NOT_LOGGED_IN);
    return yesNo(KOSTRA_OK);
}

KOSTRA_BOOL KOSTRA_StopVoiceCom(int64_t talkHandle)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto talk = sdk->talks().remove(talkHandle);
    if (!talk)
        return yesNo(KOSTRA_OK); // nothing runs: the talk is stopped
    quendo::sdk::silenceTalk(sdk->runner(), *talk);
    if (const auto session = sdk->session(talk->login))
        session->notify("talk.close", talkId(talkHandle));
    return yesNo(KOSTRA_OK);
}

} // extern "C"
