#pragma once

#include "Global/DataCenter.h"
#include "Global/RecordData.h"
#include "TestEnvironment.h"

#include <QSettings>

// A data store of its own for each test, in the test's application folder.
class DataCenterTest : public tarn::test::AppDirTest {
protected:
    void TearDown() override
    {
        CDataCenter::UnInstance();
        CRecordData::UnInstance();
        AppDirTest::TearDown();
    }

    CDataCenter& store() { return *CDataCenter::Instance(); }

    QString appConfig() const { return appDir() + "/config.ini"; }

    static void writeIni(const QString& file, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        QSettings settings(file, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
};
