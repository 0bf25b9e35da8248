#include "DeviceAvi.h"

#include <QStringList>

namespace tarn::test {

namespace {

constexpr int kHeaderBytes = 2048;
constexpr int kMoviSizeAt = 2040;
constexpr int kMoviDataAt = 2044;

} // namespace

bool writeDeviceAvi(const Clip& clip, const QString& path, bool complete)
{
    const QString stream = path + ".stream";
    if (!writeFile(stream, clip.stream) || runTool(AVI_RECORD_TOOL, QStringList{stream, path}) != 0)
        return false;
    if (complete)
        return true;
    QByteArray file = readFile(path);
    if (file.size() < kHeaderBytes)
        return false;
    const auto* size = reinterpret_cast<const std::uint8_t*>(file.constData()) + kMoviSizeAt;
    file.truncate(kMoviDataAt + static_cast<int>(tsf_get_le32(size)));
    file.replace(0, kHeaderBytes, QByteArray(kHeaderBytes, '\0'));
    return writeFile(path, file.constData(), static_cast<std::size_t>(file.size()));
}

} // namespace tarn::test
