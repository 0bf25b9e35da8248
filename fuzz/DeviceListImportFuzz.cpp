// A device list file from anyone, imported into a device table: the file's
// lines name tables, columns and values that reach SQL.
#include "FuzzInput.h"

#include "TarnUser.h"
#include "storage/DeviceStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The folder of the scratch database and of the imported file.
const QString& folder()
{
    static const QString path = [] {
        const std::string& file = tarn::fuzz::scratchFile("-devices");
        QDir().mkpath(QString::fromStdString(file));
        return QString::fromStdString(file);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The SQLite driver is a plugin, which only an application object loads.
    static QCoreApplication application(*argc, *argv);
    CDeviceInfoManager::m_deviceSource = Account_Local;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CDeviceInfoManager store;
    const std::string file = (folder() + QStringLiteral("/devices.backup")).toStdString();
    if (!tarn::fuzz::writeFile(file, data, size))
        return 0;
    // Each input starts from an empty table, so that one input's rows never
    // decide what the next one does.
    store.close();
    QFile::remove(folder() + QStringLiteral("/devices.db"));
    if (store.reopen(folder()))
        store.ImportDeviceDB(folder());
    return 0;
}
