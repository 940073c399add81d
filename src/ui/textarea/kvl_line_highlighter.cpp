/*
 * Chooses the style of each line from its entry in the file list. The constructor registers the
 * styles with the base class and keeps their numbers, which GetLineAttribute then returns.
 */
#include "ui/textarea/kvl_line_highlighter.h"

#include "core/model/file_list.h"
#include "core/model/status.h"

namespace kvl {

namespace {

QByteArray MarkCharacters(PathStyle style) {
    return style == PathStyle::Windows ? QByteArrayLiteral("\\:") : QByteArrayLiteral("/");
}

} // namespace

TKvlLineHighlighter::TKvlLineHighlighter(const TKvlFileList* list, QObject* parent)
    : TMSynLineHighliter(MarkCharacters(list->Style()), parent), m_list(list) {
    m_default = AddAttribute(QStringLiteral("Default"), QColor(128, 0, 128));
    m_criticalError = AddAttribute(QStringLiteral("CriticalError"), QColor(255, 0, 0));
    for (int status = 0; status < kStatusCount; ++status) {
        const QString name = QString::fromLatin1(StatusNames[status]);
        // "None" draws in the text area's normal text colour.
        m_statusStyles[status] =
            AddAttribute(name, status == stNone ? QColor() : StatusColor(status));
        // The base class finds the separator style by this "Mark" suffix. "Default" and
        // "CriticalError" have no such partner, so their separators keep the line's colour.
        AddAttribute(name + QLatin1String("Mark"), StatusMarkColor(status));
    }
}

int TKvlLineHighlighter::GetLineAttribute(int line) const {
    // Tested first, since with differing counts a line number no longer tells which entry it
    // belongs to.
    if (m_list->LineCountMismatch())
        return m_criticalError;
    if (line >= m_list->Count())
        return m_default;
    return m_statusStyles[m_list->GetEntry(line)->Status];
}

} // namespace kvl
