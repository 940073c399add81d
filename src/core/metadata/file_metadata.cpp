#include "core/metadata/file_metadata.h"

namespace kvl {

void TMetadataRequest::Merge(const TMetadataRequest& other) {
    AllKeys = AllKeys || other.AllKeys;
    for (const QString& key : other.ExifKeys) {
        if (!ExifKeys.contains(key))
            ExifKeys << key;
    }
}

bool TFileMetadata::Answers(const TMetadataRequest& request) const {
    if (Asked.AllKeys)
        return true;
    if (request.AllKeys)
        return false;
    for (const QString& key : request.ExifKeys) {
        if (!Asked.ExifKeys.contains(key))
            return false;
    }
    return true;
}

void TFileMetadata::Set(const QString& name, const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return;
    if (!Values.contains(name))
        Order << name;
    Values.insert(name, trimmed);
}

const QStringList& ImageVariableNames() {
    static const QStringList names{QStringLiteral("taken"), QStringLiteral("make"),
                                   QStringLiteral("model"), QStringLiteral("lens"),
                                   QStringLiteral("width"), QStringLiteral("height"),
                                   QStringLiteral("iso")};
    return names;
}

const QStringList& AudioVariableNames() {
    static const QStringList names{
        QStringLiteral("artist"), QStringLiteral("albumartist"), QStringLiteral("album"),
        QStringLiteral("title"),  QStringLiteral("track"),       QStringLiteral("disc"),
        QStringLiteral("year"),   QStringLiteral("genre"),       QStringLiteral("duration")};
    return names;
}

} // namespace kvl
