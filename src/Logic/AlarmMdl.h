#pragma once

// The alarm module holds no state, runs no thread and receives no messages:
// device alarms are taken in by the login module. The router owns one.
class CAlarmMdl { };
