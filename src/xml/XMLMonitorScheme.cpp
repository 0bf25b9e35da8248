#include "xml/XMLMonitorScheme.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlLists.h"
#include "xml/detail/XmlNames.h"

#include <array>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "MonitorScheme";
constexpr const char* kTasksElement = "Tasks";
constexpr const char* kTaskElement = "Task";
constexpr const char* kWindowElement = "Window";
constexpr const char* kChannelElement = "Channel";
constexpr const char* kProjectsElement = "Projects";
constexpr const char* kProjectElement = "Project";
constexpr const char* kItemElement = "ITask";
constexpr const char* kIdCreator = "idCreator";
constexpr const char* kWindowNumber = "wndNO"; // the window number + 1

constexpr const char* kInvalidParam = "Invalid Param";
constexpr const char* kLoadFailed = "Load File Failed";
constexpr const char* kSaveFailed = "Save File Failed";
constexpr const char* kNoRoot = "Not Found Root Node";

constexpr std::array kTaskAttributes{
    numberAttribute<&XMLTask::id>("id"),
    textAttribute<&XMLTask::name>("name"),
    numberAttribute<&XMLTask::windows>("windows"),
};

constexpr std::array kChannelAttributes{
    numberAttribute<&XMLChannel::id>("id"),
    numberAttribute<&XMLChannel::no>("no"),
    numberAttribute<&XMLChannel::subStream>("subStream"),
    numberAttribute<&XMLChannel::timeSpan>("timeSpan"),
    numberAttribute<&XMLChannel::presetPos>("presetPos"),
};

constexpr std::array kProjectAttributes{
    textAttribute<&XMLProject::name>("name"),
};

constexpr std::array kItemAttributes{
    numberAttribute<&XMLItemTask::id>("id"),
    numberAttribute<&XMLItemTask::beginTime, Notation::Unsigned>("beginTime"),
    numberAttribute<&XMLItemTask::endTime, Notation::Unsigned>("endTime"),
};

std::string missing(const char* attribute) { return std::string("Not Found Attribute=[") + attribute + "]"; }

void writeTask(TiXmlElement& tasks, const XMLTask& task)
{
    TiXmlElement& taskElement = appendElement(tasks, kTaskElement);
    writeAttributes<XMLTask>(taskElement, kTaskAttributes, task);
    for (int i = 0; i < std::min(task.windows, XMLTask::kSlots); ++i) {
        const XMLWindow* window = task.getWindow(i);
        if (window == nullptr)
            continue;
        TiXmlElement& windowElement = appendElement(taskElement, kWindowElement);
        windowElement.SetAttribute(kWindowNumber, window->windowNo + 1);
        for (const auto& channel : window->channels())
            writeAttributes<XMLChannel>(
                appendElement(windowElement, kChannelElement), kChannelAttributes, *channel);
    }
}

} // namespace

XMLMonitorScheme::XMLMonitorScheme() = default;
XMLMonitorScheme::~XMLMonitorScheme() = default;

int XMLMonitorScheme::fail(int result, const std::string& text)
{
    m_error = text;
    return result;
}

int XMLMonitorScheme::loadFile(const char* path)
{
    const int result = loadObjectKeepingPath(path, m_path, *this, [this] {
        clearProjects();
        clearTasks();
    });
    if (result == TARN_XML_ERROR_PATH)
        return fail(result, kInvalidParam);
    if (result == TARN_XML_ERROR_FILE)
        return fail(result, kLoadFailed);
    return result;
}

int XMLMonitorScheme::saveFile(const char* /*unused*/)
{
    const int result = saveObjectToKeptPath(m_path, *this);
    if (result == TARN_XML_ERROR_PATH)
        return fail(result, kInvalidParam);
    if (result == TARN_XML_ERROR_FILE)
        return fail(result, kSaveFailed);
    return result;
}

int XMLMonitorScheme::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return fail(TARN_XML_ERROR_ROOT, kNoRoot);
    if (const TiXmlElement* tasks = root->FirstChildElement(kTasksElement)) {
        if (const int result = readTasks(*tasks); result != TARN_XML_OK)
            return result;
    }
    if (const TiXmlElement* projects = root->FirstChildElement(kProjectsElement))
        return readProjects(*projects);
    return TARN_XML_OK;
}

int XMLMonitorScheme::readTasks(const TiXmlElement& tasks)
{
    const char* idCreator = tasks.Attribute(kIdCreator);
    if (idCreator == nullptr)
        return fail(TARN_XML_ERROR_ATTRIBUTE, missing(kIdCreator));
    m_idCreator = toInt32(idCreator);
    for (const TiXmlElement& taskElement : children(tasks, kTaskElement)) {
        auto task = std::make_unique<XMLTask>(0, "", 0);
        if (const auto* row = readAttributes<XMLTask>(taskElement, kTaskAttributes, *task))
            return fail(TARN_XML_ERROR_ATTRIBUTE, missing(row->name));
        XMLTask& added = *m_tasks.emplace_back(std::move(task));
        added.createWindows(added.windows);
        for (const TiXmlElement& windowElement : children(taskElement, kWindowElement)) {
            const char* number = windowElement.Attribute(kWindowNumber);
            if (number == nullptr)
                return fail(TARN_XML_ERROR_ATTRIBUTE, missing(kWindowNumber));
            XMLWindow* window = added.getWindow(toInt32(number) - 1);
            if (window == nullptr)
                continue;
            for (const TiXmlElement& channelElement : children(windowElement, kChannelElement)) {
                XMLChannel channel;
                if (const auto* row = readAttributes<XMLChannel>(channelElement, kChannelAttributes, channel))
                    return fail(TARN_XML_ERROR_ATTRIBUTE, missing(row->name));
                window->addChannel(
                    channel.id, channel.no, channel.subStream, channel.timeSpan, channel.presetPos);
            }
        }
    }
    return TARN_XML_OK;
}

