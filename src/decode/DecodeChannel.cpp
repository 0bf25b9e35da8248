/*
 * Links a decode port to its host object. Pictures and marks go through one PictureRoute, while
 * the fish type signal is connected separately through a FishForward shared with lookups queued to
 * the GUI thread. Both links end in detachHost.
 */
#include "decode/DecodeChannel.h"

#include "Global/Log.h"
#include "decode/PictureRoute.h"

#include "Talvo.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace tarn::decode {

// The forwarding of sig_setVRFishType to a host widget. Widgets are looked up
// and connected on the GUI thread only; the channel's destructor clears
// `channel` so that a lookup still queued finds nothing.
struct FishForward {
    std::mutex mutex;
    CDecodeChannel* channel = nullptr;
    void* window = nullptr; // the latest binding; an older queued lookup gives way
    QMetaObject::Connection connection;
};

} // namespace tarn::decode

using tarn::decode::FishForward;
using tarn::decode::PictureRoute;

namespace {

constexpr unsigned long kBoundMark = 1;
constexpr unsigned long kStoppedMark = 0;

void rewireFishType(const std::shared_ptr<FishForward>& fish, void* window)
{
    // Held until the connection is made: detachHost needs the same lock, so the channel cannot go
    // away in between. If A and then B are bound before A's queued lookup runs, that lookup finds
    // B in `window` and leaves the connection to B's own.
    std::lock_guard lock(fish->mutex);
    if (!fish->channel || fish->window != window)
        return;
    QObject::disconnect(fish->connection);
    fish->connection = {};
    if (QWidget* widget = QWidget::find(reinterpret_cast<WId>(window)))
        fish->connection = QObject::connect(fish->channel, SIGNAL(sig_setVRFishType(int, int, int)), widget,
            SIGNAL(sig_setVRFishType(int, int, int)));
}

} // namespace

CDecodeChannel::CDecodeChannel(int port)
    : m_nPort(port)
    , m_route(std::make_unique<PictureRoute>(this))
    , m_fish(std::make_shared<FishForward>())
{
    m_fish->channel = this;
}

CDecodeChannel::~CDecodeChannel()
{
    detachHost();
    qCDebug(lcMedia) << "~CDecodeChannel() SAFE_DELETE(m_pRealData)" << m_nPort.load();
}

// May run twice, from a derived class and again from the destructor. Afterwards m_route is null
// and the methods that use it do not check, so binding, pictures and marks must have ended before.
void CDecodeChannel::detachHost()
{
    {
        std::lock_guard lock(m_fish->mutex);
        m_fish->channel = nullptr;
    }
    m_route.reset();
}

void CDecodeChannel::AddHWnd(void* window)
{
    if (!window)
        return;
    // Bound before the mark is posted, so that the mark goes to the new host object.
    m_route->bind(static_cast<QObject*>(window));
    m_hWnd = window;
    m_route->postMark(kBoundMark);
    qCDebug(lcMedia) << "emit sig_bufferChanged(1,1,1,1)";
    forwardFishType(window);
}

void CDecodeChannel::forwardFishType(void* window)
{
    {
        std::lock_guard lock(m_fish->mutex);
        m_fish->window = window;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // QWidget::find needs a widget application; under a plain QCoreApplication nothing is
    // forwarded.
    if (!qobject_cast<QApplication*>(app))
        return;
    if (QThread::currentThread() == app->thread()) {
        rewireFishType(m_fish, window);
        return;
    }
    // The lambda shares ownership of the FishForward and captures no channel pointer, so it may
    // run after the channel is gone.
    QMetaObject::invokeMethod(
        app, [fish = m_fish, window] { rewireFishType(fish, window); }, Qt::QueuedConnection);
}

void* CDecodeChannel::GetHWnd() { return m_hWnd; }

bool CDecodeChannel::DrawRectangle(void*, QPoint, QPoint) { return false; }

bool CDecodeChannel::RegionEnlarge(void*, QPoint, QPoint, int, int, bool, long) { return false; }

bool CDecodeChannel::ChangedPort(int port)
{
    m_nPort = port;
    return true;
}

int CDecodeChannel::GetCurPort() { return m_nPort; }

void CDecodeChannel::SendVideoDataToUI(unsigned char* frame, int width, int height, int length)
{
    if (!frame || length <= 0)
        return;
    // The stored size only limits the log to changes of size; every picture that passed the check
    // above is posted.
    if (width != m_nWidth || height != m_nHeight) {
        qCDebug(lcMedia) << (m_nWidth == 0 ? "New m_pRealData  ____" : "New m_pRealData  2____") << length;
        m_nWidth = width;
        m_nHeight = height;
    }
    m_route->postPicture(frame, width, height, length);
}

bool CDecodeChannel::StopSound() { return TALVO_StopSound() != 0; }

std::size_t CDecodeChannel::picturesInFlight() const { return m_route->picturesInFlight(); }

void CDecodeChannel::announceStop() { m_route->postMark(kStoppedMark); }
