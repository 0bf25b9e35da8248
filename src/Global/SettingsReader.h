#pragma once

#include "TarnExport.h"

#include <QMap>
#include <QString>

// A minimal reader of INI-style files into memory, for the host. A line with
// both '[' and ']' anywhere names the section (the line without its brackets);
// any other line with '=' stores the text between the first and the second '='
// under "<section>/<text before the first '='>". Nothing is trimmed, there is
// no comment syntax, and other lines are ignored. Nothing is written back.
class TARN_EXPORT CSettings {
public:
    // Stores the name and loads the file.
    explicit CSettings(QString fileName);

    // Reads the file into the map; nothing happens for an empty name or a file
    // that cannot be read. A later line replaces an earlier one of the same key.
    void loadFile();

    // Does nothing: the map is never written back.
    void saveFile();

    // The value under "<section>/<key>"; empty when there is none.
    QString value(QString key) const;

    // Stores a value in memory only.
    void setValue(QString key, QString& value);

private:
    QString m_fileName;
    QMap<QString, QString> m_values;
};
