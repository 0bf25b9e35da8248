#pragma once

// A data store with its stores in the test's application folder, the router
// with a stand-in login module, and a host that records its messages.
#include "DataCenterFixture.h"
#include "Global/AlarmData.h"
#include "Global/GlobalAppData.h"
#include "Global/Ping.h"
#include "HostRecorder.h"
#include "Logic/LogicMdl.h"
#include "StandInModule.h"
#include "storage/TextFields.h"
#include "storage/UserStore.h"

#include <QString>

#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {

// The login module as the data store sees it: it records the queues it is
// asked to fill and answers logouts as the test says.
class StandInLogin : public StandInModule, public ILoginQueues {
public:
    using StandInModule::StandInModule;

    void AddDeviceToLoginFirst(long id) override { note("first", id); }
    void AddDeviceToLoginSecondary(long id) override { note("secondary", id); }
    void AddDeviceToQueryP2PState(long id) override { note("p2p", id); }
    void ReConnectDevice(long id) override { note("reconnect", id); }

    std::vector<std::string> queued() const
    {
        std::lock_guard lock(m_queueMutex);
        return m_queued;
    }

private:
    void note(const char* queue, long id)
    {
        std::lock_guard lock(m_queueMutex);
        m_queued.push_back(std::string(queue) + " " + std::to_string(id));
    }

    mutable std::mutex m_queueMutex;
    std::vector<std::string> m_queued;
};

class DataStoreTest : public DataCenterTest {
protected:
    void SetUp() override
    {
        DataCenterTest::SetUp();
        writeIni(appConfig(), {{"Local/autoConnectDevice", false}});
        setPingRunner([](const QString&, const QStringList&, int) { return 0; }); // every address answers
        CGlobalAppData::Instance()->SetCallback(&HostRecorder::callback, &host);
        auto module = std::make_unique<StandInLogin>(CGlobalAppData::Instance()->GetLogicMdl());
        login = module.get();
        login->onNotify = [this](StandInModule&, Logic_Msg& msg) {
            if (msg.nMsgID != LogicMsgId::LogoutDevice)
                return;
            std::function<void(long)> answer;
            {
                std::lock_guard lock(m_answerMutex);
                answer = m_answerLogout;
            }
            if (answer)
                answer(static_cast<long>(msg.lDeviceID));
        };
        ASSERT_TRUE(
            CGlobalAppData::Instance()->GetLogicMdl()->AttachModule(LogicModuleId::Login, std::move(module)));
    }

    void TearDown() override
    {
        CDataCenter::UnInstance();
        CGlobalAppData::UnInstance();
        CAlarmData::UnInstance();
        setPingRunner(nullptr);
        DataCenterTest::TearDown();
    }

    // Logs the user in as the exported login does, and waits for the load.
    void loginAs(const char* name)
    {
        const auto user = store().GetUserInfo(name);
        ASSERT_TRUE(user) << name;
        const size_t before = allDataReadCount();
        store().changeUser(*user);
        ASSERT_TRUE(waitFor([&] { return allDataReadCount() > before; })) << name;
    }

    size_t allDataReadCount() const
    {
        size_t count = 0;
        for (const HostMessage& m : host.messages())
            count += m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_ALL_DATA_READ;
        return count;
    }

    static Tarn_DeviceInfo device(const char* name, const char* address, int port = 34567)
    {
        Tarn_DeviceInfo record = Tarn_NewDeviceInfo();
        storage::setField(record.Name, QByteArray(name));
        storage::setField(record.Address, QByteArray(address));
        record.Port = port;
        return record;
    }

    long add(const char* name, const char* address, int port = 34567)
    {
        Tarn_DeviceInfo record = device(name, address, port);
        return store().AddDevInfo(&record, CDataCenter::AddChecked);
    }

    // Marks a device as logged in, as the login module does.
    void setLoggedIn(long id)
    {
        // As the login module does: an edit never writes a login handle.
        ASSERT_TRUE(
            store().ChangeDevcInfo(id, [id](Tarn_DeviceInfo& record) { record.LoginID = 1000 + id; }));
    }

    // How the login module answers a logout; runs on the module's thread.
    void answerLogout(std::function<void(long)> answer)
    {
        std::lock_guard lock(m_answerMutex);
        m_answerLogout = std::move(answer);
    }

    HostRecorder host;
    StandInLogin* login = nullptr;

private:
    std::mutex m_answerMutex;
    std::function<void(long)> m_answerLogout;
};

} // namespace tarn::test
