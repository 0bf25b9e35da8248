// A host process that knows the library only by its public header: it logs
// in to a camera, shows it in a live window, records it by hand and by the
// weekly plan, and then waits to be killed while both recordings run.
//   tarn_record_crash_host PORT PASSWORD MANUAL_FOLDER PLAN_DISK
// It prints "recording <pictures>" once both files have grown for a few
// seconds, <pictures> being those the window showed since both files began.
#include "TarnClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWindow = 3;
constexpr int kRecordMs = 5000;
constexpr int kLimitMs = 20000;

std::atomic<int> g_allDataRead{0};
std::atomic<int> g_loggedIn{0};

void onMessage(tagTarn_MsgType type, int code, long, int, int p3, char*, char*, unsigned long, void*)
{
    if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_ALL_DATA_READ)
        ++g_allDataRead;
    if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_LOGIN_RESULT && p3 == 1)
        ++g_loggedIn;
}

class Window : public QObject {
    Q_OBJECT
public:
    std::atomic<int> pictures{0};

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int, int, int)
    {
        if (buffer > 1)
            ++pictures;
    }
};

template <class Condition> bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(kLimitMs))
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

bool hasFile(const QString& folder) { return !QDir(folder).entryList({"*.avi"}, QDir::Files).isEmpty(); }

int fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    QApplication app(argc, argv);
    const int port = std::atoi(argv[1]);
    const QString manualFolder = QString::fromLocal8Bit(argv[3]);
    const QString disk = QString::fromLocal8Bit(argv[4]);
    Tarn_Client_Init(nullptr, &onMessage, nullptr, TarnClientType_Arden);
    if (Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr) != 1
        || !waitFor([] { return g_allDataRead.load() > 0; }))
        return fail("no login");
    const long device = Tarn_Client_AddDeviceByIP(
        "127.0.0.1", port, "admin", argv[2], 0, "Hall", 0, 0, 0, Tarn_AddDevice_CheckedLogin);
    if (device <= 0 || !waitFor([] { return g_loggedIn.load() > 0; }))
        return fail("the camera did not log in");

    Window window;
    Tarn_Client_CreatePlayWindow(kWindow, &window, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
    if (!waitFor([&] { return window.pictures.load() > 0; }))
        return fail("no pictures");

    const QByteArray folder = manualFolder.toLocal8Bit();
    if (Tarn_Client_StartManualRecord(kWindow, 0, folder.constData()) != 1)
        return fail("the manual recording did not start");
    RecordSettings settings;
    Tarn_Client_GetRecordSettings(&settings);
    settings.Disks = {disk.toLocal8Bit().toStdString()};
    Tarn_Client_SetRecordSettings(&settings);
    RecordPlanUnit plan{};
    plan.Wnd = kWindow;
    plan.Enable = true;
    plan.bDaysWeek = 1;
    Tarn_Client_SetRecordPlan(&plan);

    const QString manualFiles = QDir(manualFolder).filePath(QString::number(kWindow + 1));
    const QString planFiles = QDir(disk).filePath("Records/Local Records/Ch1_Hall");
    if (!waitFor([&] { return hasFile(manualFiles) && hasFile(planFiles); }))
        return fail("the recordings did not begin");
    const int before = window.pictures.load();
    QElapsedTimer recording;
    recording.start();
    waitFor([&] { return recording.hasExpired(kRecordMs); });
    std::printf("recording %d\n", window.pictures.load() - before);
    std::fflush(stdout);
    for (;;)
        pause();
}

#include "RecordCrashHost.moc"
