/*
 * Connects the variables to the desktop: the date format comes from a prompt over m_parent, the
 * clipboard text from QGuiApplication.
 */
#include "ui/dialogs/variable_sources.h"

#include "ui/dialogs/time_format_confirm_dialog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kvl {

QString TPromptTimeFormatQuestion::AskTimeFormat(const QString& defaultFormat) {
    return kvl::AskTimeFormat(defaultFormat, true, m_parent);
}

QString TSystemClipboard::ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace kvl
