#pragma once

// A worker module that stands in for a real one: it records what reaches it
// and answers as the test tells it to.
#include "Logic/ProcessBase.h"

#include <functional>
#include <mutex>
#include <vector>

namespace tarn::test {

class StandInModule : public CProcessBase {
public:
    explicit StandInModule(CProcessBase* router)
        : CProcessBase(router, false)
    {
    }
    ~StandInModule() override { JoinThread(); }

    // Set before the module's thread starts. A request's result goes back as
    // its acknowledgement when it is not 0.
    std::function<int(StandInModule&, Logic_Msg&)> onRequest = [](StandInModule&, Logic_Msg&) { return 0; };
    std::function<void(StandInModule&, Logic_Msg&)> onNotify = [](StandInModule&, Logic_Msg&) {};
    std::function<void(StandInModule&, Logic_Msg& ack, Logic_Msg& request)> onResponse
        = [](StandInModule&, Logic_Msg&, Logic_Msg&) {};

    // Every message handed to a handler, in order (a response as its acknowledgement).
    std::vector<Logic_Msg> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_received.size();
    }

    // Each message is recorded after its handler ran, so a test that has
    // seen it counted also sees what the handler did.
    int DealWithOneRequest(Logic_Msg& msg) override
    {
        const int result = onRequest(*this, msg);
        record(msg);
        return result;
    }
    int DealWithOneNotify(Logic_Msg& msg) override
    {
        onNotify(*this, msg);
        record(msg);
        return 0;
    }
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override
    {
        onResponse(*this, ack, request);
        record(ack);
        return 0;
    }

private:
    void record(const Logic_Msg& msg)
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(msg);
    }

    mutable std::mutex m_mutex;
    std::vector<Logic_Msg> m_received;
};

} // namespace tarn::test
