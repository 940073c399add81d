#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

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
    // Runs in workingFolder when one is given, else in the test's own.
    TCliResult Run(const QStringList& args, const QByteArray& input = {},
                   const QString& workingFolder = {}) const;
    // The same with more environment variables (the fault shim's, with
    // LD_PRELOAD naming it, when shim is set). Code is -1 when the process
    // was killed.
    TCliResult Run(const QStringList& args, const QByteArray& input,
                   const QList<QPair<QString, QString>>& environment, bool shim = false) const;
    QString Home() const { return m_home.path(); }

    // The program run: the built kavolin-cli unless a test copies it elsewhere.
    QString Program = QStringLiteral(KVL_CLI_PATH);
    // The files standard output and standard error go to (such as /dev/full
    // or a terminal) instead of Out and Err.
    QString OutputFile;
    QString ErrorFile;
    // Runs in the child between fork and exec, for example to enter a folder
    // and remove it; system calls only.
    std::function<void()> InChild;
    // Each run gets the test's environment as it is at that moment, with
    // KAVOLIN_HOME set to Home(), then these changes.
    void SetEnv(const QString& name, const QString& value) {
        m_unset.removeAll(name);
        m_set.insert(name, value);
    }
    void UnsetEnv(const QString& name) {
        m_set.remove(name);
        m_unset << name;
    }

private:
    TCliResult Launch(const QStringList& args, const QByteArray& input,
                      const QString& workingFolder,
                      const QList<QPair<QString, QString>>& environment, bool shim) const;

    QTemporaryDir m_home;
    QProcessEnvironment m_set;
    QStringList m_unset;
};

} // namespace kvl::test
