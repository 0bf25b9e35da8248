#pragma once

// A host with the started library, a logged-in user and one simulated
// camera that streams a clip made by ffmpeg, whose pictures ffmpeg decoded
// as the reference.

#include "../decode/PictureReceiver.h"
#include "ClipMaker.h"
#include "HostRecorder.h"
#include "Simulator.h"
#include "TestEnvironment.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {

class LivePreviewFixture : public AppDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the camera (a recorder for more than one channel) with a clip
    // of `spec` on each of its `channels` and adds and logs it in.
    void addCamera(const ClipSpec& spec = {}, int channels = 1);
    // The same with the device's own moving test picture, which tells its channels apart.
    void addTestPictureRecorder(int channels);
    // Starts the camera again on its port, after stopCamera.
    void restartCamera();
    void stopCamera() { m_simulator.reset(); }
    void command(const std::string& line);

    std::size_t count(int type, int code) const;
    // The last message of (type, code), or a zero one.
    HostMessage last(int type, int code) const;
    bool waitForCount(int type, int code, std::size_t atLeast, std::chrono::milliseconds limit);

    // Whether every picture equals one of ffmpeg's, and at least `distinct`
    // of them differ from each other.
    ::testing::AssertionResult picturesMatchReference(
        const PictureReceiver& receiver, std::size_t distinct) const;
    static bool stopped(const PictureReceiver& receiver);
    // How many events of this name the camera has written.
    std::size_t cameraEvents(const std::string& name) const;

    static constexpr const char* kPassword = "s3cret-pass";

    HostRecorder host;
    long device = 0;
    Clip clip;

private:
    void addDevice(const std::string& source, int channels);

    mutable std::mutex m_eventsMutex;
    std::vector<std::string> m_events;
    std::unique_ptr<devsim::Simulator> m_simulator;
    devsim::Options m_options;
};

} // namespace tarn::test
