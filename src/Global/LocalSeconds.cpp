#include "Global/LocalSeconds.h"

#include "Global/LocalClock.h"

long localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts = civilFields(year, month, day, hour, minute, second);
    parts.tm_isdst = -1;
    return static_cast<long>(std::mktime(&parts));
}
