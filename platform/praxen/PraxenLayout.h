#pragma once

#include <cstddef>
#include <vector>

namespace praxen {

// How a part of a record reaches the device in one direction.
enum class Via { None, Fetch, Store, Ability };

struct Route {
    Via via = Via::None;
    unsigned long id = 0; // configuration id, or ability type for Via::Ability
};

// A byte range of a record that is one device configuration.
struct Part {
    std::size_t offset = 0;
    std::size_t size = 0;
    Route read;
    Route write;
    bool deviceWide = false;       // asked for channel -1 whatever channel the call names
    std::size_t abilityHeader = 0; // bytes of reply header before the part in the ability record
};

// A record: its size and the parts that tile it, in the order they travel.
struct RecordLayout {
    std::size_t size = 0;
    std::vector<Part> parts;
};

// A record that is one configuration, read and stored under one id.
RecordLayout plainRecord(std::size_t size, unsigned long id);
// A record that is only read, or only written (an action the device takes).
RecordLayout fetchedRecord(std::size_t size, unsigned long id);
RecordLayout actionRecord(std::size_t size, unsigned long id);

// Records of several parts; each is built once.
const RecordLayout& systemFunctionLayout();
const RecordLayout& systemVersionLayout();
const RecordLayout& netCommonLayout();
const RecordLayout& generalLayout();
const RecordLayout& displayLayout();
const RecordLayout& diskLayout();
const RecordLayout& ptzLayout();
const RecordLayout& cameraLightLayout();
const RecordLayout& carShapeLayout();
const RecordLayout& spvmnLayout();
const RecordLayout& autoMaintainLayout();
const RecordLayout& exportImportLayout();
const RecordLayout& defaultSetLayout();
// A net service's record, or nullptr for a number the library does not know.
const RecordLayout* netServiceLayout(int service);

} // namespace praxen
