#include "storage/DeviceListFormat.h"

namespace tarn::storage {
namespace {

constexpr char kQuote = '\'';
// No column holds a text this long. The bound also keeps a damaged file,
// whose open quotes would each run on to its end, from costing more than
// this much reading per line.
constexpr int kMaxTextBytes = 1024;

bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLowerHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// A cursor over the file's text; every reader returns false and leaves the
// rest to the caller, which drops the whole statement.
class Reader {
public:
    Reader(const QByteArray& text, int pos)
        : m_text(text)
        , m_pos(pos)
    {
    }

    int pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    bool literal(const char* word)
    {
        const QByteArray expected(word);
        if (m_text.mid(m_pos, expected.size()) != expected)
            return false;
        m_pos += expected.size();
        return true;
    }

    bool identifier(QString& out)
    {
        if (!isIdentifierStart(peek()))
            return false;
        const int start = m_pos;
        while (isIdentifierStart(peek()) || isDigit(peek()))
            ++m_pos;
        out = QString::fromLatin1(m_text.mid(start, m_pos - start));
        return true;
    }

    bool value(QVariant& out)
    {
        if (peek() == kQuote)
            return quotedText(out);
        if (literal("E'"))
            return hexBytes(out);
        if (literal("null")) {
            out = QVariant();
            return true;
        }
        return integer(out);
    }

    bool endOfLine()
    {
        if (atEnd())
            return true;
        literal("\r");
        return literal("\n");
    }

private:
    bool quotedText(QVariant& out)
    {
        QByteArray bytes;
        ++m_pos;
        while (!atEnd() && bytes.size() <= kMaxTextBytes) {
            const char c = m_text[m_pos++];
            if (c != kQuote) {
                bytes.append(c);
            } else if (peek() == kQuote) {
                bytes.append(kQuote);
                ++m_pos;
            } else {
                out = QString::fromLocal8Bit(bytes);
                return true;
            }
        }
        return false;
    }

    bool hexBytes(QVariant& out)
    {
        const int start = m_pos;
        while (isLowerHex(peek()))
            ++m_pos;
        const QByteArray digits = m_text.mid(start, m_pos - start);
        if (digits.isEmpty() || digits.size() % 2 != 0 || !literal("'"))
            return false;
        out = QByteArray::fromHex(digits);
        return true;
    }

    bool integer(QVariant& out)
    {
        const int start = m_pos;
        if (peek() == '-')
            ++m_pos;
        const int digitsStart = m_pos;
        while (isDigit(peek()))
            ++m_pos;
        if (m_pos == digitsStart)
            return false;
        bool ok = false;
        const qlonglong number = m_text.mid(start, m_pos - start).toLongLong(&ok);
        if (!ok)
            return false;
        out = number;
        return true;
    }

    const QByteArray& m_text;
    int m_pos;
};

template <typename Item, typename ReadItem> bool list(Reader& reader, QList<Item>& out, ReadItem readItem)
{
    do {
        Item item;
        if (!readItem(item))
            return false;
        out.append(item);
    } while (reader.literal(","));
    return reader.literal(")");
}

} // namespace

ColumnKind columnKind(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")))
        return ColumnKind::Text;
    if (type.contains(QLatin1String("BLOB")))
        return ColumnKind::Binary;
    return ColumnKind::Integer;
}

QByteArray formatValue(const QVariant& value, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text: {
        QByteArray text = value.toString().toLocal8Bit();
        text.replace("'", "''");
        return "'" + text + "'";
    }
    case ColumnKind::Binary:
        return value.isNull() ? QByteArray("null") : "E'" + value.toByteArray().toHex() + "'";
    case ColumnKind::Integer:
        break;
    }
    return value.isNull() ? QByteArray("null") : QByteArray::number(value.toLongLong());
}

QByteArray formatInsertLine(const QString& table, const QStringList& columns, const QList<QByteArray>& values)
{
    QByteArray line
        = "insert into " + table.toLatin1() + "(" + columns.join(QLatin1Char(',')).toLatin1() + ") values(";
    for (int i = 0; i < values.size(); ++i)
        line += (i == 0 ? "" : ",") + values[i];
    return line + ");";
}

std::optional<ParsedInsert> parseInsertLine(const QByteArray& text, int& pos)
{
    Reader reader(text, pos);
    ParsedInsert parsed;
    const bool ok = reader.literal("insert into ") && reader.identifier(parsed.table) && reader.literal("(")
        && list(reader, parsed.columns, [&](QString& name) { return reader.identifier(name); })
        && reader.literal(" values(")
        && list(reader, parsed.values, [&](QVariant& value) { return reader.value(value); })
        && reader.literal(";") && reader.endOfLine();
    if (!ok || parsed.columns.size() != parsed.values.size())
        return std::nullopt;
    pos = reader.pos();
    return parsed;
}

} // namespace tarn::storage
