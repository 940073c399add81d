/*
 * Turns a command line into bytes on the sending side and back into paths on the receiving side.
 * HandOverText builds the text and InstanceRecord frames it; the receiver passes bytes to Feed as
 * they arrive, collects finished records with TakeRecords and splits an arguments text with
 * HandedOverPaths. Both sides must agree on the delimiter and the record layout.
 */
#include "core/settings/instance_message.h"

#include "core/platform/intake_path.h"
#include "core/text/delimited_list.h"
#include "core/text/outside_names.h"

#include <QtEndian>

namespace kvl {

namespace {

void AppendWord(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

quint32 WordAt(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

QByteArray InstanceRecord(quint32 type, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(kInstanceRecordHeader + utf8.size() + 1);
    AppendWord(bytes, type);
    // The count includes the closing zero byte: "ab" gives a count of 3 and a record of 8 + 3 = 11
    // bytes.
    AppendWord(bytes, quint32(utf8.size() + 1));
    bytes.append(utf8);
    bytes.append('\0');
    return bytes;
}

QString HandOverText(const QStringList& arguments, const QString& workingFolder) {
    QStringList paths;
    paths.reserve(arguments.size());
    for (const QString& argument : arguments) {
        // Without a working folder a relative path goes as it was given: the
        // running instance refuses it by name, as it never takes a handed-over
        // path from its own working folder.
        const QString path = MakeIntakePath(argument, workingFolder, NativeStyle());
        paths.append(path.isEmpty() ? argument : path);
    }
    return DelimitedText(paths, QLatin1Char(' '));
}

QString HandedOverPaths(const QString& text) {
    return ParseDelimitedText(text, QLatin1Char(' ')).join(QLatin1Char('\n'));
}

bool TInstanceMessageReader::Feed(const QByteArray& bytes) {
    if (m_refused)
        return false;
    m_buffer.append(bytes);
    while (m_buffer.size() >= kInstanceRecordHeader) {
        const quint32 type = WordAt(m_buffer, 0);
        const quint32 count = WordAt(m_buffer, 4);
        // Checked as soon as the header is there, so an oversized record is refused without
        // waiting for its text.
        if (count == 0 || count > kMaxInstanceRecord) {
            m_refused = true;
            m_buffer.clear();
            return false;
        }
        // The header stays in the buffer with the partial text and is read again on the next call.
        if (m_buffer.size() < kInstanceRecordHeader + qsizetype(count))
            break;
        if (type == irArguments || type == irActivationToken) {
            // The text ends at its first zero byte.
            QByteArrayView data(m_buffer.constData() + kInstanceRecordHeader, count);
            const qsizetype zero = data.indexOf('\0');
            if (zero >= 0)
                data = data.first(zero);
            std::optional<QString> text = DecodeOutsideName(data.toByteArray());
            if (!text) {
                m_refused = true;
                m_buffer.clear();
                return false;
            }
            m_records.append({type, std::move(*text)});
        }
        // Records of other types are dropped here too, which brings the next header to offset 0.
        m_buffer.remove(0, kInstanceRecordHeader + count);
    }
    return true;
}

// Records completed before a refusal stay in the list, so check Refused() before using them.
QList<TInstanceMessageReader::TRecord> TInstanceMessageReader::TakeRecords() {
    return std::exchange(m_records, {});
}

} // namespace kvl
