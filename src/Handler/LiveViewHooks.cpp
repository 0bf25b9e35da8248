// What the tours and the record plans do to the live windows, carried out by
// the live-view handler.
#include "Handler/LiveViewHooks.h"

#include "Global/DataCenter.h"
#include "Global/Singleton.h"
#include "Handler/MonitorHandle.h"
#include "Handler/MonitorTours.h"
#include "Handler/TourWindows.h"
#include "connection/RealPlaySession.h"
#include "storage/RecordPlanWindows.h"

namespace {

constexpr int kReconnectingSubType = 1; // windows of this sub type are reopened after a lost link
constexpr int kUserSource = 0;
constexpr int kRecordPlanStream = 1;

class LiveTourWindows : public TourWindows {
public:
    void closeWindow(int window) override { monitor()->CloseVideobyWnd(window, false, kUserSource); }
    void openWindow(std::int64_t device, int channel, int window, int stream) override
    {
        monitor()->OpenVideo(static_cast<long>(device), channel, window, stream, kReconnectingSubType, true,
            true, true, kUserSource);
    }
    void closeAllWindows() override { monitor()->CloseAllVideo(); }

private:
    static CMonitorHandle* monitor() { return CMonitorHandle::Instance(); }
};

LiveTourWindows g_tourWindows;
tarn::SingletonSlot<CMonitorTours> g_tours;

} // namespace

CMonitorTours* CMonitorTours::Instance()
{
    return g_tours.get([] { return new CMonitorTours(g_tourWindows); });
}

void CMonitorTours::UnInstance() { g_tours.reset(); }

namespace tarn::handler {

void installRecordPlanWindowActions()
{
    storage::RecordPlanWindowActions actions;
    actions.closeWindow
        = [](int window) { CMonitorHandle::Instance()->CloseVideobyWnd(window, false, kUserSource); };
    actions.openWindow = [](std::int64_t device, int channel, int window) {
        CMonitorHandle::Instance()->OpenVideo(static_cast<long>(device), channel, window, kRecordPlanStream,
            kReconnectingSubType, true, false, true, kUserSource);
    };
    actions.reloadDeviceList = [] { CDataCenter::Instance()->ReadAllDevInfoFormDB(); };
    storage::setRecordPlanWindowActions(std::move(actions));
    CRealPlaySession::SetLiveWindowCloser(
        [](int window) { CMonitorHandle::Instance()->CloseVideobyWnd(window, false, kUserSource); });
}

void clearRecordPlanWindowActions()
{
    storage::setRecordPlanWindowActions({});
    CRealPlaySession::SetLiveWindowCloser(nullptr);
}

} // namespace tarn::handler
