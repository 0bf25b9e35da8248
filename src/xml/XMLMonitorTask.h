#pragma once

// The tasks of the monitor-scheme document: a task is a screen layout of up
// to 64 windows, each window a list of channels that it cycles through.
// Objects in lists and window slots are owned by their holder.
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <array>
#include <list>
#include <memory>

// One channel of a window; the fields are named after their attributes.
class TARN_EXPORT XMLChannel {
public:
    XMLChannel() = default;
    XMLChannel(int id, int no, int subStream, int timeSpan, int presetPos);
    virtual ~XMLChannel();
    XMLChannel* clone() const; // a new channel with the same fields

    int id = 0;         // device id
    int no = -1;        // channel number
    int subStream = 0;  // stream choice
    int timeSpan = 0;   // how long the channel shows before the window moves on
    int presetPos = -1; // preset to go to
};

class TARN_EXPORT XMLWindow {
public:
    explicit XMLWindow(int windowNo);
    XMLWindow(const XMLWindow&) = delete;
    XMLWindow& operator=(const XMLWindow&) = delete;
    virtual ~XMLWindow();

    XMLChannel* addChannel(int id, int no, int subStream, int timeSpan, int presetPos); // appended
    // Appends and takes ownership: 0; -1 for none or a channel the window already owns.
    int addChannel(XMLChannel* channel);
    int delChannel(int id, int no); // 0 after removing the first match, -1 when none
    void clearChannels();

    // Walk in list order: null for an empty window or at the end.
    XMLChannel* firstChannel();
    XMLChannel* nextChannel();

    // Cycles through the channels: null for an empty window. With `advance`
    // set and the cycle on a channel that has a successor, the successor;
    // otherwise the first channel. Removing the channel the cycle is on makes
    // the next step give its successor.
    XMLChannel* cycleNextChannel(int advance);
    // Puts the walk and the cycle back at the end.
    void ResetXmlWindow();

    XMLWindow* clone() const; // the same number and copies of the channels

    using Channels = std::list<std::unique_ptr<XMLChannel>>;
    const Channels& channels() const { return m_channels; }

    int windowNo; // from 0; written as "wndNO", one more

private:
    Channels m_channels;
    tarn::xml::Walk<Channels> m_walk{m_channels};
    Channels::iterator m_cycle = m_channels.end();
};

// One screen layout. The window count is stored as given, but only the
// slots 0 to 63 exist: every visit of the slots stops at the smaller of the
// count and 64, so a count out of range never reaches past them.
class TARN_EXPORT XMLTask {
public:
    static constexpr int kSlots = 64;

    XMLTask(int id, const char* name, int windows); // the name is cut to 63 bytes; no windows yet
    XMLTask(const XMLTask&) = delete;
    XMLTask& operator=(const XMLTask&) = delete;
    virtual ~XMLTask();

    // -1 for a count above 64; otherwise sets the count and creates an empty
    // window in each empty slot below it; 0.
    int createWindows(int n);
    // -1 for a count above 64; otherwise creates the missing windows below
    // it, frees those at or above it, and sets the count; 0.
    int changeWindows(int n);
    XMLWindow* getWindow(int i) const; // null for an empty slot or i outside 0..63
    // Puts the window in the slot of its number, freeing one that was there,
    // and takes ownership: 0; -1 for none or a number outside 0..63. A window
    // the task already holds moves to the slot of its current number.
    int addWindow(XMLWindow* window);
    void clearWindows(); // frees every window; the count becomes 0

    // Takes over the other's id, name, count and copies of its windows: -1
    // for none, else 0; copying a task onto itself changes nothing.
    int copy(const XMLTask* other);
    XMLTask* clone() const;

    char name[64] = {};
    int windows;
    int id;

private:
    // The slots that the window count covers: 0 to min(count, 64) - 1.
    int slotsInUse() const;

    std::array<std::unique_ptr<XMLWindow>, kSlots> m_slots;
};
