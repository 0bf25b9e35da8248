#include "decode/AudioCollection.h"

#include "Global/Log.h"
#include "Global/Singleton.h"
#include "decode/AudioCapture.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>

#include <future>
#include <mutex>

namespace tarn::decode {
namespace {

constexpr int kSampleRate = 8000;
constexpr int kSampleBits = 16;

// The system's default microphone through Qt Multimedia.
class QtAudioCapture final : public AudioCapture {
public:
    bool start(const QAudioFormat& format, QIODevice* sink) override
    {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
        if (device.isNull() || !device.isFormatSupported(format))
            return false;
        m_input = std::make_unique<QAudioInput>(device, format);
        m_input->start(sink);
        if (m_input->error() == QAudio::NoError)
            return true;
        m_input.reset();
        return false;
    }
    void stop() override
    {
        if (m_input)
            m_input->stop();
        m_input.reset();
    }

private:
    std::unique_ptr<QAudioInput> m_input;
};

std::mutex g_factoryMutex;
AudioCaptureFactory g_factory;

std::unique_ptr<AudioCapture> makeCapture()
{
    std::lock_guard lock(g_factoryMutex);
    return g_factory ? g_factory() : std::make_unique<QtAudioCapture>();
}

tarn::SingletonSlot<CAudioCollection> g_collection;

} // namespace

void setAudioCaptureFactory(AudioCaptureFactory factory)
{
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

} // namespace tarn::decode

CAudioCollection* CAudioCollection::Instance()
{
    return tarn::decode::g_collection.get([] { return new CAudioCollection; });
}

void CAudioCollection::UnInstance() { tarn::decode::g_collection.reset(); }

CAudioCollection::CAudioCollection()
{
    m_format.setSampleRate(tarn::decode::kSampleRate);
    m_format.setChannelCount(1);
    m_format.setSampleSize(tarn::decode::kSampleBits);
    m_format.setSampleType(QAudioFormat::SignedInt);
    m_format.setByteOrder(QAudioFormat::LittleEndian);
    m_format.setCodec(QStringLiteral("audio/pcm"));
    m_thread.setObjectName(QStringLiteral("talk capture"));
    moveToThread(&m_thread);
    m_thread.start();
}

CAudioCollection::~CAudioCollection()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            close();
            delete m_sink;
            m_sink = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool CAudioCollection::OpenAudioRecord(Callback callback, long, long, long, long, void* user)
{
    // The outcome travels by a promise, which the thread checkers see, not
    // only by Qt's blocking call.
    std::promise<bool> started;
    std::future<bool> outcome = started.get_future();
    QMetaObject::invokeMethod(
        this, [&] { started.set_value(open(callback, user)); },
        QThread::currentThread() == &m_thread ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
    return outcome.get();
}

void CAudioCollection::CloseAudioRecord(bool*)
{
    QMetaObject::invokeMethod(
        this, [this] { close(); },
        QThread::currentThread() == &m_thread ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
}

void CAudioCollection::slot_OpenAudioRecord(Callback callback, long bitsPerSample, long samplesPerSecond,
    long length, long reserved, void* user, bool* started)
{
    const bool opened = OpenAudioRecord(callback, bitsPerSample, samplesPerSecond, length, reserved, user);
    if (started != nullptr)
        *started = opened;
}

void CAudioCollection::slot_CloseAudioRecord(bool* unused) { CloseAudioRecord(unused); }

bool CAudioCollection::open(Callback callback, void* user)
{
    if (m_running)
        return false;
    if (!m_sink)
        m_sink = new QMyIODevice(this);
    m_sink->SetAudioCallBack(callback, user);
    m_sink->open(QIODevice::ReadWrite | QIODevice::Truncate);
    m_capture = tarn::decode::makeCapture();
    if (!m_capture->start(m_format, m_sink)) {
        qCDebug(lcMedia) << "talk capture: no microphone for 8 kHz mono 16-bit";
        m_capture.reset();
        m_sink->SetAudioCallBack(nullptr, nullptr);
        m_sink->close();
        return false;
    }
    m_running = true;
    return true;
}

void CAudioCollection::close()
{
    if (!m_running)
        return;
    m_sink->SetAudioCallBack(nullptr, nullptr);
    m_capture->stop();
    m_capture.reset();
    m_running = false;
    m_sink->close();
}
