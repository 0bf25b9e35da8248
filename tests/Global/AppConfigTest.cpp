#include "Global/AppConfig.h"
#include "Global/AppPaths.h"
#include "TestEnvironment.h"

#include <QSettings>

using tarn::AppSetting;

class AppConfigTest : public tarn::test::AppDirTest { };

TEST_F(AppConfigTest, ApplicationFolderComesFromTheEnvironment)
{
    EXPECT_EQ(tarn::applicationDir(), appDir());
    EXPECT_EQ(tarn::applicationConfigPath(), appDir() + "/config.ini");
}

TEST_F(AppConfigTest, SettingFallsBackToItsDefaultAndFollowsTheFile)
{
    EXPECT_EQ(tarn::appSetting(AppSetting::DevicePasswordKey), "9e4a17c3b25d08f6");
    {
        QSettings file(tarn::applicationConfigPath(), QSettings::IniFormat);
        file.setValue(tarn::appSettingKey(AppSetting::DevicePasswordKey), "00112233445566aa");
        file.setValue(tarn::appSettingKey(AppSetting::SqlCredential), "");
    }
    EXPECT_EQ(tarn::appSetting(AppSetting::DevicePasswordKey), "00112233445566aa");
    EXPECT_EQ(tarn::appSetting(AppSetting::SqlCredential), "pradu") << "an empty value keeps the default";
}
