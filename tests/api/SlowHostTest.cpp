// A host whose callback blocks for a long time while two cameras play: the
// pictures of both windows keep coming meanwhile, also across a change of
// picture size, and what the library had to tell arrives once the callback
// returns.

#include "../decode/PictureReceiver.h"
#include "Global/Ping.h"
#include "HostRecorder.h"
#include "Simulator.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindowA = 0;
constexpr int kWindowB = 1;
constexpr int kMain = 0;
constexpr int kSub = 1;
constexpr int kSubWidth = 320;
constexpr int kSubHeight = 180;
constexpr const char* kPassword = "s3cret-pass";
// Longer than any wait of the test below: a library whose device traffic
// waits for the host shows no pictures until then.
constexpr auto kLongestHold = 40s;

// Records what the callback receives, and holds the first alarm's call
// until released.
class SlowHost {
public:
    static void callback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user)
    {
        auto* self = static_cast<SlowHost*>(user);
        HostRecorder::callback(type, code, p1, p2, p3, s1, s2, n, &self->recorder);
        if (type == TARN_MSG_ALARM)
            self->holdOnce();
    }

    bool holding() const
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

    HostRecorder recorder;

private:
    void holdOnce()
    {
        std::unique_lock lock(m_mutex);
        if (m_held)
            return;
        m_held = m_holding = true;
        m_changed.wait_for(lock, kLongestHold, [&] { return m_released; });
        m_holding = false;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_holding = false;
    bool m_released = false;
};

class SlowHostTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        ASSERT_EQ(Tarn_Client_Init(nullptr, &SlowHost::callback, &m_host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ).empty(); }));
    }
    void TearDown() override
    {
        m_host.release();
        Tarn_Client_UnInit();
        m_cameras.clear();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    // Starts a camera showing the test picture, adds it and waits for its login.
    long addCamera(const char* name)
    {
        devsim::Options options;
        options.port = 0;
        options.password = kPassword;
        auto camera = std::make_unique<devsim::Simulator>(options, [](const std::string&) {});
        std::string error;
        EXPECT_TRUE(camera->start(error)) << error;
        const long id = Tarn_Client_AddDeviceByIP("127.0.0.1", camera->ports().at(0), "admin", kPassword, 0,
            name, 0, 0, 0, Tarn_AddDevice_CheckedLogin);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(waitFor(
            [&] {
                for (const HostMessage& m : messagesOf(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT))
                    if (m.p1 == id && m.p3 == 1)
                        return true;
                return false;
            },
            15s));
        m_cameras.push_back(std::move(camera));
        return id;
    }

    static void play(long device, int window, PictureReceiver& receiver)
    {
        Tarn_Client_CreatePlayWindow(window, &receiver, Tarn_Window_Live);
        Tarn_Client_StartPreview(device, window, 0, kMain, 0);
        ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s)) << "window " << window;
    }

    std::vector<HostMessage> messagesOf(int type, int code) const
    {
        std::vector<HostMessage> out;
        for (const HostMessage& m : m_host.recorder.messages())
            if (m.type == type && m.code == code)
                out.push_back(m);
        return out;
    }

    static bool showsSubStream(const PictureReceiver& receiver)
    {
        const std::vector<SlotCall> calls = receiver.calls();
        return !calls.empty() && calls.back().width == kSubWidth && calls.back().height == kSubHeight;
    }

    SlowHost m_host;
    std::vector<std::unique_ptr<devsim::Simulator>> m_cameras;
};

TEST_F(SlowHostTest, ABlockedCallbackStopsNoPicturesWhileAnotherCameraChangesItsPictureSize)
{
    const long cameraA = addCamera("Gate");
    const long cameraB = addCamera("Yard");
    PictureReceiver windowA;
    PictureReceiver windowB;
    play(cameraA, kWindowA, windowA);
    play(cameraB, kWindowB, windowB);

    // The host's callback blocks on the first alarm, on the library's message thread.
    std::string error;
    ASSERT_TRUE(m_cameras.front()->command("alarm 0 4 1", error)) << error;
    ASSERT_TRUE(waitFor([&] { return m_host.holding(); }, 15s));
    const std::size_t sizesBefore = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE).size();

    // Camera B switches to its sub stream, a picture of another size.
    Tarn_Client_StartPreview(cameraB, kWindowB, 0, kSub, 1);
    ASSERT_TRUE(waitFor([&] { return showsSubStream(windowB); }, 15s));
    const std::size_t shownA = windowA.pictureCount();
    const std::size_t shownB = windowB.pictureCount();
    // Two seconds of pictures at 25 a second, in each window.
    EXPECT_TRUE(waitFor(
        [&] { return windowA.pictureCount() >= shownA + 50 && windowB.pictureCount() >= shownB + 50; }, 15s));
    EXPECT_TRUE(m_host.holding()) << "the pictures came while the callback was still blocked";

    m_host.release();
    ASSERT_TRUE(waitFor(
        [&] {
            const auto sizes = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE);
            return sizes.size() > sizesBefore && sizes.back().p1 == kWindowB;
        },
        15s));
    const HostMessage size = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE).back();
    EXPECT_EQ(size.p2, kSubWidth);
    EXPECT_EQ(size.p3, kSubHeight);
}

} // namespace
} // namespace tarn::test
