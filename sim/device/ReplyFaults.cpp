/*
 * Stores faults per operation in command() and lets apply() work them into the next reply of that
 * operation, then forgets them. A cut comes first, then header members, then body members. One
 * mutex guards the three maps, since commands and replies both change them.
 */
#include "ReplyFaults.h"

#include "Device.h"
#include "wire/Frame.h"

#include <json/reader.h>

#include <algorithm>

#include <memory>

namespace tarn::devsim {
namespace {

bool parseValue(const std::string& text, Json::Value& value)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

// BYTES, or -BYTES for all but the last BYTES.
bool parseCut(const std::string& text, ReplyFaults::Cut& cut)
{
    cut.fromEnd = !text.empty() && text[0] == '-';
    const std::string digits = cut.fromEnd ? text.substr(1) : text;
    // Nine digits at most keep std::stoul in range, and a lone "-" is refused for having none.
    // "20" keeps the first 20 bytes, "-20" drops the last 20.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    cut.bytes = std::stoul(digits);
    return true;
}

// Sets the member at the dotted path of the body's document; a body that is
// no document is left as it is.
void setBodyMember(std::string& body, const std::string& path, const Json::Value& value)
{
    Json::Value document;
    if (!quendo::wire::parseJsonObject(body.data(), body.data() + body.size(), document))
        return;
    // For "A.B.C" the loop steps through A and B and leaves C for the assignment. Missing members
    // come into being as null, which the next step turns into an object.
    Json::Value* member = &document;
    std::size_t from = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', from)) {
        member = &(*member)[path.substr(from, dot - from)];
        if (!member->isObject() && !member->isNull())
            return; // JsonCpp throws on a member of a value that is no object
        from = dot + 1;
    }
    (*member)[path.substr(from)] = value;
    body = quendo::wire::writeJson(document);
}

} // namespace

bool ReplyFaults::command(const std::vector<std::string>& args, Json::Value& event, std::string& error)
{
    std::lock_guard lock(m_mutex);
    if (args[0] == "cut") {
        Cut cut;
        if (args.size() != 3 || !parseCut(args[2], cut)) {
            error = "usage: cut OPERATION BYTES|-BYTES";
            return false;
        }
        // A second cut for the same operation replaces the first, while members add up by key.
        m_cuts[args[1]] = cut;
        event["bytes"] = args[2];
    } else {
        Json::Value value;
        if (args.size() != 4 || !parseValue(args[3], value)) {
            error = "usage: " + args[0] + " OPERATION KEY JSON";
            return false;
        }
        (args[0] == "reply-member" ? m_members : m_bodyMembers)[args[1]][args[2]] = value;
        event["key"] = args[2];
    }
    event["operation"] = args[1];
    return true;
}

bool ReplyFaults::apply(const std::string& operation, Reply& reply)
{
    std::lock_guard lock(m_mutex);
    bool spent = false;
    if (const auto cut = m_cuts.find(operation); cut != m_cuts.end()) {
        const Cut& c = cut->second;
        // With a body of 100 bytes, -20 keeps 80 and -200 keeps 0; without the min the unsigned
        // subtraction would wrap.
        const std::size_t keep
            = c.fromEnd ? reply.body.size() - std::min(c.bytes, reply.body.size()) : c.bytes;
        // A cut can only shorten: resize() to a larger size would pad the body with zero bytes.
        if (reply.body.size() > keep)
            reply.body.resize(keep);
        m_cuts.erase(cut);
        spent = true;
    }
    if (const auto members = m_members.find(operation); members != m_members.end()) {
        for (const auto& [key, value] : members->second)
            reply.json[key] = value;
        m_members.erase(members);
        spent = true;
    }
    // A body cut above may no longer parse; setBodyMember() then leaves it alone, yet the fault is
    // spent.
    if (const auto members = m_bodyMembers.find(operation); members != m_bodyMembers.end()) {
        for (const auto& [path, value] : members->second)
            setBodyMember(reply.body, path, value);
        m_bodyMembers.erase(members);
        spent = true;
    }
    return spent;
}

} // namespace tarn::devsim
