#include "xml/XMLUserList.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlNames.h"

#include <algorithm>
#include <array>
#include <cctype>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "Userinfo";
constexpr const char* kGlobalElement = "GlobalID";
constexpr const char* kGlobalAttribute = "ID";
constexpr const char* kUserElement = "User";

constexpr std::array kUserAttributes{
    numberAttribute<&XMLUser::UserID, Notation::Unsigned>("UserID"),
    textAttribute<&XMLUser::UserName>("UserName"),
};

bool sameIgnoringAsciiCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
        if (*a == '\0')
            return true;
    }
}

int copyUserAt(const std::map<std::int64_t, XMLUser>& users,
    std::map<std::int64_t, XMLUser>::const_iterator at, XMLUser& out)
{
    if (at == users.end())
        return TARN_XML_NOT_FOUND;
    out = at->second;
    return TARN_XML_OK;
}

} // namespace

XMLUserList::XMLUserList() = default;

XMLUserList::XMLUserList(const XMLUserList& other) { *this = other; }

XMLUserList& XMLUserList::operator=(const XMLUserList& other)
{
    if (this != &other) {
        m_users = other.m_users;
        GlobalID = other.GlobalID;
        m_walk.reset();
    }
    return *this;
}

XMLUserList::~XMLUserList() = default;

int XMLUserList::loadFile(const char* path)
{
    return loadObject(path, *this, [this] { ClearUser(); });
}

int XMLUserList::saveFile(const char* path) { return saveObject(path, *this, FileAccess::OwnerOnly); }

int XMLUserList::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    if (const TiXmlElement* global = root->FirstChildElement(kGlobalElement)) {
        const char* id = global->Attribute(kGlobalAttribute);
        if (id == nullptr)
            return TARN_XML_ERROR_NUMBER;
        GlobalID = toInt32(id);
    }
    for (const TiXmlElement& userElement : children(*root, kUserElement)) {
        XMLUser user;
        if (const auto* missing = readAttributes<XMLUser>(userElement, kUserAttributes, user))
            return missing == &kUserAttributes[0] ? TARN_XML_ERROR_NUMBER : TARN_XML_ERROR_TEXT;
        m_users.insert_or_assign(user.UserID, user);
    }
    return TARN_XML_OK;
}

int XMLUserList::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    appendElement(root, kGlobalElement).SetAttribute(kGlobalAttribute, GlobalID);
    for (const auto& [id, user] : m_users)
        writeAttributes<XMLUser>(appendElement(root, kUserElement), kUserAttributes, user);
    return TARN_XML_OK;
}

int XMLUserList::ClearUser()
{
    m_walk.clear();
    return TARN_XML_OK;
}

bool XMLUserList::IsUserExist(const char* name) const
{
    if (name == nullptr)
        return false;
    char kept[sizeof XMLUser::UserName];
    copyText(kept, name);
    return std::any_of(m_users.begin(), m_users.end(),
        [&](const auto& entry) { return sameIgnoringAsciiCase(entry.second.UserName, kept); });
}

int XMLUserList::AddUser(XMLUser& user)
{
    if (IsUserExist(user.UserName))
        return TARN_XML_NOT_FOUND;
    user.UserID = GlobalID++;
    m_users.insert_or_assign(user.UserID, user);
    return static_cast<int>(user.UserID);
}

int XMLUserList::UpDateUser(const XMLUser& /*user*/) { return TARN_XML_OK; }

int XMLUserList::DelUser(const char* name)
{
    if (name == nullptr)
        return TARN_XML_NOT_FOUND;
    const auto found = std::find_if(m_users.begin(), m_users.end(),
        [&](const auto& entry) { return sameName(entry.second.UserName, name); });
    if (found == m_users.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

int XMLUserList::DelUser(int id)
{
    const auto found = m_users.find(id);
    if (found == m_users.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

int XMLUserList::FirstUser(XMLUser& out) { return copyUserAt(m_users, m_walk.first(), out); }

int XMLUserList::NextUser(XMLUser& out, bool remove)
{
    if (remove && m_walk.current() != m_users.end())
        m_walk.erase(m_walk.current());
    return copyUserAt(m_users, m_walk.advance(), out);
}

int XMLUserList::FindUser(int id, XMLUser& out) const { return copyUserAt(m_users, m_users.find(id), out); }

int XMLUserList::copy(const XMLUserList* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    *this = *other;
    return TARN_XML_OK;
}

XMLUserList* XMLUserList::clone() const { return new XMLUserList(*this); }
