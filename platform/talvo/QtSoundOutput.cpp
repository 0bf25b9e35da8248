/*
 * Plays 16-bit mono samples, with one audio output for each port. Calls from outside copy their
 * data and post it to a worker object, whose thread creates, feeds and destroys the outputs. As
 * the output map is touched on that thread alone, it needs no lock, and posts from one thread are
 * handled in the order they were made.
 */
#include "QtSoundOutput.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QByteArray>
#include <QIODevice>
#include <QThread>

#include <map>

namespace talvo {

namespace {

QAudioFormat monoFormat(int sampleRate)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec("audio/pcm");
    return format;
}

} // namespace

// Lives on its own thread; every member runs there.
class QtSoundOutput::Worker : public QObject {
public:
    Worker()
    {
        // From here on, calls posted to this object run in m_thread's event loop.
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~Worker() override
    {
        // The outputs have to go on the thread that made them. Calls posted earlier run first, so
        // none is left holding this pointer afterwards. The wait would deadlock if the destructor
        // ran on the worker's own thread.
        QMetaObject::invokeMethod(
            this, [this] { m_outputs.clear(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void deliver(long port, const QByteArray& samples, int sampleRate, unsigned short volume)
    {
        Output* output = outputFor(port, sampleRate);
        if (output == nullptr)
            return; // no output device: the samples are dropped
        // Maps 0 to 65535 onto 0.0 to 1.0, so 32768 is about half.
        output->audio->setVolume(static_cast<qreal>(volume) / 65535.0);
        const qint64 room = output->audio->bytesFree();
        // Writes what fits and drops the rest instead of waiting: with 2000 bytes free, a block of
        // 3200 loses its last 1200.
        output->device->write(samples.constData(), std::min<qint64>(room, samples.size()));
    }

    void stop(long port) { m_outputs.erase(port); }

private:
    struct Output {
        std::unique_ptr<QAudioOutput> audio;
        QIODevice* device = nullptr; // owned by audio
        int sampleRate = 0;
    };

    Output* outputFor(long port, int sampleRate)
    {
        auto it = m_outputs.find(port);
        if (it != m_outputs.end() && it->second.sampleRate == sampleRate)
            return &it->second;
        // A changed sample rate needs a new output. If opening it fails, no entry is left, so the
        // next samples try again.
        m_outputs.erase(port);
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        const QAudioFormat format = monoFormat(sampleRate);
        if (device.isNull() || !device.isFormatSupported(format))
            return nullptr;
        Output output;
        output.audio = std::make_unique<QAudioOutput>(device, format);
        output.device = output.audio->start();
        output.sampleRate = sampleRate;
        if (output.device == nullptr)
            return nullptr;
        // Moving the Output leaves `device` valid, since the audio object itself stays where it is
        // on the heap.
        return &(m_outputs[port] = std::move(output));
    }

    QThread m_thread;
    std::map<long, Output> m_outputs;
};

QtSoundOutput::QtSoundOutput()
    : m_worker(std::make_unique<Worker>())
{
}

// Defined here, where Worker is a complete type, as unique_ptr needs to delete it.
QtSoundOutput::~QtSoundOutput() = default;

void QtSoundOutput::write(
    long port, const std::int16_t* samples, std::size_t count, int sampleRate, unsigned short volume)
{
    // A deep copy, so the caller may reuse its buffer as soon as write returns.
    QByteArray bytes(reinterpret_cast<const char*>(samples), static_cast<int>(count * sizeof(std::int16_t)));
    Worker* worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker,
        [worker, port, bytes, sampleRate, volume] { worker->deliver(port, bytes, sampleRate, volume); },
        Qt::QueuedConnection);
}

void QtSoundOutput::stop(long port)
{
    Worker* worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker, [worker, port] { worker->stop(port); }, Qt::QueuedConnection);
}

} // namespace talvo
