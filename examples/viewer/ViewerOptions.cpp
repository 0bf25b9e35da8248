/*
 * Turns the argument list into a ViewerOptions, or into a text in `error` that main prints before
 * it exits with 2. Parsing stops at the first problem: unknown options, then a request for help,
 * then the devices, then the remaining values. Options that were not given keep the defaults of
 * the struct.
 */
#include "ViewerOptions.h"

#include <QCommandLineParser>

namespace {

constexpr int kMaxPort = 65535;

std::optional<ViewerOptions::Device> parseDevice(const QString& text)
{
    // The last colon splits the text, so an address that itself contains colons stays whole.
    // "cam:8000" gives "cam" and 8000; ":8000" has its colon at 0 and is refused for its empty
    // address.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    // An empty or non-numeric port leaves `ok` false, so "cam:" is refused, as are 0 and 65536.
    if (!ok || port < 1 || port > kMaxPort)
        return std::nullopt;
    return ViewerOptions::Device{text.left(colon), port};
}

} // namespace

std::optional<ViewerOptions> parseViewerOptions(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the live channels of devices in a grid."));
    parser.addHelpOption();
    const QCommandLineOption device(QStringLiteral("device"),
        QStringLiteral("A device to show (repeatable)."), QStringLiteral("ADDR:PORT"));
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("The devices' user (admin)."), QStringLiteral("NAME"));
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("The devices' password (empty)."), QStringLiteral("TEXT"));
    const QCommandLineOption operatorOption(QStringLiteral("operator"),
        QStringLiteral("The library's user to log in as (admin:qorvu)."), QStringLiteral("NAME:PASSWORD"));
    const QCommandLineOption sub(QStringLiteral("sub"), QStringLiteral("Show the sub streams."));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
        QStringLiteral("End after N seconds and print the pictures of each window."), QStringLiteral("N"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
        QStringLiteral("Save the grid when the run ends."), QStringLiteral("FILE"));
    parser.addOptions({device, user, password, operatorOption, sub, seconds, screenshot});
    // parse() only reports, where process() would print and exit by itself. That is why the error
    // text and the help are handled here.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    // Help returns nothing, like an error, and comes before the device check, so that --help works
    // without a --device.
    if (parser.isSet(QStringLiteral("help"))) {
        error = parser.helpText();
        return std::nullopt;
    }

    ViewerOptions options;
    for (const QString& text : parser.values(device)) {
        const auto parsed = parseDevice(text);
        if (!parsed) {
            error = QStringLiteral("--device wants ADDR:PORT, not \"%1\"").arg(text);
            return std::nullopt;
        }
        options.devices.append(*parsed);
    }
    if (options.devices.isEmpty()) {
        error = QStringLiteral("name at least one --device ADDR:PORT");
        return std::nullopt;
    }
    if (parser.isSet(user))
        options.deviceUser = parser.value(user);
    options.devicePassword = parser.value(password);
    if (parser.isSet(operatorOption)) {
        const QString value = parser.value(operatorOption);
        // The first colon splits here, so the password may contain more of them: "ann:a:b" gives
        // "ann" and "a:b". Without a colon the password becomes empty and the default one is not
        // kept.
        const int colon = value.indexOf(QLatin1Char(':'));
        options.operatorName = colon < 0 ? value : value.left(colon);
        options.operatorPassword = colon < 0 ? QString() : value.mid(colon + 1);
    }
    options.stream = parser.isSet(sub) ? 1 : 0;
    if (parser.isSet(seconds)) {
        bool ok = false;
        options.seconds = parser.value(seconds).toInt(&ok);
        // 0 is refused because it stands for running until the window is closed.
        if (!ok || options.seconds < 1) {
            error = QStringLiteral("--seconds wants a whole number above 0");
            return std::nullopt;
        }
    }
    options.screenshot = parser.value(screenshot);
    return options;
}
