/*
 * Decides whether an earlier reading can serve a new request, stores values in listing order, and
 * names the photo and audio variables.
 */
#include "core/metadata/file_metadata.h"

#include <algorithm>

namespace kvl {

namespace {

// True when some is empty, so a request without Exif keys passes that half of the test in Answers.
bool Contains(const QStringList& all, const QStringList& some) {
    return std::all_of(some.begin(), some.end(),
                       [&](const QString& item) { return all.contains(item); });
}

} // namespace

bool TFileMetadata::Answers(const TMetadataRequest& request) const {
    if (Asked.AllKeys)
        return true;
    return !request.AllKeys && Contains(Asked.Variables, request.Variables) &&
           Contains(Asked.ExifKeys, request.ExifKeys);
}

// A later value replaces an earlier one but keeps its place in Order, and a blank one changes
// nothing: "Canon" followed by "" stays "Canon".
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

// These must match the names ReadAudioMetadata passes to Set.
const QStringList& AudioVariableNames() {
    static const QStringList names{
        QStringLiteral("artist"), QStringLiteral("albumartist"), QStringLiteral("album"),
        QStringLiteral("title"),  QStringLiteral("track"),       QStringLiteral("disc"),
        QStringLiteral("year"),   QStringLiteral("genre"),       QStringLiteral("duration")};
    return names;
}

} // namespace kvl
