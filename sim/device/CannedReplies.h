#pragma once

// Replies given in place of the device's own, once each: a test names a
// request and the exact document or body the device answers it with, so that
// the client meets replies of any shape.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <json/value.h>

namespace tarn::devsim {

struct CannedReply {
    // Body: the text is the reply's body. Head: the text is the reply's JSON
    // object itself ("seq" is the request's; a "ret" given stays as given).
    enum class Part { Body, Head };
    Part part = Part::Body;
    std::string text;
    Json::Value head;
};

class CannedReplies {
public:
    // `option` is NAME=FILE (body) or NAME:head=FILE; the file is read now.
    // False with the reason.
    bool add(const std::string& option, std::string& error);
    bool add(const std::string& name, CannedReply::Part part, const std::string& path, std::string& error);

    // The reply for the next request named `operation`, or whose "name" or
    // "operation" member is `name`; taken once.
    std::optional<CannedReply> take(const std::string& operation, const std::string& name);

private:
    std::mutex m_mutex;
    std::map<std::string, CannedReply> m_replies;
};

} // namespace tarn::devsim
