#include "xml/XMLMonitorTask.h"

#include "xml/detail/XmlLists.h"

using namespace tarn::xml;

XMLChannel::XMLChannel(int channelId, int channelNo, int stream, int span, int preset)
    : id(channelId)
    , no(channelNo)
    , subStream(stream)
    , timeSpan(span)
    , presetPos(preset)
{
}

XMLChannel::~XMLChannel() = default;

XMLChannel* XMLChannel::clone() const { return new XMLChannel(*this); }

XMLWindow::XMLWindow(int number)
    : windowNo(number)
{
}

XMLWindow::~XMLWindow() = default;

XMLChannel* XMLWindow::addChannel(int id, int no, int subStream, int timeSpan, int presetPos)
{
    return appendObject(m_channels, id, no, subStream, timeSpan, presetPos);
}

int XMLWindow::addChannel(XMLChannel* channel)
{
    if (channel == nullptr
        || findObject(m_channels, [&](const XMLChannel& held) { return &held == channel; }))
        return TARN_XML_NOT_FOUND;
    m_channels.emplace_back(channel);
    return TARN_XML_OK;
}

int XMLWindow::delChannel(int id, int no)
{
    const auto found = findPosition(
        m_channels, [&](const XMLChannel& channel) { return channel.id == id && channel.no == no; });
    if (found == m_channels.end())
        return TARN_XML_NOT_FOUND;
    if (found == m_cycle)
        m_cycle = found == m_channels.begin() ? m_channels.end() : std::prev(found);
    m_walk.erase(found);
    return TARN_XML_OK;
}

void XMLWindow::clearChannels()
{
    m_walk.clear();
    m_cycle = m_channels.end();
}

XMLChannel* XMLWindow::firstChannel() { return objectAt(m_channels, m_walk.first()); }

XMLChannel* XMLWindow::nextChannel() { return objectAt(m_channels, m_walk.advance()); }

XMLChannel* XMLWindow::cycleNextChannel(int advance)
{
    if (m_channels.empty())
        return nullptr;
    const bool hasSuccessor = m_cycle != m_channels.end() && std::next(m_cycle) != m_channels.end();
    m_cycle = advance != 0 && hasSuccessor ? std::next(m_cycle) : m_channels.begin();
    return m_cycle->get();
}

void XMLWindow::ResetXmlWindow()
{
    m_walk.reset();
    m_cycle = m_channels.end();
}

XMLWindow* XMLWindow::clone() const
{
    auto* copied = new XMLWindow(windowNo);
    for (const auto& channel : m_channels)
        copied->m_channels.emplace_back(channel->clone());
    return copied;
}
