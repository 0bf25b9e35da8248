#include "storage/ViewStore.h"

#include "Global/Singleton.h"
#include "storage/LayoutSlots.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CViewProjectInfoManager> g_instance;

// Databases of older versions lack Path; it is added by a column addition.
constexpr std::array<SqlColumn, 5> kProjectColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"ProjectID", "INTEGER"},
    {"Name", "VARCHAR(64) NOT NULL"},
    {"WindowMode", "INTEGER NOT NULL"},
    {"isValid", "INTEGER NOT NULL"},
}};

constexpr std::array<SqlColumn, 7> kVideoColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"ProjectID", "INTEGER NOT NULL"},
    {"WndNo", "INTEGER NOT NULL"},
    {"DeviceID", "INTEGER NOT NULL"},
    {"Channel", "INTEGER NOT NULL"},
    {"Stream", "INTEGER NOT NULL"},
    {"isValid", "INTEGER"},
}};

enum ProjectColumn { ColId, ColProjectId, ColName, ColWindowMode, ColValid, ColPath };

constexpr LayoutSlotTable kSlots{"ProjectID", nullptr};
constexpr int kStoredValid = 1;

bool writeProject(SqlSession& db, const tagTarn_ViewProjectInfo& project, bool isNew)
{
    const QVariantList values{fieldText(project.Name), fieldText(project.Path), project.WindowMode,
        kStoredValid, project.ProjectID};
    const QString sql = isNew
        ? QStringLiteral("INSERT INTO Projects(Name,Path,WindowMode,isValid,ProjectID) VALUES(?,?,?,?,?)")
        : QStringLiteral("UPDATE Projects SET Name=?,Path=?,WindowMode=?,isValid=? WHERE ProjectID=?");
    return db.run(sql, values)
        && writeLayoutSlots(db, kSlots, project.ProjectID, project.Windows, std::nullopt);
}

void readProjectRow(const QSqlQuery& row, tagTarn_ViewProjectInfo& project)
{
    project.ProjectID = row.value(ColProjectId).toInt();
    setField(project.Name, row.value(ColName).toString());
    project.WindowMode = row.value(ColWindowMode).toInt();
    setField(project.Path, row.value(ColPath).toString());
}

} // namespace

CViewProjectInfoManager* CViewProjectInfoManager::Instance()
{
    return g_instance.get([] { return new CViewProjectInfoManager(); });
}

void CViewProjectInfoManager::Uninstance() { g_instance.reset(); }

CViewProjectInfoManager::CViewProjectInfoManager()
    : SqlStore("view", "view.db")
    , m_projects(*this, writeProject, "Projects")
{
}

CViewProjectInfoManager::~CViewProjectInfoManager() = default;

bool CViewProjectInfoManager::reopen(const QString& folder)
{
    m_projects.cache().takeAll();
    return open(folder);
}

bool CViewProjectInfoManager::createTables(SqlSession& session)
{
    if (ensureTable(session, "Projects", kProjectColumns) == TableState::Unusable)
        return false;
    // A table of an older file lacks the column; a newer one refuses it harmlessly.
    session.run(QStringLiteral("ALTER TABLE Projects ADD COLUMN Path VARCHAR(260)"));
    return ensureTable(session, "ProjectVideo", kVideoColumns) != TableState::Unusable;
}

bool CViewProjectInfoManager::appendProject(tagTarn_ViewProjectInfo* project)
{
    return m_projects.append(project);
}

bool CViewProjectInfoManager::updateProject(int id, tagTarn_ViewProjectInfo* project)
{
    return m_projects.update(id, project);
}

bool CViewProjectInfoManager::removeProject(int id)
{
    return m_projects.remove("ProjectID", kSlots.keyColumn, id,
        [id](const tagTarn_ViewProjectInfo& p) { return p.ProjectID == id; });
}

tagTarn_ViewProjectInfo* CViewProjectInfoManager::getProjectInfo(int id)
{
    return m_projects.cache().find(id);
}

tagTarn_ViewProjectInfo* CViewProjectInfoManager::getProjectInfo(const char* name)
{
    if (!name)
        return nullptr;
    const QByteArray wanted(name);
    return m_projects.cache().findIf(
        [&](const tagTarn_ViewProjectInfo& p) { return fieldBytes(p.Name) == wanted; });
}

tagTarn_ViewProjectInfo* CViewProjectInfoManager::GetFirstProjectInfo() { return m_projects.cache().first(); }

tagTarn_ViewProjectInfo* CViewProjectInfoManager::GetNextProjectInfo() { return m_projects.cache().next(); }

int CViewProjectInfoManager::projectCount() const { return static_cast<int>(m_projects.cache().size()); }

bool CViewProjectInfoManager::readAllProjects() { return m_projects.load(kSlots, readProjectRow); }
