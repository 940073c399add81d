#include "cli_runner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace kvl::test {

TCliRunner::TCliRunner() = default;

TCliResult TCliRunner::Run(const QStringList& args, const QByteArray& input) const {
    return Run(args, input, {});
}

TCliResult TCliRunner::Run(const QStringList& args, const QByteArray& input,
                           const QList<QPair<QString, QString>>& environment, bool shim) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVOLIN_HOME"), m_home.path());
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    if (shim)
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KVL_SHIM_PATH));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVL_CLI_PATH), args);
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
