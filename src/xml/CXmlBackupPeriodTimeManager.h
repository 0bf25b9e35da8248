#pragma once

// The backup-schedule document, "backupPeriod.xml": per weekday a list of
// periods, each with a status and a start and end time.
//
//   <BackupManager>
//     <Weeks>                                        only with weeks
//       <Week WeekNo="">
//         <Period Status="" StartTime="" EndTime=""/>
//       </Week>
//     </Weeks>
//
// A period's index is its position in its week when read; it is not written.
// Every attribute is optional when read; an absent one reads as 0.
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <list>
#include <memory>
#include <string>

class TiXmlDocument;

class TARN_EXPORT CXmlBackupPeriod {
public:
    CXmlBackupPeriod(int index, int Status, int StartTime, int EndTime);
    virtual ~CXmlBackupPeriod();

    int index;
    int Status;
    int StartTime;
    int EndTime;
};

class TARN_EXPORT CXmlBackupWeek {
public:
    explicit CXmlBackupWeek(int weekNo);
    CXmlBackupWeek(const CXmlBackupWeek&) = delete;
    CXmlBackupWeek& operator=(const CXmlBackupWeek&) = delete;
    virtual ~CXmlBackupWeek();

    CXmlBackupPeriod* addPeriod(int index, int Status, int StartTime, int EndTime); // appended
    CXmlBackupPeriod* getPeriod(int index); // the first with that index, or null
    // Walk in list order: null for an empty list or at the end.
    CXmlBackupPeriod* firstPeriod();
    CXmlBackupPeriod* nextPeriod();
    void clearperiods();

    using Periods = std::list<std::unique_ptr<CXmlBackupPeriod>>;
    // The periods in list order, for reading without moving the walk.
    const Periods& periods() const { return m_periods; }

    int WeekNo;

private:
    Periods m_periods;
    tarn::xml::Walk<Periods> m_walk{m_periods};
};

class TARN_EXPORT CXmlBackupPeriodTimeManager {
public:
    CXmlBackupPeriodTimeManager();
    CXmlBackupPeriodTimeManager(const CXmlBackupPeriodTimeManager&) = delete;
    CXmlBackupPeriodTimeManager& operator=(const CXmlBackupPeriodTimeManager&) = delete;
    virtual ~CXmlBackupPeriodTimeManager();

    // As CXmlBackUpManager's: -101 without a fitting path (nothing changed);
    // otherwise the weeks are emptied and the path kept, then -102 when the
    // file cannot be read or parsed, -201 without the root "BackupManager",
    // else 0.
    int loadFile(const char* path);
    // 0; -101 when no load stored a path; -102 when writing fails (the old
    // file then unchanged).
    int saveFile();
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    void ClearWeeks();
    CXmlBackupWeek* addWeek(int WeekNo); // appended
    CXmlBackupWeek* getWeek(int WeekNo); // the first with that number, or null
    // The weeks in list order, for reading.
    const std::list<std::unique_ptr<CXmlBackupWeek>>& weeks() const { return m_weeks; }

private:
    std::string m_path;
    std::list<std::unique_ptr<CXmlBackupWeek>> m_weeks;
};
