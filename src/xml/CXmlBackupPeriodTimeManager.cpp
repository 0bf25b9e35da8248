#include "xml/CXmlBackupPeriodTimeManager.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlLists.h"

#include <array>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "BackupManager";
constexpr const char* kWeeksElement = "Weeks";
constexpr const char* kWeekElement = "Week";
constexpr const char* kPeriodElement = "Period";

constexpr std::array kWeekAttributes{
    numberAttribute<&CXmlBackupWeek::WeekNo>("WeekNo", Absent::Zero),
};

constexpr std::array kPeriodAttributes{
    numberAttribute<&CXmlBackupPeriod::Status>("Status", Absent::Zero),
    numberAttribute<&CXmlBackupPeriod::StartTime>("StartTime", Absent::Zero),
    numberAttribute<&CXmlBackupPeriod::EndTime>("EndTime", Absent::Zero),
};

} // namespace

CXmlBackupPeriod::CXmlBackupPeriod(int periodIndex, int status, int startTime, int endTime)
    : index(periodIndex)
    , Status(status)
    , StartTime(startTime)
    , EndTime(endTime)
{
}

CXmlBackupPeriod::~CXmlBackupPeriod() = default;

CXmlBackupWeek::CXmlBackupWeek(int weekNo)
    : WeekNo(weekNo)
{
}

CXmlBackupWeek::~CXmlBackupWeek() = default;

CXmlBackupPeriod* CXmlBackupWeek::addPeriod(int periodIndex, int status, int startTime, int endTime)
{
    return appendObject(m_periods, periodIndex, status, startTime, endTime);
}

CXmlBackupPeriod* CXmlBackupWeek::getPeriod(int periodIndex)
{
    return findObject(m_periods, [&](const CXmlBackupPeriod& period) { return period.index == periodIndex; });
}

CXmlBackupPeriod* CXmlBackupWeek::firstPeriod() { return objectAt(m_periods, m_walk.first()); }

CXmlBackupPeriod* CXmlBackupWeek::nextPeriod() { return objectAt(m_periods, m_walk.advance()); }

void CXmlBackupWeek::clearperiods() { m_walk.clear(); }

CXmlBackupPeriodTimeManager::CXmlBackupPeriodTimeManager() = default;
CXmlBackupPeriodTimeManager::~CXmlBackupPeriodTimeManager() = default;

int CXmlBackupPeriodTimeManager::loadFile(const char* path)
{
    return loadObjectKeepingPath(path, m_path, *this, [this] { ClearWeeks(); });
}

int CXmlBackupPeriodTimeManager::saveFile() { return saveObjectToKeptPath(m_path, *this); }

int CXmlBackupPeriodTimeManager::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    const TiXmlElement* weeks = root->FirstChildElement(kWeeksElement);
    if (weeks == nullptr)
        return TARN_XML_OK;
    for (const TiXmlElement& weekElement : children(*weeks, kWeekElement)) {
        CXmlBackupWeek* week = addWeek(0);
        readAttributes<CXmlBackupWeek>(weekElement, kWeekAttributes, *week);
        int index = 0;
        for (const TiXmlElement& periodElement : children(weekElement, kPeriodElement)) {
            CXmlBackupPeriod* period = week->addPeriod(index++, 0, 0, 0);
            readAttributes<CXmlBackupPeriod>(periodElement, kPeriodAttributes, *period);
        }
    }
    return TARN_XML_OK;
}

int CXmlBackupPeriodTimeManager::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    if (m_weeks.empty())
        return TARN_XML_OK;
    TiXmlElement& weeks = appendElement(root, kWeeksElement);
    for (const auto& week : m_weeks) {
        TiXmlElement& weekElement = appendElement(weeks, kWeekElement);
        writeAttributes<CXmlBackupWeek>(weekElement, kWeekAttributes, *week);
        for (const auto& period : week->periods())
            writeAttributes<CXmlBackupPeriod>(
                appendElement(weekElement, kPeriodElement), kPeriodAttributes, *period);
    }
    return TARN_XML_OK;
}

void CXmlBackupPeriodTimeManager::ClearWeeks() { m_weeks.clear(); }

CXmlBackupWeek* CXmlBackupPeriodTimeManager::addWeek(int weekNo) { return appendObject(m_weeks, weekNo); }

CXmlBackupWeek* CXmlBackupPeriodTimeManager::getWeek(int weekNo)
{
    return findObject(m_weeks, [&](const CXmlBackupWeek& week) { return week.WeekNo == weekNo; });
}
