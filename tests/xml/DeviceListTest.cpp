#include "XmlTestSupport.h"

#include "TestEnvironment.h"
#include "xml/XMLDeviceInfo.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

namespace {

using tarn::test::XmlFileTest;
using namespace std::chrono_literals;

constexpr const char* kHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<DeviceInfo>
  <GlobalID ID="7"/>
  <Device ID="3" Clound="SN0003" MAC="00:11:22:33:44:55" DevName="gate" Adress="10.0.0.3" Port="34567"
          UserName="admin" PassWord="pa&lt;ss" Channel="4" DigitChannel="2" AlarmChannel="1" DevFac="0"
          DevType="2" OrgID="5"/>
  <Device ID="4" DevName="no group" Adress="10.0.0.4" Port="80" Channel="8" DigitChannel="0"
          AlarmChannel="0" DevFac="1" DevType="3"/>
  <Device ID="6" Adress="10.0.0.6" Port="81" Channel="1" DigitChannel="1" AlarmChannel="1" DevFac="0"
          DevType="2" OrgID="0"/>
</DeviceInfo>
)";

Tarn_DeviceInfo deviceAt(const char* address)
{
    Tarn_DeviceInfo record{};
    std::strcpy(record.Address, address);
    std::strcpy(record.Name, address);
    record.Port = 34567;
    return record;
}

class DeviceListTest : public XmlFileTest {
protected:
    // A list loaded from the hand-written file, its next id taken over.
    std::unique_ptr<XMLDeviceInfo> loaded(std::chrono::milliseconds tick = 1s)
    {
        write("devices.xml", kHandWritten);
        auto list = std::make_unique<XMLDeviceInfo>(tick);
        EXPECT_EQ(list->loadFile(path("devices.xml").c_str()), 0);
        int next = 0;
        EXPECT_EQ(list->ReadGlobalID(&next), 0);
        EXPECT_EQ(next, 7);
        return list;
    }
};

TEST_F(DeviceListTest, HandWrittenFileReadsAndNewDevicesTakeTheFilesIds)
{
    auto list = loaded();
    Tarn_DeviceInfo record{};
    ASSERT_EQ(list->ParaseDevinfo(list->FindXmlNode(3, XML_DEVICE_NODE), &record), 0);
    EXPECT_STREQ(record.Password, "pa<ss");
    EXPECT_STREQ(record.CloudID, "SN0003");
    EXPECT_EQ(record.AlarmInputChan, 1);
    EXPECT_EQ(record.GroupID, 5);
    EXPECT_NE(list->FindXmlNode("10.0.0.6"), nullptr);
    EXPECT_TRUE(list->ISDeviceExistByCloundID("SN0003"));
    EXPECT_NE(list->FindXmlNode(0, XML_GLOBAL_ID_NODE), nullptr);
    EXPECT_EQ(list->FindXmlNode(0, 2), nullptr);

    Tarn_DeviceInfo first = deviceAt("10.0.1.1");
    Tarn_DeviceInfo second = deviceAt("10.0.1.2");
    list->AddXmlDeviceNode(&first);
    list->AddXmlDeviceNode(&second);
    EXPECT_EQ(first.ID, 7);
    EXPECT_EQ(second.ID, 8);
    ASSERT_EQ(list->saveFile(), 0);
    EXPECT_NE(read("devices.xml").find("<GlobalID ID=\"9\" />"), std::string::npos);
    EXPECT_NE(read("devices.xml")
                  .find(R"(<Device ID="8" Clound="" MAC="" DevName="10.0.1.2" Adress="10.0.1.2" )"
                        R"(Port="34567" UserName="" PassWord="" Channel="0" DigitChannel="0" )"
                        R"(AlarmChannel="0" DevFac="0" DevType="0" OrgID="0" />)"),
        std::string::npos);
    EXPECT_EQ(tarn::test::fileMode(path("devices.xml")), 0600);
}

