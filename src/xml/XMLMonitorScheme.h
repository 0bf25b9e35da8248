#pragma once

// The monitor-scheme document: tasks (screen layouts, XMLMonitorTask.h) and
// projects, timetables of tasks with begin and end times.
//
//   <MonitorScheme>
//     <Tasks idCreator="">                                only with tasks
//       <Task id="" name="" windows="">
//         <Window wndNO="">                               window number + 1
//           <Channel id="" no="" subStream="" timeSpan="" presetPos=""/>
//     <Projects>                                          only with projects
//       <Project name="">
//         <ITask id="" beginTime="" endTime=""/>
//
// Every attribute is required when read. Numbers are decimal and read as
// 32-bit signed values. Each failure of a load, a save or the reader sets
// the error text (errorText()).
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XMLMonitorTask.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

// One timetable entry.
class TARN_EXPORT XMLItemTask {
public:
    XMLItemTask() = default;
    XMLItemTask(int id, std::int64_t beginTime, std::int64_t endTime);
    virtual ~XMLItemTask();
    XMLItemTask* clone() const;

    int id = 0; // the task's id
    std::int64_t beginTime = 0;
    std::int64_t endTime = 0;
};

class TARN_EXPORT XMLProject {
public:
    explicit XMLProject(const char* name); // cut to 63 bytes
    XMLProject(const XMLProject&) = delete;
    XMLProject& operator=(const XMLProject&) = delete;
    virtual ~XMLProject();

    XMLItemTask* addTaskItem(int id, int beginTime, int endTime); // appended
    bool isTaskItemExist(int id, int beginTime) const;
    XMLItemTask* getTaskItem(int id, int beginTime) const; // the first match, or null
    int delTaskItem(int id);                               // 0: removes every entry of that task
    int delTaskItem(int id, int beginTime);                // 0 after removing the first match, -1 when none
    void clearTaskItems();

    // Walk in list order: null for an empty timetable or at the end.
    XMLItemTask* firstTaskItem();
    XMLItemTask* nextTaskItem();

    // Takes over the other's name and copies of its entries: -1 for none,
    // else 0; copying a project onto itself changes nothing.
    int copy(const XMLProject* other);
    XMLProject* clone() const;

    using Items = std::list<std::unique_ptr<XMLItemTask>>;
    const Items& items() const { return m_items; }

    char name[64] = {};

private:
    Items m_items;
    tarn::xml::Walk<Items> m_walk{m_items};
};

class TARN_EXPORT XMLMonitorScheme {
public:
    XMLMonitorScheme();
    XMLMonitorScheme(const XMLMonitorScheme&) = delete;
    XMLMonitorScheme& operator=(const XMLMonitorScheme&) = delete;
    virtual ~XMLMonitorScheme();

    // -101 ("Invalid Param") without a path or with one over 255 bytes,
    // nothing changed. Otherwise frees the projects and tasks, sets idCreator
    // to 0 and keeps the path, then -102 ("Load File Failed") when the file
    // cannot be read or parsed, -201 ("Not Found Root Node") without the root,
    // -202 ("Not Found Attribute=[name]") for a missing attribute (what was
    // read before it stays), else 0.
    int loadFile(const char* path);
    // Writes to the path of the last loadFile (the argument is not used),
    // replacing the file atomically: 0; -101 ("Invalid Param") when no load
    // kept a path; -102 ("Save File Failed") when writing fails, the old file
    // then unchanged.
    int saveFile(const char* unused = nullptr);
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    void clearProjects();
    void clearTasks(); // also sets idCreator to 0

    XMLProject* addProject(const char* name); // appended; null for no name
    // Appends and takes ownership: 0; -1 for none or a project already held.
    int addProject(XMLProject* project);
    bool isProjectExist(const char* name) const;
    XMLProject* getProject(const char* name) const; // the first of that name, or null
    int delProject(const char* name);               // -1 for no name; else 0, also when none has it
    XMLProject* firstProject();
    XMLProject* nextProject();

    // A new task with the id idCreator + 1, appended; its windows are not
    // created. Null for no name.
    XMLTask* addTask(const char* name, int windows);
    // Gives the task the id idCreator + 1, appends it and takes ownership: 0;
    // -1 for none or a task already held.
    int addTask(XMLTask* task);
    bool isTaskExist(const char* name) const;
    XMLTask* getTask(const char* name) const;
    XMLTask* getTask(int id) const;
    // Frees the first task of that name (or id) and removes its entries from
    // every project: 0; -1 when no task has it; delTask(nullptr) gives 0.
    int delTask(const char* name);
    int delTask(int id);
    void delTaskInProjects(int id); // removes every entry of that task from every project
    XMLTask* firstTask();
    XMLTask* nextTask();

    int idCreator() const { return m_idCreator; } // the last task id given
    const char* errorText() const { return m_error.c_str(); }

private:
    using Projects = std::list<std::unique_ptr<XMLProject>>;
    using Tasks = std::list<std::unique_ptr<XMLTask>>;

    int fail(int result, const std::string& text);
    int readTasks(const TiXmlElement& tasks);
    int readProjects(const TiXmlElement& projects);
    int removeTask(Tasks::iterator task);

    std::string m_path;
    Projects m_projects;
    tarn::xml::Walk<Projects> m_projectWalk{m_projects};
    Tasks m_tasks;
    tarn::xml::Walk<Tasks> m_taskWalk{m_tasks};
    int m_idCreator = 0;
    std::string m_error;
};
