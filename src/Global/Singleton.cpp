#include "Global/Singleton.h"

#include <utility>
#include <vector>

namespace tarn {
namespace {

thread_local int t_buildDepth = 0;
thread_local std::vector<std::function<void()>> t_putOff;

} // namespace

void runOutsideCreation(std::function<void()> work)
{
    if (t_buildDepth == 0)
        work();
    else
        t_putOff.push_back(std::move(work));
}

namespace detail {

CreationScope::CreationScope() { ++t_buildDepth; }

CreationScope::~CreationScope()
{
    if (--t_buildDepth != 0)
        return;
    // Work run here may build a singleton of its own and put off more.
    while (!t_putOff.empty()) {
        std::vector<std::function<void()>> due;
        due.swap(t_putOff);
        for (std::function<void()>& work : due)
            work();
    }
}

} // namespace detail
} // namespace tarn
