#include "ui/mainwindow/shell_change_notifier.h"

#include <QFileInfo>

namespace kvl {

namespace {
// How long the folder must stay quiet before a change is reported.
constexpr int kSettleMs = 50;
} // namespace

TShellChangeNotifier::TShellChangeNotifier(const QString& root, QObject* parent)
    : QObject(parent), m_root(root) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &TShellChangeNotifier::Settled);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &TShellChangeNotifier::Changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TShellChangeNotifier::Changed);
    m_watcher.addPath(m_root);
}

void TShellChangeNotifier::WatchFile(const QString& path) {
    m_file = path;
    RenewFileWatch();
}

void TShellChangeNotifier::Changed() {
    m_settle.start();
}

void TShellChangeNotifier::Settled() {
    RenewFileWatch();
    emit OnChange();
}

void TShellChangeNotifier::RenewFileWatch() {
    if (m_file.isEmpty())
        return;
    // A watch stays with the file it was set on; the path may name another
    // file by now.
    m_watcher.removePath(m_file);
    if (QFileInfo::exists(m_file))
        m_watcher.addPath(m_file);
}

} // namespace kvl
