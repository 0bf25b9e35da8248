#pragma once

// Replies that lie, for tests of what a client believes: a body cut short,
// or a member of the reply's header replaced. Each fault is set by a command
// line and spent on the next reply of its operation.

#include <json/value.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::devsim {

struct Reply;

class ReplyFaults {
public:
    // Whether `verb` is one of the commands below.
    static bool handles(const std::string& verb)
    {
        return verb == "cut" || verb == "reply-member" || verb == "body-member";
    }
    // "cut OPERATION BYTES" (or -BYTES: all but the last BYTES),
    // "reply-member OPERATION KEY JSON" and "body-member OPERATION PATH JSON"
    // (PATH names a member of the body's document, "A.B" for B inside A);
    // false with the reason on a malformed line.
    bool command(const std::vector<std::string>& args, Json::Value& event, std::string& error);
    // Spends the faults set for `operation` on its reply; whether there were any.
    bool apply(const std::string& operation, Reply& reply);

    struct Cut {
        std::size_t bytes = 0;
        bool fromEnd = false;
    };

private:
    std::mutex m_mutex;
    std::map<std::string, Cut> m_cuts;
    std::map<std::string, std::map<std::string, Json::Value>> m_members;
    std::map<std::string, std::map<std::string, Json::Value>> m_bodyMembers;
};

} // namespace tarn::devsim
