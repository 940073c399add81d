/*
 * Turns names given as bytes into text under one strict rule. Arguments and dropped URLs are first
 * reduced to lists of raw bytes, and both lists then go through the same decoding, which keeps the
 * order of the names taken and counts the rest.
 */
#include "core/text/outside_names.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace kvl {

std::optional<QString> DecodeOutsideName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Encoding back must give the same bytes, which also refuses a name that decodes without error
    // but loses something, such as a leading byte-order mark.
    if (utf8.hasError() || text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

TOutsideNames DecodeOutsideNames(const QList<QByteArray>& names) {
    TOutsideNames out;
    for (const QByteArray& bytes : names) {
        if (std::optional<QString> name = DecodeOutsideName(bytes))
            out.Names.append(*name);
        else
            ++out.Refused;
    }
    return out;
}

TOutsideNames DecodeArguments(int argc, char** argv) {
    QList<QByteArray> names;
    for (int i = 1; i < argc; ++i)
        names.append(QByteArray(argv[i]));
    return DecodeOutsideNames(names);
}

TOutsideNames DecodeDroppedUrls(const QList<QUrl>& urls) {
    QList<QByteArray> names;
    for (const QUrl& url : urls) {
        // Skipped URLs do not add to Refused.
        if (!url.isLocalFile())
            continue;
        // The fully encoded path is plain ASCII, so each %XX yields its original byte: %FF arrives
        // as FF and is refused later.
        QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        const QString host = url.host();
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            path.prepend("//" + host.toUtf8());
        names.append(path);
    }
    return DecodeOutsideNames(names);
}

QString MsgUndecodableNames(int count) {
    return QCoreApplication::translate(
               "Intake", "名前が UTF-8 として正しくない %1 個の項目は取り込みませんでした "
                         "(置き換え文字にすると別のファイルを指すため)。")
        .arg(count);
}

} // namespace kvl
