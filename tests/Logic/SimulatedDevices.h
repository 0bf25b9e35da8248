#pragma once

// Simulated devices in the test process with the event lines they write.

#include "Simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {

class SimulatedDevices {
public:
    // (Re)starts the devices with these options; fails the test when they cannot listen.
    void start(devsim::Options options)
    {
        m_simulator.reset();
        m_simulator
            = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& line) {
                  std::lock_guard lock(m_mutex);
                  m_events.push_back(line);
              });
        std::string error;
        ASSERT_TRUE(m_simulator->start(error)) << error;
    }
    void stop() { m_simulator.reset(); }

    int port(int index = 0) const { return m_simulator->ports().at(static_cast<std::size_t>(index)); }

    void command(const std::string& line)
    {
        std::string error;
        ASSERT_TRUE(m_simulator->command(line, error)) << error;
    }

    // Event lines of that name that hold `part`.
    std::size_t count(const std::string& name, const std::string& part = {}) const
    {
        const std::string marker = "\"event\":\"" + name + "\"";
        std::lock_guard lock(m_mutex);
        std::size_t n = 0;
        for (const auto& line : m_events)
            n += line.find(marker) != std::string::npos && line.find(part) != std::string::npos;
        return n;
    }

    // The latest event line of that name, or nothing.
    std::string last(const std::string& name) const
    {
        const std::string marker = "\"event\":\"" + name + "\"";
        std::lock_guard lock(m_mutex);
        for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
            if (it->find(marker) != std::string::npos)
                return *it;
        }
        return {};
    }

private:
    std::unique_ptr<devsim::Simulator> m_simulator;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

} // namespace tarn::test
