#pragma once

// How the typed members of CDeviceConfigSession hand records to the
// configuration library.

#include "api/TarnConfigRecords.h"
#include "connection/ErrorParser.h"

#include <cstring>
#include <memory>

namespace tarn::config {

inline int translate(int libraryResult)
{
    return static_cast<int>(CErrorParser::ParseError(libraryResult, 0));
}

// A read hands the library a zeroed copy of its own, so that the library
// never writes into the caller's memory; the copy reaches the caller
// whatever the result.
template <class Record, class Call> int readThroughCopy(Record* record, Call call)
{
    if (record == nullptr)
        return -1;
    auto copy = Tarn_NewConfigRecord<Record>();
    const int result = call(copy.get());
    std::memcpy(record, copy.get(), sizeof(Record));
    return translate(result);
}

// A write sends a copy, so that the caller's record stays as it was.
template <class Record, class Call> int writeThroughCopy(Record* record, Call call)
{
    if (record == nullptr)
        return -1;
    auto copy = std::make_unique<Record>(*record);
    return translate(call(copy.get()));
}

// Two library calls that fill one record: the second runs only when the
// first succeeded, and the first failure is the result.
template <class First, class Second> int bothOrFirstFailure(First first, Second second)
{
    const int result = first();
    return result > 0 ? second() : result;
}

} // namespace tarn::config
