// Tour groups, tour projects and view layouts as the host reaches them.
#include "TarnTours.h"

#include "ApiSupport.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Handler/MonitorHandle.h"
#include "Handler/MonitorTours.h"
#include "TarnErrors.h"

namespace {

int runStatusIs(CMonitorTours::RunStatus status)
{
    const tarn::api::Call call;
    return call && CMonitorHandle::Instance()->GetSysRunStatus() == status ? 1 : 0;
}

CDataCenter* dataStore() { return CDataCenter::Instance(); }

enum WalkResult : int { Copied = 1, WalkEnd = -2 };

// A walk step: the record copied, -1 for a null record, -2 at the end.
template <typename Record> int walkStep(const Record* found, Record* out)
{
    if (!out)
        return TARN_CLIENT_ERROR_PARAM;
    if (!found)
        return WalkEnd;
    *out = *found;
    return Copied;
}

// A lookup: the record copied (1), none (0), a null record (-1).
template <typename Record> int lookup(const Record* found, Record* out)
{
    if (!out)
        return TARN_CLIENT_ERROR_PARAM;
    if (!found)
        return 0;
    *out = *found;
    return 1;
}

// The live windows a layout may name end below this number.
constexpr int kLayoutWindowLimit = 499;

} // namespace

TARN_API int Tarn_Client_GetFirstTourGroup(Tarn_TourGroupInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetFirstTourGroupInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetNextTourGroup(Tarn_TourGroupInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetNextTourGroupInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetTourGroup(int id, Tarn_TourGroupInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return lookup(out ? dataStore()->GetTourGroupInfo(id) : nullptr, out);
}

TARN_API int Tarn_Client_AppendTourGroup(Tarn_TourGroupInfo* group)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->AddTourGroupIInfo(group);
}

TARN_API int Tarn_Client_EditTourGroup(int id, Tarn_TourGroupInfo* group)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->EditTourGroupInfo(id, group);
}

TARN_API int Tarn_Client_RemoveTourGroup(int id)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->RemoveTourGroupInfo(id);
}
TARN_API int Tarn_Client_GetTourGroupCount(void)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->GetTourGroupCount();
}
TARN_API int Tarn_Client_GetTourProjectsCount(void)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->GetTourProjectsCount();
}

TARN_API int Tarn_Client_GetTourProjectsCountByGroupID(int group)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->getTourProjectsCountByGroupID(group);
}

TARN_API int Tarn_Client_GetFirstTourProject(tagTarn_ProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetFirstProjectInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetNextTourProject(tagTarn_ProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetNextProjectInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetTourProject(int tourIndex, tagTarn_ProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return lookup(out ? dataStore()->GetProjectInfo(tourIndex) : nullptr, out);
}

TARN_API int Tarn_Client_AppendTourProject(tagTarn_ProjectInfo* project)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->AddProjectInfo(project);
}

TARN_API int Tarn_Client_EditTourProject(int tourIndex, tagTarn_ProjectInfo* project)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->EditProjectInfo(tourIndex, project);
}

TARN_API int Tarn_Client_RemoveTourProject(int tourIndex)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->RemoveProjectInfo(tourIndex);
}

TARN_API int Tarn_Client_CreateViewProject(const char* name, const char* path, int firstWindow, int count)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    // A layout holds 64 slots; a longer range would index past them.
    if (!name || !path || firstWindow < 0 || count < 0 || count > kTarnLayoutWindowCount
        || firstWindow + count > kLayoutWindowLimit)
        return TARN_CLIENT_ERROR_PARAM;
    tagTarn_ViewProjectInfo layout{};
    tarn::api::copyText(layout.Path, path);
    tarn::api::copyText(layout.Name, name);
    // The name as it is stored, cut to its field: a longer one must not slip past a layout of that name.
    if (dataStore()->GetViewProjectInfo(layout.Name))
        return TARN_CLIENT_ERROR_VIEW_NAMEHASEXIST;
    layout.WindowMode = count;
    bool anyPlaying = false;
    for (int i = 0; i < count; ++i) {
        const CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlayWndInfo(firstWindow + i);
        if (!window || window->GetStatus() != EnumPlayStatus::Playing)
            continue;
        layout.Windows[i] = {
            1, static_cast<std::int64_t>(window->GetDeviceID()), window->GetChannel(), window->GetRealType()};
        anyPlaying = true;
    }
    if (!anyPlaying)
        return TARN_CLIENT_ERROR_NO_WINDOW;
    return dataStore()->AddViewProjectInfo(&layout);
}

TARN_API int Tarn_Client_GetFirstViewProject(tagTarn_ViewProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetFirstViewProjectInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetNextViewProject(tagTarn_ViewProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return walkStep(out ? dataStore()->GetNextViewProjectInfo() : nullptr, out);
}

TARN_API int Tarn_Client_GetViewProject(int id, tagTarn_ViewProjectInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return lookup(out ? dataStore()->GetViewProjectInfo(id) : nullptr, out);
}

TARN_API int Tarn_Client_RemoveViewProject(int id)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->RemoveViewProjectInfo(id);
}

TARN_API int Tarn_Client_StartTour(int baseWindow, int group)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CMonitorHandle::Instance()->StartProject(baseWindow, group) ? 1 : 0;
}

TARN_API int Tarn_Client_StopTour(void)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CMonitorHandle::Instance()->StopProject() ? 1 : 0;
}

TARN_API int Tarn_Client_IsTouring(void)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return runStatusIs(CMonitorTours::Touring);
}

TARN_API int Tarn_Client_IsAlarmLinking(void)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return runStatusIs(CMonitorTours::AlarmLinking);
}
