// tarn-bench: measures the library as a host uses it, through the exported
// functions, against simulated devices in a process of their own. Prints a
// table of the figures, or with --json one object of them by name.
//   tarn-bench [--json] [FIGURE...]
// Run it inside a private network namespace (scripts/bench does).
#include "BareDecode.h"
#include "Figures.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

void printTable(const std::map<std::string, std::optional<double>>& values)
{
    std::printf("| name | work | must reach | measured |\n|---|---|---|---|\n");
    for (const auto& figure : tarn::bench::figures()) {
        const auto it = values.find(figure.name);
        if (it == values.end())
            continue;
        char measured[32] = "not measured";
        if (it->second)
            std::snprintf(measured, sizeof measured, "%.3f", *it->second);
        std::printf("| %s | %s | %s | %s |\n", figure.name, figure.work, figure.limit, measured);
    }
}

void printJson(const std::map<std::string, std::optional<double>>& values)
{
    std::printf("{");
    const char* separator = "";
    for (const auto& [name, value] : values) {
        if (value)
            std::printf("%s\"%s\": %.6f", separator, name.c_str(), *value);
        else
            std::printf("%s\"%s\": null", separator, name.c_str());
        separator = ", ";
    }
    std::printf("}\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], tarn::bench::kBareDecodeArgument) == 0)
        return tarn::bench::runBareDecode(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool json = false;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else
            wanted.emplace_back(argv[i]);
    }
    // The measurements run on a thread of their own: the application's
    // thread runs its event loop, where the library delivers pictures.
    std::map<std::string, std::optional<double>> values;
    std::thread measuring([&] {
        for (const auto& figure : tarn::bench::figures()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), figure.name) == wanted.end())
                continue;
            std::fprintf(stderr, "tarn-bench: measuring %s\n", figure.name);
            values[figure.name] = figure.measure();
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    measuring.join();
    json ? printJson(values) : printTable(values);
    return 0;
}
