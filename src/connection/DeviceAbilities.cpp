#include "connection/DeviceAbilities.h"

#include "connection/JsonReply.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kSystemFunction = "SystemFunction";
constexpr const char* kOtherFunction = "OtherFunction";
constexpr const char* kNameMember = "Name";
constexpr int kTalkSupported = 1;

} // namespace

bool abilityFlag(const Json::Value& otherFunction, const char* name)
{
    const Json::Value* value = tarn::json::member(otherFunction, name);
    if (value == nullptr)
        return false;
    if (const auto set = tarn::json::toBool(*value))
        return *set;
    return tarn::json::toNumber(*value).value_or(0) != 0;
}

bool applySystemFunction(const Json::Value& document, Tarn_DeviceInfo& out)
{
    const Json::Value& functions = tarn::json::at(tarn::json::at(document, kSystemFunction), kOtherFunction);

    out.SupportNetDetect = abilityFlag(functions, "SupportNetDetect");
    out.SupportSysRemoteCtrl = abilityFlag(functions, "SupportSysRemoteCtrl");
    out.SupportCoaxialParamCtrl = abilityFlag(functions, "SupportCoaxialParamCtrl");
    const bool camera = out.DeviceType == Tarn_DeviceCamera;
    if (camera)
        out.SupportScaleTwoLens = abilityFlag(functions, "SupportScaleTwoLens");
    out.SupportMultiLensJoin = camera && abilityFlag(functions, "SupportMultiLensJoin");
    out.SupportGunBallTwoSensorCamera = camera && abilityFlag(functions, "SupportGunBallTwoSensorCamera");
    out.SupportMultiLensLinkageSplitScreen
        = camera && abilityFlag(functions, "SupportMultiLensLinkageSplitScreen");
    out.SupportMultiLensSplicingWfsRecordStream
        = camera && abilityFlag(functions, "SupportMultiLensSplicingWfsRecordStream");
    return !camera && abilityFlag(functions, "SupportAcrossIPCTalk");
}

void applyChannelTalk(const Json::Value& document, Tarn_DeviceInfo& out)
{
    out.SupportAcrossIPCTalk = 0;
    std::memset(out.IpcTalk, 0, sizeof out.IpcTalk);
    const auto name = tarn::json::textMember(document, kNameMember);
    const Json::Value* listed = name ? tarn::json::arrayMember(document, *name) : nullptr;
    if (listed == nullptr)
        return;
    const Json::Value& channels = *listed;
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(channels.size(), sizeof out.IpcTalk);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        if (tarn::json::toInt(channels[i]) == kTalkSupported) {
            out.IpcTalk[i] = 1;
            out.SupportAcrossIPCTalk = 1;
        }
    }
}

bool parseDeviceJson(const char* text, std::size_t length, Json::Value& out)
{
    auto parsed = tarn::config::parseJson(std::string_view(text, strnlen(text, length)));
    if (!parsed)
        return false;
    out = std::move(*parsed);
    return true;
}
