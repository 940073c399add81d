#pragma once

#include "core/model/file_record.h"

#include <QIcon>
#include <QString>
#include <stdexcept>

namespace kvl {

// A failed open of a file with its associated program; carries the message.
class EFileSysError : public std::runtime_error {
public:
    explicit EFileSysError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Appends a record for every item matching the mask (a folder, a separator and
// a file-name pattern such as "*" or "*.log"), "." and ".." never; with
// recursive set, a folder's contents follow right after it. Names that cannot
// be shown faithfully are not listed; their number is added to *skipped.
// The attribute mask is kept for callers' sake: every item is listed.
// Returns false when the mask's folder cannot be listed.
bool FindFiles(const QString& mask, int attrMask, TSearchClsList& list, bool recursive,
               PathStyle style = NativeStyle(), int* skipped = nullptr);

// For an existing folder its name part, otherwise the name part without extension.
QString NameWithoutExt(const QString& path, PathStyle style = NativeStyle());

// The rule for a folder setting such as the log folder.
bool IsValidPathText(const QString& text, PathStyle style = NativeStyle());

// "1,024 Bytes", "1.50 KB", "150 KB", "1.91 MB", "4.66 GB".
QString FormatFileSize(qint64 size);

// Moves the path to the trash; true only when it no longer exists afterwards.
// Without a trash the item stays where it is.
bool DeleteFileOrDir(const QString& path);

// Opens a file with the program the desktop associates with it. Raises
// EFileSysError for a missing file and for a failed launch.
bool ShellOpen(const QString& file, const QString& parameters = QString());
bool OpenEntry(const TSearchCls& record);
// Starts a program (a path, or a name looked up in PATH) with the arguments,
// each handed over as it is, never through a shell, and does not wait for
// it. Raises EFileSysError with the messages of ShellOpen when the program is
// missing, may not be run, or fails to start.
void StartProgram(const QString& program, const QStringList& arguments);

// The source of file icons; the window installs one (icons need a GUI).
class TIconSource {
public:
    virtual ~TIconSource() = default;
    virtual QIcon Icon(const QString& path, bool isDirectory, bool large, bool selected) = 0;
};
void SetIconSource(TIconSource* source);
// An icon for the path (folder icon for an existing folder); empty without a source.
QIcon GetShellIcon(const QString& path, bool large, bool selected);

// A readable type name for the item (the MIME type's localised comment),
// at most 80 characters.
QString ShellTypeName(const QString& path, bool isDirectory);

} // namespace kvl
