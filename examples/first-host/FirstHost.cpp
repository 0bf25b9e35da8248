// The least host that shows a camera: it logs in as the library's first
// administrator, adds one device once the user's data has been read, opens
// its first channel in live window 0 once the device is online, and counts
// the pictures until SECONDS seconds after the open was told and the first
// picture came. A failed login ends the run at once.
//   tarn-first-host ADDRESS PORT DEVICE_PASSWORD [SECONDS]
#include <TarnClient.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// The object whose address is the window's handle: the library calls its
// slot on this object's thread, once per picture (planar YUV 4:2:0 that
// belongs to the library only during the call).
class Window : public QObject {
    Q_OBJECT
public slots:
    void slot_BufferChange(unsigned long buffer, int width, int height, int length)
    {
        if (buffer <= 1 || length != width * height * 3 / 2)
            return; // (1, 1, 1, 1) and (0, 0, 0, 0) are marks, not pictures
        ++pictures;
        countOnce();
    }

public:
    void opened()
    {
        m_opened = true;
        countOnce();
    }

    int seconds = 10;
    std::atomic<int> pictures{0};

private:
    // The open's message and the first picture come on different roads.
    void countOnce()
    {
        if (m_opened && pictures > 0 && !m_counting) {
            m_counting = true;
            QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        }
    }

    bool m_opened = false;
    bool m_counting = false;
};

static char** g_argv;
static Window* g_window;
static std::atomic<long> g_device{0};

// Runs on the library's threads; calling the library from here is allowed,
// except for the calls that wait (such as adding and removing devices),
// which go to the main thread.
static void onMessage(
    tagTarn_MsgType type, int code, long device, int, int p3, char*, char*, unsigned long, void*)
{
    if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_ALL_DATA_READ) {
        QMetaObject::invokeMethod(qApp, [] {
            g_device = Tarn_Client_AddDeviceByIP(g_argv[1], std::atoi(g_argv[2]), "admin", g_argv[3],
                Tarn_Vendor_Own, nullptr, 0, 0, Tarn_DeviceCamera, Tarn_AddDevice_CheckedLogin);
            std::printf("device %ld added\n", g_device.load());
        });
    }
    if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_LOGIN_RESULT) {
        std::printf("device %ld login: %d\n", device, p3);
        if (p3 == 1)
            Tarn_Client_StartPreview(device, 0, 0, 0, 0); // window 0, channel 0, main stream
        else
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit); // no picture will come
    }
    if (type == TARN_MSG_PREVIEW && code == TARN_PREVIEW_OPEN_RESULT) {
        std::printf("device %ld channel opened\n", device);
        QMetaObject::invokeMethod(g_window, [] { g_window->opened(); });
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT DEVICE_PASSWORD [SECONDS]\n", argv[0]);
        return 2;
    }
    g_argv = argv;

    Window window;
    g_window = &window;
    if (argc > 4)
        window.seconds = std::atoi(argv[4]);
    Tarn_Client_Init(nullptr, onMessage, nullptr, TarnClientType_Arden);
    Tarn_Client_CreatePlayWindow(0, &window, Tarn_Window_Live);
    if (Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr) != 1) {
        std::fprintf(stderr, "login failed\n");
        Tarn_Client_UnInit();
        return 1;
    }
    app.exec();

    if (g_device > 0)
        Tarn_Client_RemoveDevice(g_device);
    Tarn_Client_UnInit();
    std::printf("%d pictures\n", window.pictures.load());
    return window.pictures > 0 ? 0 : 1;
}

#include "FirstHost.moc"
