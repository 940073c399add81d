#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvl::test {

// Runs kavolin-cli with its own program folder and collects what it printed.
struct TCliResult {
    int Code = -1;
    QString Out;
    QString Err;
};

class TCliRunner {
public:
    TCliRunner();
    TCliResult Run(const QStringList& args, const QByteArray& input = {}) const;
    // The same with more environment variables (the fault shim's, with
    // LD_PRELOAD naming it, when shim is set). Code is -1 when the process
    // was killed.
    TCliResult Run(const QStringList& args, const QByteArray& input,
                   const QList<QPair<QString, QString>>& environment, bool shim = false) const;
    QString Home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

} // namespace kvl::test
