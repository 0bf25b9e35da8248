#include "CannedReplies.h"

#include "JsonRead.h"

#include <fstream>
#include <sstream>

namespace tarn::devsim {
namespace {

constexpr std::size_t kMaxReplyBytes = 16u << 20;
constexpr std::string_view kHeadSuffix = ":head";

} // namespace

bool CannedReplies::add(const std::string& option, std::string& error)
{
    const auto equals = option.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == option.size()) {
        error = "a canned reply is NAME=FILE or NAME:head=FILE";
        return false;
    }
    std::string name = option.substr(0, equals);
    auto part = CannedReply::Part::Body;
    if (name.size() > kHeadSuffix.size() && name.ends_with(kHeadSuffix)) {
        name.resize(name.size() - kHeadSuffix.size());
        part = CannedReply::Part::Head;
    }
    return add(name, part, option.substr(equals + 1), error);
}

bool CannedReplies::add(
    const std::string& name, CannedReply::Part part, const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (!file || !(bytes << file.rdbuf()) || bytes.str().size() > kMaxReplyBytes) {
        error = "cannot read the reply file " + path;
        return false;
    }
    CannedReply reply{part, bytes.str(), Json::Value(Json::objectValue)};
    if (part == CannedReply::Part::Head) {
        auto head = tarn::json::parseObject(reply.text);
        if (!head) {
            error = "a reply head must be a JSON object: " + path;
            return false;
        }
        reply.head = std::move(*head);
    }
    std::lock_guard lock(m_mutex);
    m_replies[name] = std::move(reply);
    return true;
}

std::optional<CannedReply> CannedReplies::take(const std::string& operation, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    auto it = m_replies.find(operation);
    if (it == m_replies.end() && !name.empty())
        it = m_replies.find(name);
    if (it == m_replies.end())
        return std::nullopt;
    CannedReply reply = std::move(it->second);
    m_replies.erase(it);
    return reply;
}

} // namespace tarn::devsim
