#pragma once

#include "CloudSim.h"
#include "PrivateNetwork.h"
#include "TestEnvironment.h"
#include "cloud/HttpConnect.h"

#include <QJsonArray>

#include <memory>

namespace cloud_test {

// A cloud client with the simulator's identity and a simulator with one
// account ("alice", "wonder") serving on 127.0.0.1.
class CloudClientTest : public tarn::test::AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        TARN_REQUIRE_PRIVATE_NETWORK();
        ASSERT_FALSE(testCertificates().authority.isEmpty());
        trustTestAuthority();
        startSim(ServerCert::Trusted);
        const SimIdentity identity;
        client = std::make_unique<CHttpConnect>(CloudIdentity{identity.id.toStdString(),
            identity.key.toStdString(), identity.secret.toStdString(), identity.modulus});
    }

    void startSim(ServerCert cert)
    {
        sim.reset();
        sim = std::make_unique<CloudSim>(accountsWith({account("alice", "wonder")}), cert);
        ASSERT_TRUE(sim->ready());
    }

    // The only request the simulator saw; fails the test when there is not
    // exactly one.
    QJsonObject onlyRequest()
    {
        const QList<QJsonObject> requests = sim->events("request");
        EXPECT_EQ(requests.size(), 1);
        return requests.value(0);
    }

    std::unique_ptr<CloudSim> sim;
    std::unique_ptr<CHttpConnect> client;
};

// Hex of a text, for the simulator's /status/<code>/<hex body> route.
inline QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

} // namespace cloud_test
