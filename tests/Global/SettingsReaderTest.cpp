#include "Global/SettingsReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("settings.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

TEST(SettingsReaderTest, ReadsSectionsAndValuesWithoutTrimmingAnything)
{
    QTemporaryDir dir;
    const CSettings settings(writeFile(dir,
        "Top=1\n"
        "[Net]\r\n"
        "Port=80\n"
        "Name = cam=1\n"
        "Empty=\n"
        "no value here\n"
        "Port=8080\n"
        "Path=[x]\n"
        "Deep=yes\n"));
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"/Top", "1"},         // a key before any section
        {"Net/Port", "8080"},  // a later line replaces an earlier one
        {"Net/Name ", " cam"}, // blanks kept, text after a second '=' dropped
        {"Net/Empty", ""},
        {"Path=x/Deep", "yes"}, // a line with both brackets names a section
        {"Net/Path", ""},
        {"Net/never", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.value(c.key), c.value) << c.key;
}

TEST(SettingsReaderTest, AMissingFileGivesEmptyValuesAndChangesStayInMemory)
{
    QTemporaryDir dir;
    CSettings settings(dir.filePath("absent.ini"));
    EXPECT_EQ(settings.value("Net/Port"), "");
    QString value = "554";
    settings.setValue("Net/Port", value);
    settings.saveFile();
    EXPECT_EQ(settings.value("Net/Port"), "554");
    EXPECT_FALSE(QFile::exists(dir.filePath("absent.ini")));
}
