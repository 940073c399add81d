/*
 * Reads and changes an ini file through a copy in memory. The constructor loads the file into
 * m_doc, which answers the reads; writes and erases change m_doc at once and are also queued in
 * m_pending. UpdateFile reads the file afresh, replays the queue on it and saves the result, which
 * then becomes m_doc. The destructor calls it for whatever is still queued.
 */
#include "core/settings/ini_file.h"

#include "core/text/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

namespace kvl {

namespace {

constexpr qsizetype kMaxValueBytes = 2047;

// The longest prefix of text whose UTF-8 form fits maxBytes, never ending
// inside a character.
QString Utf8Prefix(const QString& text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t c =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                ? QChar::surrogateToUcs4(text[i], text[i + 1])
                : text[i].unicode();
        // A character that would pass the limit is left out whole: with maxBytes 4, "aあい" takes 1
        // and 3 bytes, the next 3 do not fit, and "aあ" is returned.
        const qsizetype len = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        i += c >= 0x10000 ? 2 : 1;
    }
    return text.left(i);
}

// One pair of enclosing double quotes removed.
QString Unquoted(const QString& value) {
    // The size check keeps a lone quote, which both starts and ends the value, as it is.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// A line break inside a name or value would split the entry into several lines when the file is
// parsed again.
QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Reads the file into a document; a missing file is an empty document.
bool ReadDocument(const QString& fileName, TIniDocument& doc) {
    QFile file(fileName);
    if (!file.exists()) {
        doc = TIniDocument();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns no failure of its own, so error() is asked; doc is left untouched in that
    // case.
    if (file.error() != QFileDevice::NoError)
        return false;
    doc = TIniDocument::Parse(DecodeText(bytes));
    return true;
}

} // namespace

EIniWriteError::EIniWriteError(const QString& message)
    : m_message(message), m_what(message.toUtf8()) {}

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {
    // A failed read is not reported here: m_doc stays empty and reads give their defaults.
    ReadDocument(m_fileName, m_doc);
}

TIniFile::~TIniFile() {
    try {
        // An exception leaving the destructor would end the program, so a failed save is only
        // logged and the queued changes are lost. A caller that must know has to call UpdateFile
        // before.
        UpdateFile();
    } catch (const EIniWriteError& e) {
        qWarning().noquote() << e.Message();
    }
}

QString TIniFile::ReadWholeString(const QString& section, const QString& key,
                                  const QString& def) const {
    const std::optional<QString> raw = m_doc.Value(section, key);
    return raw ? Unquoted(*raw) : def;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const std::optional<QString> raw = m_doc.Value(section, key);
    return raw ? Utf8Prefix(Unquoted(*raw), kMaxValueBytes) : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    // A missing key reads as an empty string, which is no number, so def results. "0x1F" gives 31,
    // and "0xFFFFFFFF" wraps to -1.
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    int value = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        const QStringView digits = QStringView(text).mid(2);
        // A sign is no hexadecimal digit; toUInt would accept one.
        if (digits.front() != u'+' && digits.front() != u'-')
            value = int(digits.toUInt(&ok, 16));
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    // Numbers other than 0 count as true; text such as "yes" is no number and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Record({Change::Write, OneLine(section), OneLine(key), OneLine(value)});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSection(const QString& section) const {
    return m_doc.Keys(section);
}

bool TIniFile::SectionExists(const QString& section) const {
    return m_doc.HasSection(section);
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return m_doc.Value(section, key).has_value();
}

void TIniFile::EraseKey(const QString& section, const QString& key) {
    Record({Change::EraseKey, section, key, QString()});
}

void TIniFile::EraseSection(const QString& section) {
    Record({Change::EraseSection, section, QString(), QString()});
}

void TIniFile::Apply(const Change& change, TIniDocument& doc) const {
    switch (change.kind) {
    case Change::Write:
        doc.SetValue(change.section, change.key, change.value);
        break;
    case Change::EraseKey:
        doc.EraseKey(change.section, change.key);
        break;
    case Change::EraseSection:
        doc.EraseSection(change.section);
        break;
    }
}

void TIniFile::Record(Change change) {
    Apply(change, m_doc);
    m_pending.append(std::move(change));
}

void TIniFile::UpdateFile() {
    if (m_pending.isEmpty())
        return;
    TIniDocument doc;
    // Starting from the file's present content keeps what others changed in it since it was
    // loaded. An unreadable file stops the save before it could be overwritten.
    if (!ReadDocument(m_fileName, doc))
        ThrowWriteError();
    // Order matters: erasing a section and then writing a key leaves that key, the reverse removes
    // it.
    for (const Change& change : m_pending)
        Apply(change, doc);
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        ThrowWriteError();
    const QByteArray bytes = doc.ToText().toUtf8();
    // QSaveFile replaces the target only in commit, so a failed write leaves the old file. m_doc
    // and m_pending are still unchanged then, and a later call can try again.
    if (file.write(bytes) != bytes.size() || !file.commit())
        ThrowWriteError();
    m_doc = std::move(doc);
    m_pending.clear();
}

void TIniFile::ThrowWriteError() const {
    throw EIniWriteError(tr("%1 に書き込めません").arg(m_fileName));
}

} // namespace kvl
