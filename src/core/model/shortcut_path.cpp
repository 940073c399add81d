/*
 * Turns the path of a symbolic link or desktop launcher into the path of the item behind it. Links
 * are resolved first, so a link to a launcher goes on through the launcher steps: the Exec value
 * is read and unescaped, its first argument is cut out, and that program is located. A file
 * without the launcher group comes back as it is, while a launcher with no usable program raises
 * EShortcutError.
 */
#include "core/model/shortcut_path.h"

#include "core/platform/file_sys.h"
#include "core/text/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace kvl {

namespace {

// The value escapes of a desktop entry: \s \n \t \r \\.
QString UnescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        // Covers the doubled backslash too: the second one is kept. Any other character loses its
        // backslash.
        default:
            out += next;
            break;
        }
    }
    return out;
}

// The first argument of an Exec line: up to the first blank, or a quoted
// argument in which a backslash escapes the next character.
QString ProgramOfExec(const QString& exec) {
    const QString line = exec.trimmed();
    QString program;
    // The line "/opt/my app/run" %U, quotes included, gives /opt/my app/run, while viewer %f gives
    // viewer.
    if (line.startsWith(u'"')) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (line[i] == u'"')
                return program;
            if (line[i] == u'\\' && i + 1 < line.size())
                ++i;
            program += line[i];
        }
        return QString(); // no closing quote
    }
    const qsizetype blank = line.indexOf(u' ');
    return blank < 0 ? line : line.left(blank);
}

// The Exec value of the file's "Desktop Entry" group; nothing when the file
// has no such group (it is no launcher).
std::optional<QString> DesktopEntryExec(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inEntry = false, hasEntry = false;
    QString exec;
    for (const QString& raw : SplitLines(DecodeText(file.readAll()))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header switches this off, so an Exec line in a later group is not
            // picked up.
            inEntry = line == QLatin1String("[Desktop Entry]");
            hasEntry = hasEntry || inEntry;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
            exec = UnescapeValue(line.mid(equals + 1).trimmed());
    }
    // A group without Exec returns an empty string instead, which the caller treats as an error.
    if (!hasEntry)
        return std::nullopt;
    return exec;
}

} // namespace

EShortcutError::EShortcutError()
    : std::runtime_error("shortcut"), m_message(tr("ファイルを変換できません。")) {}

QString ResolveShortcutPath(const QString& path) {
    QString target = path;
    const std::optional<TSearchRec> rec = StatItem(path);
    if (rec && (rec->Attr & kAttrSymlink)) {
        target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty())
            throw EShortcutError();
    }
    if (!target.endsWith(QLatin1String(".desktop")) || !FileExists(target))
        return target;
    const std::optional<QString> exec = DesktopEntryExec(target);
    if (!exec)
        return target;
    const QString program = ProgramOfExec(*exec);
    if (program.isEmpty())
        throw EShortcutError();
    // A relative path with a slash is taken from the current directory. absoluteFilePath does not
    // check that the file exists, hence the test below.
    const QString found = program.contains(u'/') ? QFileInfo(program).absoluteFilePath()
                                                 : QStandardPaths::findExecutable(program);
    if (found.isEmpty() || !FileExists(found))
        throw EShortcutError();
    return found;
}

} // namespace kvl
