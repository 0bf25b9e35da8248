// A host that only runs the application object: it prints whether it listens
// for later instances and every word they hand over, and ends when its
// standard input closes.
#include "Global/MyApplication.h"

#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    CMyApplication app(argc, argv);
    QObject::connect(
        &app, &CMyApplication::resetApp, [](const QString& word) { say("word [" + word + "]"); });
    say(app.isFirstInstance() ? "listening" : "not listening");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    return app.exec();
}
