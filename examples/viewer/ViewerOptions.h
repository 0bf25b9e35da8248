#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line of tarn-viewer.
struct ViewerOptions {
    struct Device {
        QString address;
        int port = 0;
    };
    QList<Device> devices; // --device ADDR:PORT, in order
    QString deviceUser = QStringLiteral("admin");
    QString devicePassword; // the devices' password
    QString operatorName = QStringLiteral("admin");
    QString operatorPassword = QStringLiteral("qorvu"); // the library's first administrator
    int stream = 0;                                     // 0 main, 1 sub
    int seconds = 0;                                    // 0: run until the window is closed
    QString screenshot;                                 // saved when the run ends
};

// The options of `arguments` (the program name first), or nothing with the
// reason in `error`.
std::optional<ViewerOptions> parseViewerOptions(const QStringList& arguments, QString& error);
