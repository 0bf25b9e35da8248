#include "Global/SettingsReader.h"

#include <QFile>
#include <QTextStream>

CSettings::CSettings(QString fileName)
    : m_fileName(std::move(fileName))
{
    loadFile();
}

void CSettings::loadFile()
{
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString section;
    QString line;
    while (in.readLineInto(&line)) {
        if (line.contains(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line;
            section.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        } else if (line.contains(QLatin1Char('='))) {
            const QStringList parts = line.split(QLatin1Char('='));
            m_values.insert(section + QLatin1Char('/') + parts.at(0), parts.at(1));
        }
    }
}

void CSettings::saveFile() { }

QString CSettings::value(QString key) const { return m_values.value(key); }

void CSettings::setValue(QString key, QString& value) { m_values.insert(key, value); }
