// Writes tours, layouts, alarm settings, devices and index rows into the
// stores of the folder given as its argument, one after another, and prints
// a line for each write that has been reported as done, until it is killed.
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/TourStore.h"
#include "storage/ViewStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

void done(const char* kind, long long key)
{
    std::printf("%s %lld\n", kind, key);
    std::fflush(stdout);
}

template <std::size_t N> void name(char (&field)[N], long long n) { std::snprintf(field, N, "n%lld", n); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    CTourInfoManager tours;
    CViewProjectInfoManager views;
    CAlarmManager alarms;
    CDeviceInfoManager devices;
    CStorageManager index;
    if (!tours.reopen(folder) || !views.reopen(folder) || !alarms.open(folder) || !devices.reopen(folder)
        || !index.open(folder))
        return 1;
    for (long long n = 1;; ++n) {
        tagTarn_ProjectInfo tour{};
        name(tour.Name, n);
        for (tagTarn_WindowSlot& slot : tour.Windows)
            slot = {1, n, 1, 0};
        if (tours.appendProject(&tour))
            done("tour", tour.TourIndex);
        tagTarn_ViewProjectInfo view{};
        name(view.Name, n);
        if (views.appendProject(&view))
            done("view", view.ProjectID);
        AlarmSettings alarm = defaultAlarmSettings(static_cast<int>(n), 0);
        if (alarms.insertAlarm(&alarm))
            done("alarm", n);
        Tarn_DeviceInfo device{};
        name(device.Name, n);
        if (devices.insertDevice(&device, true))
            done("device", device.ID);
        TQ_RECORD_INFO record{};
        record.DevID = n;
        if (index.WriteRecordFile(record, QStringLiteral("/rec/%1").arg(n)))
            done("record", n);
    }
}
