#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace tarn::test {

// Gives each test its own application folder (TARN_APP_DIR), removed after
// it; the program's folder is TARN_APP_DIR again afterwards.
class AppDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString appDir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_programDir;
};

// Runs the Qt event loop until the condition holds or the limit passes.
// Returns whether it held. This waits for an event, not for a fixed time.
bool waitFor(
    const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace tarn::test