TEST_F(DeviceListTest, DeviceMissingARequiredAttributeIsOnlyWalked)
{
    auto list = loaded();
    EXPECT_EQ(list->FindXmlNode(4, XML_DEVICE_NODE), nullptr);
    EXPECT_EQ(list->FindXmlNode("10.0.0.4"), nullptr);
    EXPECT_FALSE(list->ISDeviceExistByName("no group"));
    EXPECT_FALSE(list->ISDeviceExistByIP("10.0.0.4"));

    Tarn_DeviceInfo record{};
    ASSERT_EQ(list->ReadFirstDeviceInfo(&record), 0);
    std::strcpy(record.Name, "before");
    record.Vendor = 9;
    record.GroupID = 9;
    ASSERT_EQ(list->ReadNextDeviceInfo(&record), 0);
    EXPECT_EQ(record.ID, 4);
    EXPECT_EQ(record.Port, 80);
    EXPECT_EQ(record.AnalogChan, 8);
    EXPECT_STREQ(record.Name, "before");
    EXPECT_EQ(record.Vendor, 9);
    EXPECT_EQ(record.GroupID, 9);
    ASSERT_EQ(list->ReadNextDeviceInfo(&record), 0);
    EXPECT_EQ(record.ID, 6);
    EXPECT_STREQ(record.Name, ""); // an absent text reads as empty
    EXPECT_EQ(list->ReadNextDeviceInfo(&record), -1);
}

TEST_F(DeviceListTest, NewListCreatesItsDocumentWithTheFirstDevice)
{
    XMLDeviceInfo list;
    EXPECT_EQ(list.saveFile(), -101);
    Tarn_DeviceInfo record{};
    EXPECT_EQ(list.ReadFirstDeviceInfo(&record), -1);
    EXPECT_EQ(list.DealXmlDeviceNode("10.0.0.1"), -1);
    EXPECT_EQ(list.UpDateXmlGlobalIDNode(3), nullptr);
    int next = 0;
    EXPECT_EQ(list.ReadGlobalID(&next), -1);

    EXPECT_EQ(list.loadFile(path("new.xml").c_str()), -102); // the path is kept for saves
    Tarn_DeviceInfo device = deviceAt("10.0.0.1");
    ASSERT_NE(list.AddXmlDeviceNode(&device), nullptr);
    EXPECT_EQ(device.ID, 1);
    ASSERT_EQ(list.saveFile(), 0);
    EXPECT_EQ(read("new.xml"), R"(<?xml version="1.0" encoding="UTF-8" ?>
<DeviceInfo>
    <GlobalID ID="2" />
    <Device ID="1" Clound="" MAC="" DevName="10.0.0.1" Adress="10.0.0.1" Port="34567" UserName="" PassWord="" Channel="0" DigitChannel="0" AlarmChannel="0" DevFac="0" DevType="0" OrgID="0" />
</DeviceInfo>
)");
}

TEST_F(DeviceListTest, LoadFailuresGiveTheirCodes)
{
    XMLDeviceInfo list;
    EXPECT_EQ(list.loadFile(nullptr), -101);
    EXPECT_EQ(list.loadFile(tarn::test::pathOfLength(256).c_str()), -101);
    write("other.xml", "<Other/>");
    ASSERT_EQ(list.loadFile(path("other.xml").c_str()), 0);
    int next = 0;
    EXPECT_EQ(list.ReadGlobalID(&next), -1);
    write("noid.xml", "<DeviceInfo><GlobalID/></DeviceInfo>");
    ASSERT_EQ(list.loadFile(path("noid.xml").c_str()), 0);
    EXPECT_EQ(list.ReadGlobalID(&next), -401);
    write("deep.xml", tarn::test::deeplyNested("DeviceInfo", 100000));
    EXPECT_EQ(list.loadFile(path("deep.xml").c_str()), -102);
}

TEST_F(DeviceListTest, DamagedFileIsNotOverwrittenAtDestruction)
{
    const QByteArray damaged = QByteArray(kHandWritten).left(300);
    {
        auto list = loaded();
        write("devices.xml", damaged);
        EXPECT_EQ(list->loadFile(path("devices.xml").c_str()), -102);
        Tarn_DeviceInfo record{};
        EXPECT_EQ(list->ReadFirstDeviceInfo(&record), -1);
    }
    EXPECT_EQ(read("devices.xml"), damaged.toStdString());
}

