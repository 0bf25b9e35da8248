/*
 * Feeds talk tests a synthetic tone and records what is played, per player port. Constructing a
 * ToneMicrophone or a PortSpeaker registers it with the library and destroying it unregisters it,
 * so it must outlive whatever captures or plays through it. A capture's timer pushes blocks of
 * samples into the sink, while played samples pile up in a map under a mutex. dominantHz turns
 * such samples back into a frequency.
 */
#include "TalkDevices.h"

#include <QIODevice>
#include <QTimer>

#include <cmath>

namespace tarn::test {
namespace {

constexpr int kSampleRate = 8000;
constexpr int kBlockSamples = 320; // 40 ms
constexpr int kTickMs = 20;
constexpr double kAmplitude = 8000.0;

} // namespace

class ToneMicrophone::Capture final : public decode::AudioCapture {
public:
    explicit Capture(ToneMicrophone& owner)
        : m_owner(owner)
    {
    }
    ~Capture() override { stop(); }

    bool start(const QAudioFormat& format, QIODevice* sink) override
    {
        // Refused before any state changes: without a timer, the stop() in the destructor leaves
        // m_running alone.
        if (!m_owner.m_present || format.sampleRate() != kSampleRate || format.channelCount() != 1
            || format.sampleSize() != 16)
            return false;
        m_sink = sink;
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { writeBlock(); });
        m_timer->start(kTickMs);
        ++m_owner.m_starts;
        ++m_owner.m_running;
        return true;
    }
    void stop() override
    {
        // The timer doubles as the running flag, so a second stop() does not lower m_running
        // twice.
        if (!m_timer)
            return;
        m_timer.reset();
        --m_owner.m_running;
    }

private:
    void writeBlock()
    {
        std::int16_t block[kBlockSamples];
        for (std::int16_t& sample : block) {
            sample
                = static_cast<std::int16_t>(kAmplitude * std::sin(2.0 * M_PI * kToneHz * m_at / kSampleRate));
            ++m_at;
        }
        m_sink->write(reinterpret_cast<const char*>(block), sizeof block);
    }

    ToneMicrophone& m_owner;
    QIODevice* m_sink = nullptr;
    std::unique_ptr<QTimer> m_timer;
    // Runs on across blocks, so the sine continues where the last block ended.
    long m_at = 0;
};

ToneMicrophone::ToneMicrophone(bool present)
    : m_present(present)
{
    decode::setAudioCaptureFactory([this] { return std::make_unique<Capture>(*this); });
}

ToneMicrophone::~ToneMicrophone() { decode::setAudioCaptureFactory(nullptr); }

PortSpeaker::PortSpeaker() { talvo::setSoundOutput(this); }

PortSpeaker::~PortSpeaker() { talvo::setSoundOutput(nullptr); }

void PortSpeaker::write(long port, const std::int16_t* samples, std::size_t count, int, unsigned short)
{
    std::lock_guard lock(m_mutex);
    auto& heard = m_heard[port];
    heard.insert(heard.end(), samples, samples + count);
}

void PortSpeaker::stop(long) { }

std::vector<std::int16_t> PortSpeaker::heard(long port) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_heard.find(port);
    return it == m_heard.end() ? std::vector<std::int16_t>{} : it->second;
}

std::vector<long> PortSpeaker::ports() const
{
    std::lock_guard lock(m_mutex);
    std::vector<long> ports;
    for (const auto& [port, samples] : m_heard)
        ports.push_back(port);
    return ports;
}

double dominantHz(const std::vector<std::int16_t>& samples)
{
    if (samples.size() < 2)
        return 0.0;
    std::size_t changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        changes += (samples[i - 1] < 0) != (samples[i] < 0);
    // Two sign changes make one period: 8000 samples with 2000 changes give 2000 / 2 * 8000 / 8000
    // = 1000 Hz.
    return changes / 2.0 * kSampleRate / static_cast<double>(samples.size());
}

} // namespace tarn::test
