#include "cli_runner.h"

#include <QProcess>

namespace kvl::test {

TCliRunner::TCliRunner() = default;

TCliResult TCliRunner::Run(const QStringList& args, const QByteArray& input,
                           const QString& workingFolder) const {
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVOLIN_HOME"), m_home.path());
    env.insert(m_set);
    for (const QString& name : m_unset)
        env.remove(name);
    p.setProcessEnvironment(env);
    p.start(Program, args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    TCliResult r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace kvl::test
