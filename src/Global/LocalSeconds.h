#pragma once

// Calendar seconds of a local date and time, with daylight saving as the
// time zone had it at that moment (mktime's own choice); fields out of range
// carry over. Any thread.
long localSeconds(int year, int month, int day, int hour, int minute, int second);
