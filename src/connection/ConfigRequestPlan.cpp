#include "ConfigRequestPlan.h"

#include "TarnErrors.h"

namespace tarn::config {

namespace {

RequestPlan answered(int result) { return {Outcome::Answer, result}; }
RequestPlan reported(int result, const ConfigTypeDescriptor* row = nullptr)
{
    return {Outcome::Report, result, row};
}

std::size_t declared(int size) { return size > 0 ? static_cast<std::size_t>(size) : 0; }

RequestPlan planRead(const ConfigTypeDescriptor* row, bool hasRecord, int declaredSize)
{
    // Only the PTZ flip is read without a record; every other type,
    // whether it has one or not, is refused at once without one.
    const bool needsRecord = row == nullptr || row->read.op != ConfigOp::GetPtzFlipConfig;
    if (!hasRecord && needsRecord)
        return answered(TARN_CLIENT_ERROR_PARAM);
    if (row == nullptr || !row->read.offered())
        return reported(0, row);
    switch (row->read.size) {
    case SizeRule::Record:
        if (declaredSize < 0 || static_cast<std::size_t>(declaredSize) != row->size)
            return reported(TARN_CLIENT_ERROR_PARAM, row);
        return {Outcome::Run, 0, row, row->size};
    case SizeRule::Unchecked:
        // The size is not compared, but a buffer said to be too small is
        // never filled beyond it.
        if (declaredSize > 0 && static_cast<std::size_t>(declaredSize) < row->size)
            return reported(TARN_CLIENT_ERROR_PARAM, row);
        return {Outcome::Run, 0, row, row->size};
    case SizeRule::CallerSize:
        return {Outcome::Run, 0, row, declared(declaredSize)};
    case SizeRule::NoRecord:
        break;
    }
    return {Outcome::Run, 0, row, 0};
}

RequestPlan planWrite(const ConfigTypeDescriptor* row, bool hasRecord, int declaredSize)
{
    if (!hasRecord)
        return answered(TARN_CLIENT_ERROR_PARAM);
    if (row == nullptr || !row->write.offered())
        return reported(TARN_CLIENT_ERROR_NOT_SUPPORT, row);
    if (row->write.size == SizeRule::CallerSize)
        return {Outcome::Run, 0, row, declared(declaredSize)};
    if (declaredSize > 0 && static_cast<std::size_t>(declaredSize) < row->size)
        return reported(TARN_CLIENT_ERROR_PARAM, row);
    return {Outcome::Run, 0, row, row->size};
}

} // namespace

RequestPlan planRequest(Direction direction, int type, bool hasRecord, int declaredSize)
{
    const ConfigTypeDescriptor* row = findConfigType(type);
    return direction == Direction::Read ? planRead(row, hasRecord, declaredSize)
                                        : planWrite(row, hasRecord, declaredSize);
}

} // namespace tarn::config
