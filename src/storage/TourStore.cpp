#include "storage/TourStore.h"

#include "Global/Singleton.h"
#include "storage/GroupRows.h"
#include "storage/LayoutSlots.h"
#include "storage/StoreErrors.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CTourInfoManager> g_instance;

// Databases of older versions lack Path; it is added by a column addition.
constexpr std::array<SqlColumn, 7> kProjectColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"TourIndex", "INTEGER NOT NULL"},
    {"Name", "VARCHAR(64) NOT NULL"},
    {"StayTime", "INTEGER NOT NULL"},
    {"WindowMode", "INTEGER NOT NULL"},
    {"isValid", "INTEGER NOT NULL"},
    {"GroupID", "INTEGER NOT NULL"},
}};

constexpr std::array<SqlColumn, 8> kVideoColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"ProjectIndex", "INTEGER NOT NULL"},
    {"WndNo", "INTEGER NOT NULL"},
    {"DeviceID", "INTEGER NOT NULL"},
    {"Channel", "INTEGER NOT NULL"},
    {"Stream", "INTEGER NOT NULL"},
    {"isValid", "INTEGER"},
    {"GroupID", "INTEGER NOT NULL"},
}};

enum ProjectColumn {
    ColId,
    ColTourIndex,
    ColName,
    ColStayTime,
    ColWindowMode,
    ColValid,
    ColGroupId,
    ColPath
};

constexpr LayoutSlotTable kSlots{"ProjectIndex", "GroupID"};
constexpr int kStoredValid = 1;

bool writeProject(SqlSession& db, const tagTarn_ProjectInfo& project, bool isNew)
{
    const QVariantList values{fieldText(project.Name), fieldText(project.Path), project.StayTime,
        project.WindowMode, kStoredValid, project.GroupID, project.TourIndex};
    const QString sql = isNew
        ? QStringLiteral("INSERT INTO Projects(Name,Path,StayTime,WindowMode,isValid,GroupID,"
                         "TourIndex) VALUES(?,?,?,?,?,?,?)")
        : QStringLiteral("UPDATE Projects SET Name=?,Path=?,StayTime=?,WindowMode=?,isValid=?,"
                         "GroupID=? WHERE TourIndex=?");
    return db.run(sql, values)
        && writeLayoutSlots(db, kSlots, project.TourIndex, project.Windows, project.GroupID);
}

void readProjectRow(const QSqlQuery& row, tagTarn_ProjectInfo& project)
{
    project.TourIndex = row.value(ColTourIndex).toInt();
    setField(project.Name, row.value(ColName).toString());
    project.StayTime = row.value(ColStayTime).toInt();
    project.WindowMode = row.value(ColWindowMode).toInt();
    project.GroupID = row.value(ColGroupId).toInt();
    setField(project.Path, row.value(ColPath).toString());
}

} // namespace

CTourInfoManager* CTourInfoManager::Instance()
{
    return g_instance.get([] { return new CTourInfoManager(); });
}

void CTourInfoManager::Uninstance() { g_instance.reset(); }

CTourInfoManager::CTourInfoManager()
    : SqlStore("tour", "tour.db")
    , m_projects(*this, writeProject, "Projects")
{
}

CTourInfoManager::~CTourInfoManager() = default;

bool CTourInfoManager::reopen(const QString& folder)
{
    m_projects.cache().takeAll();
    m_groups.takeAll();
    return open(folder);
}

bool CTourInfoManager::createTables(SqlSession& session)
{
    if (ensureTable(session, "Projects", kProjectColumns) == TableState::Unusable)
        return false;
    // A table of an older file lacks the column; a newer one refuses it harmlessly.
    session.run(QStringLiteral("ALTER TABLE Projects ADD COLUMN Path VARCHAR(260)"));
    return ensureTable(session, "ProjectVideo", kVideoColumns) != TableState::Unusable
        && ensureTable(session, "Groups", kGroupColumns) != TableState::Unusable;
}

bool CTourInfoManager::appendProject(tagTarn_ProjectInfo* project) { return m_projects.append(project); }

bool CTourInfoManager::updateProject(int index, tagTarn_ProjectInfo* project)
{
    return m_projects.update(index, project);
}

bool CTourInfoManager::removeProject(int index)
{
    return m_projects.remove("TourIndex", kSlots.keyColumn, index,
        [index](const tagTarn_ProjectInfo& p) { return p.TourIndex == index; });
}

