#pragma once

#include "core/settings/ini_document.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace kvl {

// Raised when the ini file cannot be written; the message names the file.
class EIniWriteError : public std::exception {
public:
    explicit EIniWriteError(const QString& message);
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The ini file, read into memory when the object is made. Values are read
// with the caller's default for a missing section, key or unparsable value:
// - strings: blanks around the value dropped, one pair of enclosing double
//   quotes removed, at most 2047 bytes (UTF-8) read;
// - integers: decimal, or hexadecimal after "0x"/"0X" ("0x1F" reads 31);
// - booleans: an integer, any value but 0 is true; written "1" or "0".
// Section and key names are compared ignoring letter case.
//
// Writes change the copy in memory at once; UpdateFile() brings them to disk.
// It reads the file afresh and applies the changes made through this object,
// key by key, so that lines, keys and sections it did not change stay as they
// are on disk, even when another writer changed them in the meantime; it
// writes a complete new file and renames it over the old one (UTF-8, LF), so
// a crash never leaves a damaged file. The destructor writes changes still
// pending; there a failure can only be logged, so callers call UpdateFile().
class TIniFile {
    Q_DECLARE_TR_FUNCTIONS(TIniFile)

public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // As ReadString, without the limit of 2047 bytes: for values the program
    // writes longer itself, such as lists.
    QString ReadWholeString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // A line break in a section, key or value would split the line and is
    // written as a blank.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Key names of the section in file order.
    QStringList ReadSection(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // Writes the pending changes. Throws EIniWriteError when the file cannot
    // be read back or written; the changes then stay pending.
    void UpdateFile();

private:
    struct Change {
        enum Kind { Write, EraseKey, EraseSection } kind;
        QString section, key, value;
    };

    void Apply(const Change& change, TIniDocument& doc) const;
    void Record(Change change);
    [[noreturn]] void ThrowWriteError() const;

    QString m_fileName;
    TIniDocument m_doc;
    QList<Change> m_pending;
};

} // namespace kvl
