// tarn-soak: a long run of the library as a host drives it, against
// simulated devices that drop, hang and return. See --help, and scripts/soak,
// which runs it in a private network namespace.

#include "SoakRun.h"

#include <QApplication>
#include <QTemporaryDir>

#include <net/if.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The library pings, sweeps and broadcasts: the run may only see the
// loop-back interface and the test LAN that scripts/soak makes.
bool onlyPrivateInterfaces()
{
    struct if_nameindex* names = ::if_nameindex();
    if (names == nullptr)
        return false;
    bool only = true;
    for (struct if_nameindex* it = names; it->if_index != 0; ++it) {
        if (std::strcmp(it->if_name, "lo") != 0 && std::strncmp(it->if_name, "soak", 4) != 0)
            only = false;
    }
    ::if_freenameindex(names);
    return only;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = tarn::soak::parseSoakOptions(argc, argv, error);
    if (!options) {
        std::fputs(error.empty() ? tarn::soak::soakHelp() : ("tarn-soak: " + error + "\n").c_str(),
            error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (!onlyPrivateInterfaces()) {
        std::fprintf(
            stderr, "tarn-soak: refusing to run outside a private network namespace (scripts/soak)\n");
        return 2;
    }
    // A dropped device's pipe refuses its commands; that must not end the run.
    ::signal(SIGPIPE, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir scratch;
    const bool kept = !options->folder.empty();
    const std::string folder = kept ? options->folder : scratch.path().toStdString();
    int status = 0;
    std::thread run([&] {
        status = tarn::soak::runSoak(*options, folder);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    run.join();
    if (status != 0 && !kept) {
        scratch.setAutoRemove(false);
        std::fprintf(stderr, "tarn-soak: the run's files are kept in %s\n", folder.c_str());
    }
    return status;
}
