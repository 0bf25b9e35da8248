#include "connection/DownloadNames.h"

#include <FreeName.h>

#include <QFile>

namespace tarn::download {
namespace {

using tarn::wholefile::Claim;

// A download writes "<name>.part" while it runs; that file is the claim.
std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

QString takeName(const QString& folder, const QString& stem, const QString& extension)
{
    const std::string name
        = wholefile::claimFreeName(local(folder + QLatin1Char('/') + stem + extension), Claim::PartFile);
    return QFile::decodeName(name.c_str());
}

void releaseName(const QString& path)
{
    if (!path.isEmpty())
        wholefile::dropClaim(local(path), Claim::PartFile);
}

} // namespace tarn::download
