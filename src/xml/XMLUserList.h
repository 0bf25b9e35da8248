#pragma once

// The user-list document: user ids and names with the next id to give out.
//
//   <Userinfo>
//     <GlobalID ID=""/>
//     <User UserID="" UserName=""/>       one per user, in ascending id order
//
// Written readable by its owner only (0600), as the user-info document.
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <cstdint>
#include <map>

class TiXmlDocument;

struct TARN_EXPORT XMLUser {
    char UserName[256] = {};
    std::int64_t UserID = 0;
};

class TARN_EXPORT XMLUserList {
public:
    XMLUserList(); // empty, GlobalID 1
    XMLUserList(const XMLUserList& other);
    XMLUserList& operator=(const XMLUserList& other);
    ~XMLUserList();

    // 0; -101 without a path or with one over 255 bytes; -102 when the file
    // cannot be read or parsed (nothing then changes). Otherwise the users are
    // replaced by the file's: -201 without the root "Userinfo"; -401 for a
    // "GlobalID" without "ID" or a "User" without "UserID", -402 for a "User"
    // without "UserName" (the users before it stay). GlobalID changes only
    // when the file holds one.
    int loadFile(const char* path);
    // 0; -101 without a fitting path; -102 when writing fails, the old file
    // then unchanged. The file is replaced atomically and is 0600.
    int saveFile(const char* path);
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    int ClearUser(); // 0; GlobalID stays
    // Whether a user has that name, ASCII letter case ignored.
    bool IsUserExist(const char* name) const;
    // Gives the user the id GlobalID (also in `user`), stores a copy under it
    // and steps GlobalID on: the id, or -1 when IsUserExist finds the name.
    int AddUser(XMLUser& user);
    int UpDateUser(const XMLUser& user); // 0: users are not updated in place
    int DelUser(const char* name);       // the first in id order of exactly that name: 0, or -1 when none
    int DelUser(int id);                 // 0, or -1 when none

    // Walk in id order: 0 with a copy, -1 when empty or at the end. With
    // `remove` set, NextUser first removes the user the previous call gave,
    // so a walk that removes on every step empties the list.
    int FirstUser(XMLUser& out);
    int NextUser(XMLUser& out, bool remove = false);
    int FindUser(int id, XMLUser& out) const; // 0 with a copy, -1 when absent

    // Takes over the other's users and GlobalID: -1 for none, else 0;
    // copying onto itself changes nothing.
    int copy(const XMLUserList* other);
    XMLUserList* clone() const; // freed by the caller with delete

    std::int32_t GlobalID = 1; // the next id to give out

private:
    using Users = std::map<std::int64_t, XMLUser>;

    Users m_users;
    tarn::xml::Walk<Users> m_walk{m_users};
};