int XMLMonitorScheme::readProjects(const TiXmlElement& projects)
{
    for (const TiXmlElement& projectElement : children(projects, kProjectElement)) {
        auto project = std::make_unique<XMLProject>("");
        if (const auto* row = readAttributes<XMLProject>(projectElement, kProjectAttributes, *project))
            return fail(TARN_XML_ERROR_ATTRIBUTE, missing(row->name));
        XMLProject& added = *m_projects.emplace_back(std::move(project));
        for (const TiXmlElement& itemElement : children(projectElement, kItemElement)) {
            XMLItemTask item;
            if (const auto* row = readAttributes<XMLItemTask>(itemElement, kItemAttributes, item))
                return fail(TARN_XML_ERROR_ATTRIBUTE, missing(row->name));
            added.addTaskItem(item.id, static_cast<int>(item.beginTime), static_cast<int>(item.endTime));
        }
    }
    return TARN_XML_OK;
}

int XMLMonitorScheme::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    if (!m_tasks.empty()) {
        TiXmlElement& tasks = appendElement(root, kTasksElement);
        tasks.SetAttribute(kIdCreator, m_idCreator);
        for (const auto& task : m_tasks)
            writeTask(tasks, *task);
    }
    if (!m_projects.empty()) {
        TiXmlElement& projects = appendElement(root, kProjectsElement);
        for (const auto& project : m_projects) {
            TiXmlElement& projectElement = appendElement(projects, kProjectElement);
            writeAttributes<XMLProject>(projectElement, kProjectAttributes, *project);
            for (const auto& item : project->items())
                writeAttributes<XMLItemTask>(
                    appendElement(projectElement, kItemElement), kItemAttributes, *item);
        }
    }
    return TARN_XML_OK;
}

void XMLMonitorScheme::clearProjects() { m_projectWalk.clear(); }

void XMLMonitorScheme::clearTasks()
{
    m_taskWalk.clear();
    m_idCreator = 0;
}

XMLProject* XMLMonitorScheme::addProject(const char* name)
{
    return name == nullptr ? nullptr : appendObject(m_projects, name);
}

int XMLMonitorScheme::addProject(XMLProject* project)
{
    if (project == nullptr
        || findObject(m_projects, [&](const XMLProject& held) { return &held == project; }))
        return TARN_XML_NOT_FOUND;
    m_projects.emplace_back(project);
    return TARN_XML_OK;
}

bool XMLMonitorScheme::isProjectExist(const char* name) const { return getProject(name) != nullptr; }

XMLProject* XMLMonitorScheme::getProject(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    return findObject(m_projects, [&](const XMLProject& project) { return sameName(project.name, name); });
}

int XMLMonitorScheme::delProject(const char* name)
{
    if (name == nullptr)
        return TARN_XML_NOT_FOUND;
    const auto found
        = findPosition(m_projects, [&](const XMLProject& project) { return sameName(project.name, name); });
    if (found != m_projects.end())
        m_projectWalk.erase(found);
    return TARN_XML_OK;
}

XMLProject* XMLMonitorScheme::firstProject() { return objectAt(m_projects, m_projectWalk.first()); }

XMLProject* XMLMonitorScheme::nextProject() { return objectAt(m_projects, m_projectWalk.advance()); }

XMLTask* XMLMonitorScheme::addTask(const char* name, int windows)
{
    return name == nullptr ? nullptr : appendObject(m_tasks, ++m_idCreator, name, windows);
}

int XMLMonitorScheme::addTask(XMLTask* task)
{
    if (task == nullptr || findObject(m_tasks, [&](const XMLTask& held) { return &held == task; }))
        return TARN_XML_NOT_FOUND;
    task->id = ++m_idCreator;
    m_tasks.emplace_back(task);
    return TARN_XML_OK;
}

bool XMLMonitorScheme::isTaskExist(const char* name) const { return getTask(name) != nullptr; }

XMLTask* XMLMonitorScheme::getTask(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    return findObject(m_tasks, [&](const XMLTask& task) { return sameName(task.name, name); });
}

XMLTask* XMLMonitorScheme::getTask(int id) const
{
    return findObject(m_tasks, [&](const XMLTask& task) { return task.id == id; });
}

int XMLMonitorScheme::removeTask(Tasks::iterator task)
{
    if (task == m_tasks.end())
        return TARN_XML_NOT_FOUND;
    delTaskInProjects((*task)->id);
    m_taskWalk.erase(task);
    return TARN_XML_OK;
}

int XMLMonitorScheme::delTask(const char* name)
{
    if (name == nullptr)
        return TARN_XML_OK;
    return removeTask(findPosition(m_tasks, [&](const XMLTask& task) { return sameName(task.name, name); }));
}

int XMLMonitorScheme::delTask(int id)
{
    return removeTask(findPosition(m_tasks, [&](const XMLTask& task) { return task.id == id; }));
}

void XMLMonitorScheme::delTaskInProjects(int id)
{
    for (const auto& project : m_projects)
        project->delTaskItem(id);
}

XMLTask* XMLMonitorScheme::firstTask() { return objectAt(m_tasks, m_taskWalk.first()); }

XMLTask* XMLMonitorScheme::nextTask() { return objectAt(m_tasks, m_taskWalk.advance()); }
