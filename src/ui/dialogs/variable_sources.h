#pragma once

#include "core/search/variable_expander.h"

class QWidget;

namespace kvl {

// The date-format question of the variables asked in the date-format prompt
// over a window.
class TPromptTimeFormatQuestion : public TTimeFormatQuestion {
public:
    explicit TPromptTimeFormatQuestion(QWidget* parent) : m_parent(parent) {}
    QString AskTimeFormat(const QString& defaultFormat) override;

private:
    QWidget* m_parent;
};

// The text of the system clipboard.
class TSystemClipboard : public TClipboardSource {
public:
    QString ClipboardText() override;
};

} // namespace kvl
