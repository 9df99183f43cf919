/*
 * Keeps an ini file as lines. parse splits decoded text into a preamble and sections whose lines
 * hold either a key and value or a raw comment or blank line, and toText rebuilds the text from
 * them. load notes the line endings and encoding before parsing, and saveAs writes toText back in
 * that encoding through QSaveFile. writeValue merges one key into a fresh read of the file under a
 * lock file.
 */
#include "platform/IniFile.h"

#include "platform/Cp1250.h"

#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace brym {


QString IniFile::decode(const QByteArray &bytes, Encoding *detected)
{
    QByteArray data = bytes;
    // A UTF-8 byte order mark is dropped here and never written back, since encode adds none.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // Strict UTF-8 is tried first: one invalid sequence anywhere sends the whole file to
    // Windows-1250.
    if (!utf8.hasError()) {
        if (detected)
            *detected = Encoding::Utf8;
        return text;
    }
    text = fromWindows1250(data);
    if (detected)
        *detected = Encoding::Windows1250;
    return text;
}

QByteArray IniFile::encode(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : toWindows1250(text);
}

IniFile::IniFile(const QString &path)
{
    load(path);
}

bool IniFile::load(const QString &path)
{
    m_path = path;
    m_error.clear();
    m_preamble.clear();
    m_sections.clear();
    // Reset before the checks, so a missing or unreadable file leaves an empty UTF-8 ini bound to
    // path.
    m_encoding = Encoding::Utf8;
    QFile f(path);
    if (!f.exists()) {
        m_error = QStringLiteral("Brak pliku %1").arg(path);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // One CRLF anywhere makes toText write every line with CRLF.
    m_crlf = bytes.contains("\r\n");
    parse(decode(bytes, &m_encoding));
    return true;
}

void IniFile::parse(const QString &text)
{
    m_preamble.clear();
    m_sections.clear();
    QString normalized = text;
    // CRLF is replaced first; replacing lone CR first would turn each CRLF into two breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element ("a=1" plus a break splits into "a=1" and
    // ""); without this each save would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Names seen so far, case-folded, so that a file of many sections or keys reads in
    // linear time (a section's index into m_sections; a section's keys).
    QHash<QString, qsizetype> sectionIndex;
    QList<QSet<QString>> sectionKeys;
    Section *current = nullptr;
    QSet<QString> *currentKeys = nullptr;
    for (const QString &rawLine : lines) {
        const QString t = rawLine.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            // Names are trimmed and matched case-folded, so "[ Main ]" then "[main]" give one
            // section named Main, whose lines the second header continues.
            const QString name = t.mid(1, t.size() - 2).trimmed();
            const QString folded = name.toCaseFolded();
            auto found = sectionIndex.constFind(folded);
            if (found == sectionIndex.constEnd()) {
                found = sectionIndex.insert(folded, m_sections.size());
                m_sections.append(Section{name, {}});
                sectionKeys.append(QSet<QString>());
            }
            // Taken after any append, since appending can move the sections in memory.
            current = &m_sections[*found];
            currentKeys = &sectionKeys[*found];
            continue;
        }
        QList<Line> &target = current ? current->lines : m_preamble;
        const int eq = t.indexOf(QLatin1Char('='));
        // Blank lines, comments, lines without '=' or starting with it (eq is 0) and key lines
        // before any section are all kept as raw text.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))
            || eq <= 0 || !current) {
            target.append(Line{QString(), QString(), rawLine});
            continue;
        }
        const QString key = t.left(eq).trimmed();
        const QString value = t.mid(eq + 1).trimmed();
        // Key and value are trimmed, so "a = 1" is written back as "a=1"; a repeated key is
        // dropped here and vanishes on the next save.
        const QString foldedKey = key.toCaseFolded();
        if (currentKeys->contains(foldedKey))
            continue; // the first occurrence wins, as the platform's reader did
        currentKeys->insert(foldedKey);
        target.append(Line{key, value, QString()});
    }
}

QString IniFile::toText() const
{
    const QString nl = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    auto writeLines = [&](const QList<Line> &lines) {
        for (const Line &l : lines)
            out += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value) + nl;
    };
    writeLines(m_preamble);
    for (const Section &s : m_sections) {
        out += QLatin1Char('[') + s.name + QLatin1Char(']') + nl;
        writeLines(s.lines);
    }
    return out;
}

bool IniFile::save()
{
    return saveAs(m_path);
}

bool IniFile::saveAs(const QString &path)
{
    m_error.clear();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file; commit replaces the target and fails if writing
    // failed, leaving the old file as it was.
    f.write(encode(toText(), m_encoding));
    if (!f.commit()) {
        m_error = f.errorString();
        return false;
    }
    m_path = path;
    return true;
}

bool IniFile::writeValue(const QString &section, const QString &key, const QString &value)
{
    // Copies of the program on this computer write the same file: one at a time (a lock
    // that cannot be had in a few seconds does not stop the write; it goes with `lock`).
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock left for over ten seconds, as by a copy that crashed, may be taken over.
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);
    // A file removed meanwhile is written again from this copy rather than with one key.
    IniFile current = *this;
    if (QFile::exists(m_path) && !current.load(m_path)) {
        m_error = current.m_error;
        setValue(section, key, value);
        return false;
    }
    current.setValue(section, key, value);
    if (!current.save()) {
        m_error = current.m_error;
        setValue(section, key, value);
        return false;
    }
    *this = current;
    return true;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

int IniFile::findKey(const Section &s, const QString &key)
{
    // Comment and blank lines have empty keys and are skipped; the first match wins.
    for (int i = 0; i < s.lines.size(); ++i)
        if (!s.lines[i].key.isEmpty() && s.lines[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                result << l.key;
    return result;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findKey(*s, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const Section *s = findSection(section);
    if (!s)
        return defaultValue;
    const int i = findKey(*s, key);
    return i < 0 ? defaultValue : s->lines[i].value;
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key gives an empty string, which fails toInt, as does text such as "12a"; both
    // return the default.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        // An unknown section is appended at the end under the name as given.
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    const int i = findKey(*s, key);
    if (i >= 0) {
        s->lines[i].value = value;
        return;
    }
    // New keys go after the last key of the section, before trailing blank lines.
    int pos = s->lines.size();
    while (pos > 0 && s->lines[pos - 1].key.isEmpty() && s->lines[pos - 1].raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{key, value, QString()});
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return false;
    const int i = findKey(*s, key);
    if (i < 0)
        return false;
    // Only one line can match, since parse drops repeated keys and setValue reuses an existing
    // one.
    s->lines.removeAt(i);
    return true;
}

bool IniFile::removeSection(const QString &section)
{
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            // The section goes together with its comments and blank lines.
            m_sections.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace brym
