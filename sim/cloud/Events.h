#pragma once

#include <QJsonObject>

// One JSON object a line on stdout: what tests read of the simulator.
void emitEvent(const QJsonObject& event);
