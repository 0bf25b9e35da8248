#pragma once

#include "TarnTour.h"
#include "storage/LayoutProjects.h"
#include "storage/SqlStore.h"

#include <QString>

// Saved view layouts (how the screen was divided and which channel played
// in each of up to 64 windows) in "view.db" of the user's data folder,
// mirrored in memory. A layout is written with its 64 window rows in one
// transaction, and the cache changes only after the database took it.
class CViewProjectInfoManager : public tarn::storage::SqlStore {
public:
    static CViewProjectInfoManager* Instance();
    static void Uninstance();

    CViewProjectInfoManager();
    ~CViewProjectInfoManager() override;

    // Empties the cache and opens "<folder>/view.db".
    bool reopen(const QString& folder);

    // The new layout's ProjectID is the largest cached one + 1 (1 for the first).
    bool appendProject(tagTarn_ViewProjectInfo* project);
    // False, changing nothing, for an id that is not cached.
    bool updateProject(int id, tagTarn_ViewProjectInfo* project);
    bool removeProject(int id);
    tagTarn_ViewProjectInfo* getProjectInfo(int id);
    // The layout with that name and the smallest id; null for a null name.
    tagTarn_ViewProjectInfo* getProjectInfo(const char* name);
    tagTarn_ViewProjectInfo* GetFirstProjectInfo();
    tagTarn_ViewProjectInfo* GetNextProjectInfo();
    int projectCount() const;
    bool readAllProjects();

protected:
    bool createTables(tarn::storage::SqlSession& session) override;

private:
    tarn::storage::LayoutProjects<tagTarn_ViewProjectInfo, &tagTarn_ViewProjectInfo::ProjectID> m_projects;
};
