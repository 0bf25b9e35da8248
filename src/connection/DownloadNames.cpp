#include "connection/DownloadNames.h"

#include <QFileInfo>

#include <mutex>
#include <set>

namespace tarn::download {
namespace {

std::mutex g_mutex;
std::set<QString> g_taken;

// A download writes "<name>.part" while it runs; that file counts as the name.
bool onDisk(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part"));
}

} // namespace

QString takeName(const QString& folder, const QString& stem, const QString& extension)
{
    const QString base = folder + QLatin1Char('/') + stem;
    std::lock_guard lock(g_mutex);
    QString path = base + extension;
    for (int n = 2; g_taken.count(path) != 0 || onDisk(path); ++n)
        path = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(extension);
    g_taken.insert(path);
    return path;
}

void releaseName(const QString& path)
{
    std::lock_guard lock(g_mutex);
    g_taken.erase(path);
}

} // namespace tarn::download
