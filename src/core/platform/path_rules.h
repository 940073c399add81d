#pragma once

#include <QString>

namespace kvl {

// How path text is taken apart. Windows: separators "\" and ":" (drive),
// roots C:\ and \\server\share, comparison ignores letter case. Posix: separator
// "/", root "/", comparison exact. All positions here are 0-based indexes into
// the QString; -1 means "none".
enum class PathStyle { Windows, Posix };

// The style the program uses for real files on this platform.
PathStyle NativeStyle();

QChar SeparatorChar(PathStyle style);
bool IsSeparator(QChar c, PathStyle style);

// Index of the last separator ("\" or ":" for Windows, "/" for Posix), or -1.
qsizetype LastSeparatorPos(const QString& path, PathStyle style);

// The folder part: the text before the last separator. The separator stays only
// for a drive root (C:\ for C:\x.txt). Posix: the folder of "/x" is empty.
QString FolderPart(const QString& path, PathStyle style);
// The text after the last separator.
QString NamePart(const QString& path, PathStyle style);
// From the last "." after the last separator, dot included; empty when none.
// Posix: the leading dots of a name are not counted (.bashrc has none).
QString ExtensionPart(const QString& path, PathStyle style);
// The length of ExtensionPart (0 when there is none).
qsizetype ExtensionLength(QStringView path, PathStyle style);
// The path without the extension of its name part.
QString RemoveExtension(const QString& path, PathStyle style);
// Windows: "C:" or "\\server\share"; Posix: "/" for an absolute path. Else empty.
QString DrivePart(const QString& path, PathStyle style);
// True for an empty text and for a drive or share root (C:, C:\, \\srv\share, /).
bool IsRootPath(const QString& path, PathStyle style);

QString IncludeTrailingSeparator(const QString& path, PathStyle style);
// Removes one trailing separator ("\" for Windows, "/" for Posix).
QString ExcludeTrailingSeparator(const QString& path, PathStyle style);
// folder + separator + name (an empty folder gives "/name" or "\name").
QString JoinPath(const QString& folder, const QString& name, PathStyle style);
// Whether path is JoinPath(folder, name), found without building it.
bool IsJoinedPath(QStringView path, QStringView folder, QStringView name, PathStyle style);

// Index of the character whose separator marks the start of a root that must
// not be split: 1 for Windows (\\server), 0 for Posix (/).
qsizetype RootSeparatorIndex(PathStyle style);

// Number of separators after the root: C:\a\b.txt and \\srv\share\x give 2,
// /a/b.txt gives 1.
int PathDepth(const QString& path, PathStyle style);
// The name of the folder that holds the item; empty for an item in a root.
QString ParentFolderName(const QString& path, PathStyle style);

// Whether a Posix path has a component longer than the 255 bytes (in UTF-8)
// a Linux file system allows.
bool HasOverlongComponent(QStringView path);

// True for the characters a Windows path may not hold: / * ? " > < |
bool IsForbiddenWindowsPathChar(QChar c);

// Key under which paths are compared: upper-cased for Windows, exact for Posix.
QString PathKey(const QString& path, PathStyle style);
bool PathsEqual(const QString& a, const QString& b, PathStyle style);
// True when a path is absolute in the style (Windows: drive or share; Posix: "/").
bool IsAbsolutePath(const QString& path, PathStyle style);

} // namespace kvl
