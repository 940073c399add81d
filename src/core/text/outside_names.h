#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kvl {

// Names that reach the program from outside (command-line arguments, dropped
// URLs, names files, the message of another instance) are bytes. They are
// taken only when they are valid UTF-8: never with a byte replaced by
// U+FFFD, which would name another file.
std::optional<QString> DecodeOutsideName(const QByteArray& bytes);

// Names decoded one by one: those taken, and how many were refused.
struct TOutsideNames {
    QStringList Names;
    int Refused = 0;
};
TOutsideNames DecodeOutsideNames(const QList<QByteArray>& names);
// The command line's arguments after the program's name.
TOutsideNames DecodeArguments(int argc, char** argv);
// The local paths of dropped URLs (file URLs only), decoded from their
// percent-encoded bytes.
TOutsideNames DecodeDroppedUrls(const QList<QUrl>& urls);

// "count names were refused because they are not valid UTF-8".
QString MsgUndecodableNames(int count);

} // namespace kvl
