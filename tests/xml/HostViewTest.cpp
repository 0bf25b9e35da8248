// The documents as a host sees them: through the shared library and the
// installed headers only.

#include "CXmlBackUpManager.h"
#include "XMLAlarmLink.h"
#include "XMLDeviceInfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(XmlHostView, DocumentsWorkThroughTheSharedLibrary)
{
    QTemporaryDir dir;
    const std::string link = (dir.path() + "/alarmlink.xml").toStdString();
    const std::string devices = (dir.path() + "/devices.xml").toStdString();

    XMLAlarmLink document;
    document.addSource(4, 1, 0)->addAlarmType(XML_ALARM_VIDEO_LOST)->addPolicy(XMLAlarmPolicy{5, 2});
    ASSERT_EQ(document.saveFile(link.c_str()), TARN_XML_OK);
    std::unique_ptr<XMLAlarmLink> loaded(new XMLAlarmLink);
    ASSERT_EQ(loaded->loadFile(link.c_str()), TARN_XML_OK);
    std::unique_ptr<XMLAlarmType> kept(
        loaded->getSource(4, 1, 0)->getAlarmType(XML_ALARM_VIDEO_LOST)->clone());
    loaded.reset();
    EXPECT_TRUE(kept->isPolicyExist(5, 2));

    CXmlBackUpManager backup;
    EXPECT_EQ(backup.saveFile(), TARN_XML_ERROR_PATH);

    XMLDeviceInfo list;
    EXPECT_EQ(list.loadFile(devices.c_str()), TARN_XML_ERROR_FILE);
    list.start();
    Tarn_DeviceInfo device{};
    std::strcpy(device.Address, "10.0.0.1");
    ASSERT_NE(list.AddXmlDeviceNode(&device), nullptr);
    EXPECT_EQ(list.StopSaveThread(), TARN_XML_OK);
    EXPECT_EQ(list.saveFile(), TARN_XML_OK);
    EXPECT_TRUE(list.ISDeviceExistByIP("10.0.0.1"));
}

} // namespace
