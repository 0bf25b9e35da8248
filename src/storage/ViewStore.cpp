#include "storage/ViewStore.h"

#include "storage/LayoutSlots.h"
#include "storage/StoreSingleton.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>

using namespace tarn::storage;

namespace {

using Singleton = StoreSingleton<CViewProjectInfoManager>;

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

} // namespace

CViewProjectInfoManager* CViewProjectInfoManager::Instance() { return Singleton::instance(); }

void CViewProjectInfoManager::Uninstance() { Singleton::release(); }

CViewProjectInfoManager::CViewProjectInfoManager()
    : SqlStore("view", "view.db")
{
}

CViewProjectInfoManager::~CViewProjectInfoManager() = default;

bool CViewProjectInfoManager::reopen(const QString& folder)
{
    m_projects.takeAll();
    return open(folder);
}

void CViewProjectInfoManager::CreateTable(int)
{
    SqlSession db = session();
    createTables(db);
}

void CViewProjectInfoManager::createTables(SqlSession& session)
{
    session.run(createTableSql("Projects", kProjectColumns));
    session.run(QStringLiteral("ALTER TABLE Projects ADD COLUMN Path VARCHAR(260)"));
    session.run(createTableSql("ProjectVideo", kVideoColumns));
}

bool CViewProjectInfoManager::writeProject(SqlSession& db, const tagTarn_ViewProjectInfo& project, bool isNew)
{
    SqlTransaction transaction(db);
    const QVariantList values{fieldText(project.Name), fieldText(project.Path), project.WindowMode,
        kStoredValid, project.ProjectID};
    const QString sql = isNew
        ? QStringLiteral("INSERT INTO Projects(Name,Path,WindowMode,isValid,ProjectID) VALUES(?,?,?,?,?)")
        : QStringLiteral("UPDATE Projects SET Name=?,Path=?,WindowMode=?,isValid=? WHERE ProjectID=?");
    return db.run(sql, values)
        && writeLayoutSlots(db, kSlots, project.ProjectID, project.Windows, std::nullopt)
        && transaction.commit();
}

bool CViewProjectInfoManager::appendProject(tagTarn_ViewProjectInfo* project)
{
    if (!project)
        return false;
    SqlSession db = session(); // also keeps two appends from taking one id
    tagTarn_ViewProjectInfo copy = *project;
    copy.ProjectID = m_projects.lastKey().value_or(0) + 1;
    if (!writeProject(db, copy, true))
        return false;
    project->ProjectID = copy.ProjectID;
    m_projects.insert(copy.ProjectID, copy);
    return true;
}

bool CViewProjectInfoManager::updateProject(int id, tagTarn_ViewProjectInfo* project)
{
    if (!project || !m_projects.find(id))
        return false;
    tagTarn_ViewProjectInfo copy = *project;
    copy.ProjectID = id;
    SqlSession db = session();
    if (!writeProject(db, copy, false))
        return false;
    auto lock = m_projects.lock();
    tagTarn_ViewProjectInfo* cached = m_projects.find(id);
    if (!cached)
        return false;
    *cached = copy;
    return true;
}

bool CViewProjectInfoManager::removeProject(int id)
{
    SqlSession db = session();
    SqlTransaction transaction(db);
    if (!db.run(QStringLiteral("DELETE FROM Projects WHERE ProjectID=?"), {id})
        || !deleteLayoutSlots(db, kSlots.keyColumn, id) || !transaction.commit())
        return false;
    m_projects.take(id);
    return true;
}

tagTarn_ViewProjectInfo* CViewProjectInfoManager::getProjectInfo(int id) { return m_projects.find(id); }

tagTarn_ViewProjectInfo* CViewProjectInfoManager::getProjectInfo(const char* name)
{
    if (!name)
        return nullptr;
    const QByteArray wanted(name);
    return m_projects.findIf([&](const tagTarn_ViewProjectInfo& p) { return fieldBytes(p.Name) == wanted; });
}

tagTarn_ViewProjectInfo* CViewProjectInfoManager::GetFirstProjectInfo() { return m_projects.first(); }

tagTarn_ViewProjectInfo* CViewProjectInfoManager::GetNextProjectInfo() { return m_projects.next(); }

int CViewProjectInfoManager::projectCount() const { return static_cast<int>(m_projects.size()); }

bool CViewProjectInfoManager::readAllProjects()
{
    std::vector<tagTarn_ViewProjectInfo> rows;
    {
        SqlSession db = session();
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM Projects ORDER BY ID"));
        if (!succeeded(query))
            return false;
        while (query.next()) {
            tagTarn_ViewProjectInfo project{};
            project.ProjectID = query.value(ColProjectId).toInt();
            setField(project.Name, query.value(ColName).toString());
            project.WindowMode = query.value(ColWindowMode).toInt();
            setField(project.Path, query.value(ColPath).toString());
            rows.push_back(project);
        }
        for (tagTarn_ViewProjectInfo& project : rows)
            readLayoutSlots(db, kSlots, project.ProjectID, project.Windows);
    }
    auto lock = m_projects.lock();
    m_projects.takeAll();
    for (const tagTarn_ViewProjectInfo& project : rows)
        m_projects.insert(project.ProjectID, project); // the first row of an id wins
    return true;
}
