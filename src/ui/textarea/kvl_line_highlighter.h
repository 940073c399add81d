#pragma once

#include "core/model/status.h"
#include "ui/textarea/line_highlighter.h"

namespace kvl {

class TKvlFileList;

// Colours every line of the text area by the status of its entry in the file
// list: the status's colour, path separators in the status's mark colour;
// "Default" (purple) for a line past the last entry; "CriticalError" (red)
// for every line while the text has another line count than the list.
class TKvlLineHighlighter : public TMSynLineHighliter {
    Q_OBJECT

public:
    explicit TKvlLineHighlighter(const TKvlFileList* list, QObject* parent = nullptr);

protected:
    int GetLineAttribute(int line) const override;

private:
    const TKvlFileList* m_list;
    int m_default;
    int m_criticalError;
    int m_statusStyles[kStatusCount];
};

} // namespace kvl
