#include "Viewer.h"

#include "PictureCell.h"

#include <QMetaObject>
#include <QPixmap>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kLoggedIn = 1;
constexpr int kReplaceWhatPlays = 0;

QByteArray local(const QString& text) { return text.toLocal8Bit(); }

} // namespace

Viewer::Viewer(ViewerOptions options)
    : m_options(std::move(options))
    , m_grid(new QGridLayout(this))
{
    setWindowTitle(QStringLiteral("tarn-viewer"));
    m_grid->setSpacing(2);
    m_grid->setContentsMargins(2, 2, 2, 2);
    setStyleSheet(QStringLiteral("background: #202020"));
}

Viewer::~Viewer()
{
    if (m_started)
        Tarn_Client_UnInit();
}

bool Viewer::start(QString& error)
{
    if (Tarn_Client_Init(nullptr, &Viewer::hostCallback, this, TarnClientType_Arden) != 0) {
        error = QStringLiteral("the library did not start");
        return false;
    }
    m_started = true;
    const int login = Tarn_Client_UserLogin(local(m_options.operatorName).constData(),
        local(m_options.operatorPassword).constData(), Tarn_Login_Local, nullptr);
    if (login != 1) {
        error = QStringLiteral("logging in as %1 failed (%2)").arg(m_options.operatorName).arg(login);
        return false;
    }
    return true;
}

int Viewer::finish()
{
    bool everyWindowGotPictures = true;
    for (const auto& [key, cell] : m_cells) {
        std::printf("window %d  %s: %llu pictures\n", cell->window(), local(cell->title()).constData(),
            static_cast<unsigned long long>(cell->pictures()));
        everyWindowGotPictures = everyWindowGotPictures && cell->pictures() > 0;
    }
    if (!m_options.screenshot.isEmpty()) {
        if (grab().save(m_options.screenshot))
            std::printf("screenshot: %s\n", local(m_options.screenshot).constData());
        else
            std::fprintf(stderr, "tarn-viewer: cannot write %s\n", local(m_options.screenshot).constData());
    }
    std::fflush(stdout);
    if (m_started) {
        Tarn_Client_UnInit();
        m_started = false;
    }
    return everyWindowGotPictures ? 0 : 1;
}

void Viewer::hostCallback(
    tagTarn_MsgType type, int code, long p1, int p2, int p3, char*, char*, unsigned long n, void* user)
{
    auto* viewer = static_cast<Viewer*>(user);
    const Message message{type, code, p1, p2, p3, static_cast<long long>(static_cast<long>(n))};
    QMetaObject::invokeMethod(
        viewer, [viewer, message] { viewer->onMessage(message); }, Qt::QueuedConnection);
}

void Viewer::onMessage(const Message& m)
{
    if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_ALL_DATA_READ) {
        addDevices();
    } else if (m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT) {
        onLogin(m.device, m.p3);
    } else if (m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LINK_LOST) {
        setDeviceState(m.device, QStringLiteral("offline"));
    } else if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_OPENED) {
        if (PictureCell* cell = cellOfWindow(m.p3))
            setState(cell, QStringLiteral("playing"));
    } else if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_CLOSED) {
        if (PictureCell* cell = cellOfWindow(m.p3))
            setState(cell, m.n < 0 ? QStringLiteral("failed %1").arg(m.n) : QStringLiteral("closed"));
    } else if (m.type == TARN_MSG_PREVIEW && m.code == TARN_PREVIEW_DEVICE_LOST) {
        if (PictureCell* cell = cellOfWindow(m.p3))
            setState(cell, QStringLiteral("lost"));
    }
}

void Viewer::addDevices()
{
    // The viewer's device list is its command line: what an earlier run
    // stored goes first.
    Tarn_Client_RemoveAllDevice();
    long notAdded = 0; // cells of devices that could not be added get keys below 0
    for (const ViewerOptions::Device& device : m_options.devices) {
        const QString name = QStringLiteral("%1:%2").arg(device.address).arg(device.port);
        const long id = Tarn_Client_AddDeviceByIP(local(device.address).constData(), device.port,
            local(m_options.deviceUser).constData(), local(m_options.devicePassword).constData(),
            Tarn_Vendor_Own, local(name).constData(), 0, 0, Tarn_DeviceCamera, Tarn_AddDevice_CheckedLogin);
        const long key = id > 0 ? id : --notAdded;
        m_deviceNames[key] = name;
        // Channel 0 stands for the device until its login tells the channel count.
        PictureCell* cell = cellOf(key, 0);
        if (id > 0) {
            setState(cell, QStringLiteral("connecting"));
        } else {
            std::fprintf(stderr, "tarn-viewer: adding %s failed (%ld)\n", local(name).constData(), id);
            setState(cell, QStringLiteral("not added %1").arg(id));
        }
    }
}

void Viewer::onLogin(long device, int result)
{
    if (device <= 0 || !m_deviceNames.count(device))
        return;
    if (result != kLoggedIn) {
        setDeviceState(device, QStringLiteral("offline %1").arg(result));
        return;
    }
    Tarn_DeviceInfo info{};
    const int channels
        = Tarn_Client_GetDeviceInfo(device, &info) == 1 ? info.AnalogChan + info.DigitalChan : 1;
    for (int channel = 0; channel < std::max(channels, 1); ++channel) {
        PictureCell* cell = cellOf(device, channel);
        setState(cell, QStringLiteral("opening"));
        cell->expectFirstPicture();
        Tarn_Client_StartPreview(device, cell->window(), channel, m_options.stream, kReplaceWhatPlays);
    }
    relayout();
}

void Viewer::setDeviceState(long device, const QString& state)
{
    for (const auto& [key, cell] : m_cells) {
        if (key.first == device)
            setState(cell, state);
    }
}

void Viewer::setState(PictureCell* cell, const QString& state)
{
    if (cell->state() == state)
        return;
    cell->setState(state);
    std::printf(
        "window %d  %s: %s\n", cell->window(), local(cell->title()).constData(), local(state).constData());
    std::fflush(stdout);
}

PictureCell* Viewer::cellOfWindow(int window) const
{
    for (const auto& [key, cell] : m_cells) {
        if (cell->window() == window)
            return cell;
    }
    return nullptr;
}

PictureCell* Viewer::cellOf(long device, int channel)
{
    const auto found = m_cells.find({device, channel});
    if (found != m_cells.end())
        return found->second;
    const QString title = QStringLiteral("%1 ch %2").arg(m_deviceNames[device]).arg(channel + 1);
    auto* cell = new PictureCell(m_nextWindow++, title, this);
    connect(cell, &PictureCell::firstPicture, this,
        [this, cell] { setState(cell, QStringLiteral("receiving")); });
    Tarn_Client_CreatePlayWindow(cell->window(), cell, Tarn_Window_Live);
    m_cells[{device, channel}] = cell;
    relayout();
    return cell;
}

void Viewer::relayout()
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_cells.size()))));
    int index = 0;
    for (const auto& [key, cell] : m_cells) {
        m_grid->removeWidget(cell);
        m_grid->addWidget(cell, index / columns, index % columns);
        ++index;
    }
}
