// The tour and view-layout stores as the exported functions reach them:
// each operation passes to its store with the same arguments, booleans as 1
// or 0.
#include "Global/DataCenter.h"

#include "storage/DeviceStore.h"
#include "storage/TourStore.h"
#include "storage/UserStore.h"
#include "storage/ViewStore.h"

namespace {

CTourInfoManager* tours() { return CTourInfoManager::Instance(); }
CViewProjectInfoManager* views() { return CViewProjectInfoManager::Instance(); }
int resultOf(bool value) { return value ? 1 : 0; }

} // namespace

int CDataCenter::ReadAllGroupInfoFormDB()
{
    return resultOf(CDeviceInfoManager::Instance()->readAllGroupsFromDB());
}

int CDataCenter::ReadAllUserInfo() { return resultOf(CUserInfoManager::Instance()->readAllUsers()); }

int CDataCenter::ReadAllTourInfoFromDB()
{
    const bool projects = tours()->readAllProjects();
    const bool groups = tours()->readAllGroupsFromDB();
    return resultOf(projects && groups);
}

Tarn_TourGroupInfo* CDataCenter::GetTourGroupInfo(int id) { return tours()->getGroupInfo(id); }
Tarn_TourGroupInfo* CDataCenter::GetFirstTourGroupInfo() { return tours()->GetFirstGroupInfo(); }
Tarn_TourGroupInfo* CDataCenter::GetNextTourGroupInfo() { return tours()->GetNextGroupInfo(); }
int CDataCenter::AddTourGroupIInfo(Tarn_TourGroupInfo* group)
{
    return resultOf(tours()->insertGroup(group));
}

int CDataCenter::EditTourGroupInfo(int id, Tarn_TourGroupInfo* group)
{
    return resultOf(tours()->updateGroup(id, group));
}

int CDataCenter::RemoveTourGroupInfo(int id)
{
    if (!tours()->removeGroup(id))
        return 0;
    return resultOf(tours()->removeProjectByGroupID(id));
}

tagTarn_ProjectInfo* CDataCenter::GetProjectInfo(int id) { return tours()->getProjectInfo(id); }
tagTarn_ProjectInfo* CDataCenter::GetFirstProjectInfo() { return tours()->GetFirstProjectInfo(); }
tagTarn_ProjectInfo* CDataCenter::GetNextProjectInfo() { return tours()->GetNextProjectInfo(); }
int CDataCenter::AddProjectInfo(tagTarn_ProjectInfo* project)
{
    return resultOf(tours()->appendProject(project));
}

int CDataCenter::EditProjectInfo(int id, tagTarn_ProjectInfo* project)
{
    return resultOf(tours()->updateProject(id, project));
}

int CDataCenter::RemoveProjectInfo(int id) { return resultOf(tours()->removeProject(id)); }
int CDataCenter::GetTourGroupCount() { return tours()->groupCount(); }
int CDataCenter::GetTourProjectsCount() { return tours()->projectCount(); }
int CDataCenter::getTourProjectsCountByGroupID(int groupId)
{
    return tours()->getProjectsCountByGroupID(groupId);
}

int CDataCenter::ReadAllViewInfoFromDB() { return resultOf(views()->readAllProjects()); }
tagTarn_ViewProjectInfo* CDataCenter::GetViewProjectInfo(int id) { return views()->getProjectInfo(id); }

tagTarn_ViewProjectInfo* CDataCenter::GetViewProjectInfo(const char* name)
{
    return views()->getProjectInfo(name);
}

tagTarn_ViewProjectInfo* CDataCenter::GetFirstViewProjectInfo() { return views()->GetFirstProjectInfo(); }
tagTarn_ViewProjectInfo* CDataCenter::GetNextViewProjectInfo() { return views()->GetNextProjectInfo(); }

int CDataCenter::AddViewProjectInfo(tagTarn_ViewProjectInfo* project)
{
    return resultOf(views()->appendProject(project));
}

int CDataCenter::EditViewProjectInfo(int id, tagTarn_ViewProjectInfo* project)
{
    return resultOf(views()->updateProject(id, project));
}

int CDataCenter::RemoveViewProjectInfo(int id) { return resultOf(views()->removeProject(id)); }
int CDataCenter::GetViewProjectsCount() { return views()->projectCount(); }
