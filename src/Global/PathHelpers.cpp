#include "Global/PathHelpers.h"

#include "Global/AppPaths.h"

#include <QFileInfo>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr QChar kListSeparator(':');
constexpr QChar kPathSeparator('/');

bool isSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

int StrCopy(const QString& text, char* destination, int size)
{
    if (destination == nullptr || size < 1)
        return 0;
    const QByteArray local = text.toLocal8Bit();
    if (local.size() >= size) {
        std::memcpy(destination, local.constData(), size - 1);
        destination[size - 1] = '\0';
        return size - 1;
    }
    std::memcpy(destination, local.constData(), local.size() + 1);
    return text.size();
}

int ParaseQString(const QString& text, QString& left, QString& right)
{
    const int colon = text.indexOf(kListSeparator);
    if (colon < 1)
        return -1;
    left = text.left(colon);
    right = text.mid(colon + 1);
    return 0;
}

QString GetRelative(const QString& path)
{
    const QString parent = QFileInfo(tarn::applicationDir()).absolutePath();
    return QStringLiteral("..") + QString(path).remove(parent);
}

QString GerDriverPath(const QString& path)
{
    const int slash = path.indexOf(kPathSeparator, 1);
    return slash < 0 ? QString() : path.left(slash);
}

void ParaseFileToDirFile(const QString& path, QString& dir, QString& file)
{
    const int slash = path.lastIndexOf(kPathSeparator);
    dir = path.left(slash + 1);
    file = path.mid(slash + 1);
}

bool CreatDir(const std::string& path)
{
    std::error_code error;
    for (std::size_t end = 0; end <= path.size(); ++end) {
        if (end < path.size() && !isSeparator(path[end]))
            continue;
        // The text before each separator, and the whole path, names a folder;
        // an empty one is the root of an absolute path.
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && !isSeparator(folder.back()) && !std::filesystem::is_directory(folder, error))
            std::filesystem::create_directory(folder, error);
    }
    return !path.empty() && std::filesystem::is_directory(path, error);
}
