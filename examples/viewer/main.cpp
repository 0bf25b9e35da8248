// tarn-viewer: a small host of the library. It shows the live channels of the
// devices named on the command line in a grid; see README.md beside it.

#include "Viewer.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Without a display the viewer draws off-screen, so that it can run on a
// server and still save its grid.
void chooseOffscreenWithoutDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the run as --seconds does: the counts are printed
// and the grid saved. The handler only writes a byte, which the event loop
// reads.
void quitOnSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QApplication::quit);
    struct sigaction action { };
    action.sa_handler = onSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    quitOnSignals(app);
    QString error;
    const auto options = parseViewerOptions(QApplication::arguments(), error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }

    Viewer viewer(*options);
    viewer.resize(1280, 720);
    viewer.show();
    if (!viewer.start(error)) {
        std::fprintf(stderr, "tarn-viewer: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    if (options->seconds > 0)
        QTimer::singleShot(options->seconds * 1000, &app, &QApplication::quit);
    app.exec();
    return viewer.finish();
}
