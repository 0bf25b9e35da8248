#pragma once

#include <QString>
#include <QStringList>

// Reachability test of a device address: starts the system ping tool once,
// directly and without a shell, for one echo request that waits `waitMs`
// milliseconds for its reply (at least 1 ms). True when the tool exits with
// status 0. False for a null or empty host, when the tool cannot be started,
// or when it has not ended by the reply wait plus 15 seconds (it is then
// killed). Blocks the caller until then. Safe to call from several threads;
// each call runs its own process.
bool Ping(const char* host, int waitMs);

// The Internet checksum (RFC 1071) over `length` bytes: the 16-bit words in
// memory order, plus the last byte when the length is odd, carries folded
// into 16 bits, then complemented. An empty or null buffer gives 65535.
unsigned short cal_chksum(unsigned short* data, int length);

namespace tarn {

// Runs `program` with `arguments`, giving up after `limitMs`. Returns the exit
// status, or -1 when the program could not start, crashed or overran.
using ProcessRunner = int (*)(const QString& program, const QStringList& arguments, int limitMs);

// Where Ping starts the tool. Tests record the argument list here instead of
// sending; null restores the real process runner. Returns the runner before.
ProcessRunner setPingRunner(ProcessRunner runner);

} // namespace tarn
