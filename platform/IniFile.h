#pragma once
// Windows-style ini file kept in memory: sections and keys stay in file order, names compare
// without regard to case, comments and blank lines survive a rewrite. Reads UTF-8, or
// Windows-1250 when the bytes are not valid UTF-8, and writes back in the encoding it read
// (UTF-8 for a new file). Saving replaces the file atomically.

#include <QList>
#include <QString>
#include <QStringList>

namespace brym {

class IniFile {
public:
    enum class Encoding { Utf8, Windows1250 };

    IniFile() = default;
    // Loads the file when it exists; a missing file gives an empty ini bound to that path.
    explicit IniFile(const QString &path);

    // Reads the file; false (and an empty ini) when it is missing or unreadable.
    bool load(const QString &path);
    // Writes the whole ini to its path (or to another path) atomically.
    bool save();
    bool saveAs(const QString &path);
    // Writes one key into the file as it is on disk now: re-reads it, changes that key only
    // and saves atomically, so what other programs or a hand edit put there since this
    // object was loaded survives (a file removed meanwhile is written from this object).
    // This object then holds the file as written. False (and
    // the file untouched) when it exists but cannot be read, or cannot be written; the
    // value is kept in memory either way.
    bool writeValue(const QString &section, const QString &key, const QString &value);

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    Encoding encoding() const { return m_encoding; }

    QStringList sections() const;
    bool hasSection(const QString &section) const;
    QStringList keys(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    // The integer value, or the default when missing or not an integer.
    int intValue(const QString &section, const QString &key, int defaultValue) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInt(const QString &section, const QString &key, int value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    // Text form of the ini as it is written to disk (before encoding).
    QString toText() const;
    void parse(const QString &text);

    static QString decode(const QByteArray &bytes, Encoding *detected = nullptr);
    static QByteArray encode(const QString &text, Encoding encoding);

private:
    struct Line {
        QString key;   // empty for a comment or blank line
        QString value;
        QString raw;   // the original line of a comment or blank line
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    static int findKey(const Section &s, const QString &key);

    QString m_path;
    QString m_error;
    Encoding m_encoding = Encoding::Utf8;
    bool m_crlf = false;
    QList<Line> m_preamble; // lines before the first section
    QList<Section> m_sections;
};

} // namespace brym