bool CTourInfoManager::removeProjectByGroupID(int groupId)
{
    return m_projects.remove("GroupID", kSlots.groupColumn, groupId,
        [groupId](const tagTarn_ProjectInfo& p) { return p.GroupID == groupId; });
}

int CTourInfoManager::getProjectsCountByGroupID(int groupId)
{
    auto lock = m_projects.cache().lock();
    int count = 0;
    for (const tagTarn_ProjectInfo* project : m_projects.cache().values())
        count += project->GroupID == groupId ? 1 : 0;
    return count;
}

tagTarn_ProjectInfo* CTourInfoManager::getProjectInfo(int index) { return m_projects.cache().find(index); }

tagTarn_ProjectInfo* CTourInfoManager::GetFirstProjectInfo() { return m_projects.cache().first(); }

tagTarn_ProjectInfo* CTourInfoManager::GetNextProjectInfo() { return m_projects.cache().next(); }

int CTourInfoManager::projectCount() const { return static_cast<int>(m_projects.cache().size()); }

std::optional<tagTarn_ProjectInfo> CTourInfoManager::projectAfter(int tourIndex, int groupId) const
{
    auto lock = m_projects.cache().lock(); // an update must not change the record while it is copied
    const tagTarn_ProjectInfo* found = m_projects.cache().findIf([=](const tagTarn_ProjectInfo& p) {
        return p.TourIndex > tourIndex && (groupId == kTarnEveryTourGroup || p.GroupID == groupId);
    });
    if (!found)
        return std::nullopt;
    return *found;
}

bool CTourInfoManager::readAllProjects() { return m_projects.load(kSlots, readProjectRow); }

bool CTourInfoManager::insertGroup(Tarn_TourGroupInfo* group)
{
    if (!group)
        return false;
    std::optional<std::int64_t> id;
    {
        SqlSession db = session();
        id = insertGroupRow(db, fieldText(group->Name));
    }
    if (!id)
        return false;
    group->ID = *id;
    m_groups.insert(*id, *group);
    return true;
}

bool CTourInfoManager::updateGroup(std::int64_t id, Tarn_TourGroupInfo* group)
{
    if (!group || !m_groups.find(id))
        return false;
    {
        SqlSession db = session();
        if (!renameGroupRow(db, id, fieldText(group->Name)))
            return false;
    }
    auto lock = m_groups.lock();
    Tarn_TourGroupInfo* cached = m_groups.find(id);
    if (!cached)
        return false;
    *cached = *group;
    cached->ID = id;
    return true;
}

bool CTourInfoManager::removeGroup(std::int64_t id)
{
    if (!m_groups.find(id))
        return false;
    {
        SqlSession db = session();
        if (!deleteGroupRow(db, id))
            return false;
    }
    return m_groups.take(id) != nullptr;
}

int CTourInfoManager::selectGroup(std::int64_t id, Tarn_TourGroupInfo* group)
{
    if (!group)
        return -1;
    SqlSession db = session();
    selectGroupRow(db, id, *group);
    return 1;
}

Tarn_TourGroupInfo* CTourInfoManager::getGroupInfo(std::int64_t id) { return m_groups.find(id); }

Tarn_TourGroupInfo* CTourInfoManager::getGroupInfoByName(const QString& name)
{
    return m_groups.findIf([&](const Tarn_TourGroupInfo& group) { return fieldText(group.Name) == name; });
}

Tarn_TourGroupInfo* CTourInfoManager::GetFirstGroupInfo() { return m_groups.first(); }

Tarn_TourGroupInfo* CTourInfoManager::GetNextGroupInfo() { return m_groups.next(); }

int CTourInfoManager::groupCount() const { return static_cast<int>(m_groups.size()); }

bool CTourInfoManager::readAllGroupsFromDB()
{
    std::optional<std::vector<Tarn_TourGroupInfo>> rows;
    {
        SqlSession db = session();
        rows = readGroupRows<Tarn_TourGroupInfo>(db);
    }
    if (!rows) {
        writeStoreLog(QStringLiteral("read all groups from db failed, select* from groups err"));
        return false;
    }
    for (const Tarn_TourGroupInfo& group : *rows)
        m_groups.insert(group.ID, group);
    return true;
}
