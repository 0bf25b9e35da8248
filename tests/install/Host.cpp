// The least host: start the library, let it run for a moment, stop it; and
// use two of the classes it exports.
#include <SecurityCode.h>
#include <SettingsReader.h>
#include <TarnClient.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

void onMessage(tagTarn_MsgType type, int code, long device, int, int, char*, char*, unsigned long, void* user)
{
    std::printf("message %d/%d device %ld\n", static_cast<int>(type), code, device);
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::atomic<int> messages{0};
    const int init = Tarn_Client_Init(nullptr, onMessage, &messages, TarnClientType_Arden);
    QTimer::singleShot(500, &app, &QCoreApplication::quit);
    app.exec();
    const int uninit = Tarn_Client_UnInit();
    std::printf("init %d, uninit %d, %d messages\n", init, uninit, messages.load());
    const bool classes = CSettings(QStringLiteral("absent.ini")).value(QStringLiteral("a/b")).isEmpty()
        && !CSCHelper().MakeSecurityCode("admin", "pw").empty();
    return init == 0 && uninit == 0 && classes ? 0 : 1;
}
