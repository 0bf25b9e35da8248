#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarn::storage {

// One line of the device list file:
//   insert into <table>(<column>,...) values(<value>,...);
// Values are quoted texts ('' inside stands for '; at most 1024 bytes), decimal integers,
// null, or E'<lower-case hex>' for bytes. See docs/device-list-file.md.

enum class ColumnKind { Text, Binary, Integer };

// The kind of a column from its declared type.
ColumnKind columnKind(const QString& declaredType);

// A value written in the file's form.
QByteArray formatValue(const QVariant& value, ColumnKind kind);

QByteArray formatInsertLine(
    const QString& table, const QStringList& columns, const QList<QByteArray>& values);

struct ParsedInsert {
    QString table;
    QStringList columns;
    QVariantList
        values; // texts as QString, integers as qlonglong, null as a null QVariant, bytes as QByteArray
};

// Parses one statement that starts at `pos` of the file's text and ends
// with ";" and the end of its line (a line feed, a carriage return and a
// line feed, or the end of the file). A quoted text may hold line feeds.
// On success `pos` moves past the statement's line; on failure nothing is
// returned and `pos` is unchanged.
std::optional<ParsedInsert> parseInsertLine(const QByteArray& text, int& pos);

} // namespace tarn::storage
