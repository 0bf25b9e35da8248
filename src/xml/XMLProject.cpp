#include "xml/XMLMonitorScheme.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlLists.h"

using namespace tarn::xml;

XMLItemTask::XMLItemTask(int taskId, std::int64_t begin, std::int64_t end)
    : id(taskId)
    , beginTime(begin)
    , endTime(end)
{
}

XMLItemTask::~XMLItemTask() = default;

XMLItemTask* XMLItemTask::clone() const { return new XMLItemTask(*this); }

XMLProject::XMLProject(const char* projectName) { copyText(name, projectName); }

XMLProject::~XMLProject() = default;

XMLItemTask* XMLProject::addTaskItem(int id, int beginTime, int endTime)
{
    return appendObject(m_items, id, beginTime, endTime);
}

bool XMLProject::isTaskItemExist(int id, int beginTime) const
{
    return getTaskItem(id, beginTime) != nullptr;
}

XMLItemTask* XMLProject::getTaskItem(int id, int beginTime) const
{
    return findObject(
        m_items, [&](const XMLItemTask& item) { return item.id == id && item.beginTime == beginTime; });
}

int XMLProject::delTaskItem(int id)
{
    for (auto it = m_items.begin(); it != m_items.end();)
        it = (*it)->id == id ? m_walk.erase(it) : std::next(it);
    return TARN_XML_OK;
}

int XMLProject::delTaskItem(int id, int beginTime)
{
    const auto found = findPosition(
        m_items, [&](const XMLItemTask& item) { return item.id == id && item.beginTime == beginTime; });
    if (found == m_items.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

void XMLProject::clearTaskItems() { m_walk.clear(); }

XMLItemTask* XMLProject::firstTaskItem() { return objectAt(m_items, m_walk.first()); }

XMLItemTask* XMLProject::nextTaskItem() { return objectAt(m_items, m_walk.advance()); }

int XMLProject::copy(const XMLProject* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    if (other == this)
        return TARN_XML_OK;
    clearTaskItems();
    std::copy(std::begin(other->name), std::end(other->name), std::begin(name));
    for (const auto& item : other->m_items)
        m_items.emplace_back(item->clone());
    return TARN_XML_OK;
}

XMLProject* XMLProject::clone() const
{
    auto* copied = new XMLProject(name);
    copied->copy(this);
    return copied;
}
