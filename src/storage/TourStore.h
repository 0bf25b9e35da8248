#pragma once

#include "TarnTour.h"
#include "storage/LayoutProjects.h"
#include "storage/OrderedCache.h"
#include "storage/SqlStore.h"

#include <QString>

#include <optional>
#include <vector>

// Tour projects (a layout of up to 64 windows shown for a stay time) and the
// tour groups they belong to, in "tour.db" of the user's data folder,
// mirrored in memory. A project is written with its 64 window rows in one
// transaction. Every write changes the cache only after the database took
// it; on false both are as they were.
//
// Lookups and walks return the cached record, which stays readable for the
// run; copy it before another operation of the store may change it.
class CTourInfoManager : public tarn::storage::SqlStore {
public:
    static CTourInfoManager* Instance();
    static void Uninstance();

    CTourInfoManager();
    ~CTourInfoManager() override;

    // Empties the caches and opens "<folder>/tour.db".
    bool reopen(const QString& folder);

    // The new project's TourIndex is the largest cached one + 1 (1 for the first).
    bool appendProject(tagTarn_ProjectInfo* project);
    // False, changing nothing, for an index that is not cached.
    bool updateProject(int index, tagTarn_ProjectInfo* project);
    bool removeProject(int index);
    bool removeProjectByGroupID(int groupId);
    int getProjectsCountByGroupID(int groupId);
    tagTarn_ProjectInfo* getProjectInfo(int index);
    tagTarn_ProjectInfo* GetFirstProjectInfo();
    tagTarn_ProjectInfo* GetNextProjectInfo();
    int projectCount() const;
    // A copy of the first project after `tourIndex` in key order that belongs
    // to `groupId` (any group for -1): the tour's own walk, which leaves the
    // shared cursor alone. Empty when there is none.
    std::optional<tagTarn_ProjectInfo> projectAfter(int tourIndex, int groupId) const;
    bool readAllProjects();

    bool insertGroup(Tarn_TourGroupInfo* group);
    bool updateGroup(std::int64_t id, Tarn_TourGroupInfo* group);
    bool removeGroup(std::int64_t id);
    // -1 null record, else 1 (filled when a row exists).
    int selectGroup(std::int64_t id, Tarn_TourGroupInfo* group);
    Tarn_TourGroupInfo* getGroupInfo(std::int64_t id);
    Tarn_TourGroupInfo* getGroupInfoByName(const QString& name);
    Tarn_TourGroupInfo* GetFirstGroupInfo();
    Tarn_TourGroupInfo* GetNextGroupInfo();
    int groupCount() const;
    bool readAllGroupsFromDB();

protected:
    bool createTables(tarn::storage::SqlSession& session) override;

private:
    tarn::storage::LayoutProjects<tagTarn_ProjectInfo, &tagTarn_ProjectInfo::TourIndex> m_projects;
    tarn::storage::OrderedCache<std::int64_t, Tarn_TourGroupInfo> m_groups;
};