TEST_F(DeviceListTest, RemovingTheDeviceUnderTheWalkMovesTheWalkOn)
{
    auto list = loaded();
    Tarn_DeviceInfo record{};
    ASSERT_EQ(list->ReadFirstDeviceInfo(&record), 0);
    EXPECT_EQ(list->DealXmlDeviceNode(4), -1); // misses "OrgID": not found, so not removed
    EXPECT_EQ(list->DealXmlDeviceNode("10.0.0.9"), -1);
    ASSERT_EQ(list->ReadNextDeviceInfo(&record), 0);
    EXPECT_EQ(list->DealXmlDeviceNode("10.0.0.6"), 0); // the device the walk gives next
    EXPECT_EQ(list->ReadNextDeviceInfo(&record), -1);
    EXPECT_EQ(list->DealXmlDeviceNode(3), 0);
    ASSERT_EQ(list->ReadFirstDeviceInfo(&record), 0);
    EXPECT_EQ(record.ID, 4);
}

TEST_F(DeviceListTest, UpdatesRewriteTheDeviceInPlace)
{
    auto list = loaded();
    Tarn_DeviceInfo record = deviceAt("10.9.9.9");
    record.ID = 3;
    EXPECT_EQ(list->UpDataXmlDeviceNode(42, &record), nullptr);
    ASSERT_NE(list->UpDataXmlDeviceNode(3, &record), nullptr);
    EXPECT_TRUE(list->ISDeviceExistByIP("10.9.9.9"));
    EXPECT_FALSE(list->ISDeviceExistByIP("10.0.0.3"));
    ASSERT_NE(list->UpDateXmlGlobalIDNode(20), nullptr);
    int next = 0;
    ASSERT_EQ(list->ReadGlobalID(&next), 0);
    EXPECT_EQ(next, 20);
}

TEST_F(DeviceListTest, SaveThreadWritesChangesByItself)
{
    auto list = loaded(1ms);
    list->start();
    Tarn_DeviceInfo device = deviceAt("10.0.2.1");
    list->AddXmlDeviceNode(&device); // written 30 ticks later
    EXPECT_TRUE(
        tarn::test::waitFor([&] { return read("devices.xml").find("10.0.2.1") != std::string::npos; }));

    list->ClearXml();
    list->SaveSoon();
    EXPECT_TRUE(tarn::test::waitFor([&] { return read("devices.xml").empty(); }));
    EXPECT_EQ(list->StopSaveThread(), 0);
}

TEST_F(DeviceListTest, StopEndsTheWaitAtOnceAndDestructionSavesOnceMore)
{
    {
        auto list = loaded(std::chrono::hours(1));
        list->start();
        Tarn_DeviceInfo device = deviceAt("10.0.3.1");
        list->AddXmlDeviceNode(&device);
        list->SaveSoon();
        EXPECT_TRUE(
            tarn::test::waitFor([&] { return read("devices.xml").find("10.0.3.1") != std::string::npos; }));
        Tarn_DeviceInfo late = deviceAt("10.0.3.2");
        list->AddXmlDeviceNode(&late);
        EXPECT_EQ(list->StopSaveThread(), 0);
        list->start(); // the thread can run again after a stop
    }
    EXPECT_NE(read("devices.xml").find("10.0.3.2"), std::string::npos);
}

TEST_F(DeviceListTest, OwnerAndSaveThreadMayWorkAtOnce)
{
    auto list = loaded(1ms);
    list->start();
    for (int i = 0; i < 200; ++i) {
        Tarn_DeviceInfo device = deviceAt(("10.1.0." + std::to_string(i)).c_str());
        list->AddXmlDeviceNode(&device);
        list->SaveSoon();
        if (i % 3 == 0)
            list->DealXmlDeviceNode(device.Address);
    }
    EXPECT_EQ(list->StopSaveThread(), 0);
    ASSERT_EQ(list->saveFile(), 0);
    XMLDeviceInfo again;
    ASSERT_EQ(again.loadFile(path("devices.xml").c_str()), 0);
    EXPECT_TRUE(again.ISDeviceExistByIP("10.1.0.199"));
    EXPECT_FALSE(again.ISDeviceExistByIP("10.1.0.198"));
}

} // namespace
