#pragma once

namespace quendo::sdk {

// The calling thread's last SDK error (KOSTRA_GetLastError).
void setLastError(int code);
int lastError();

// Sets the last error and gives back `result`, for one-line failure returns.
template <typename T> T failWith(int code, T result)
{
    setLastError(code);
    return result;
}

} // namespace quendo::sdk
