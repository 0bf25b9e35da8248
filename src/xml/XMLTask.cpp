#include "xml/XMLMonitorTask.h"

#include "xml/detail/XmlAttributes.h"

#include <algorithm>

using namespace tarn::xml;

namespace {

bool isSlot(int i) { return i >= 0 && i < XMLTask::kSlots; }

} // namespace

XMLTask::XMLTask(int taskId, const char* taskName, int windowCount)
    : windows(windowCount)
    , id(taskId)
{
    copyText(name, taskName);
}

XMLTask::~XMLTask() = default;

int XMLTask::slotsInUse() const { return std::clamp(windows, 0, kSlots); }

int XMLTask::createWindows(int n)
{
    if (n > kSlots)
        return TARN_XML_NOT_FOUND;
    windows = n;
    for (int i = 0; i < slotsInUse(); ++i) {
        if (!m_slots[i])
            m_slots[i] = std::make_unique<XMLWindow>(i);
    }
    return TARN_XML_OK;
}

int XMLTask::changeWindows(int n)
{
    if (n > kSlots)
        return TARN_XML_NOT_FOUND;
    const int kept = std::clamp(n, 0, kSlots);
    for (int i = kept; i < slotsInUse(); ++i)
        m_slots[i].reset();
    for (int i = 0; i < kept; ++i) {
        if (!m_slots[i])
            m_slots[i] = std::make_unique<XMLWindow>(i);
    }
    windows = n;
    return TARN_XML_OK;
}

XMLWindow* XMLTask::getWindow(int i) const { return isSlot(i) ? m_slots[i].get() : nullptr; }

int XMLTask::addWindow(XMLWindow* window)
{
    if (window == nullptr || !isSlot(window->windowNo))
        return TARN_XML_NOT_FOUND;
    std::unique_ptr<XMLWindow>& slot = m_slots[window->windowNo];
    if (slot.get() == window)
        return TARN_XML_OK;
    const auto held
        = std::find_if(m_slots.begin(), m_slots.end(), [&](const auto& s) { return s.get() == window; });
    if (held != m_slots.end())
        slot = std::move(*held);
    else
        slot.reset(window);
    return TARN_XML_OK;
}

void XMLTask::clearWindows()
{
    for (auto& slot : m_slots)
        slot.reset();
    windows = 0;
}

int XMLTask::copy(const XMLTask* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    if (other == this)
        return TARN_XML_OK;
    for (auto& slot : m_slots)
        slot.reset();
    for (int i = 0; i < other->slotsInUse(); ++i) {
        if (const XMLWindow* window = other->m_slots[i].get(); window != nullptr && isSlot(window->windowNo))
            m_slots[window->windowNo].reset(window->clone());
    }
    id = other->id;
    std::copy(std::begin(other->name), std::end(other->name), std::begin(name));
    windows = other->windows;
    return TARN_XML_OK;
}

XMLTask* XMLTask::clone() const
{
    auto* copied = new XMLTask(id, name, windows);
    copied->copy(this);
    return copied;
}
