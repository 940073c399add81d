/*
 * Runs a program to its end in a controlled environment and returns its exit code and output. Both
 * Run overloads end in Launch, which must set the environment, redirections and child hook before
 * the start. The public fields and stored changes are read anew for each run, while the home
 * folder stays the same, so later runs see what earlier ones left there.
 */
#include "cli_runner.h"

#include <QProcess>

namespace kvl::test {

TCliRunner::TCliRunner() = default;

TCliResult TCliRunner::Run(const QStringList& args, const QByteArray& input,
                           const QString& workingFolder) const {
    return Launch(args, input, workingFolder, {}, false);
}

TCliResult TCliRunner::Run(const QStringList& args, const QByteArray& input,
                           const QList<QPair<QString, QString>>& environment, bool shim) const {
    return Launch(args, input, {}, environment, shim);
}

TCliResult TCliRunner::Launch(const QStringList& args, const QByteArray& input,
                              const QString& workingFolder,
                              const QList<QPair<QString, QString>>& environment, bool shim) const {
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // Later steps win: a variable given for this run overrides SetEnv and comes back even after
    // UnsetEnv.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVOLIN_HOME"), m_home.path());
    env.insert(m_set);
    for (const QString& name : m_unset)
        env.remove(name);
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    if (shim)
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KVL_SHIM_PATH));
    p.setProcessEnvironment(env);
    if (!OutputFile.isEmpty())
        p.setStandardOutputFile(OutputFile);
    if (!ErrorFile.isEmpty())
        p.setStandardErrorFile(ErrorFile);
    if (InChild)
        p.setChildProcessModifier(InChild);
    p.start(Program, args);
    p.waitForStarted();
    p.write(input);
    // Signals end of input; a program reading to the end would otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    TCliResult r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Stays empty when the stream was redirected to a file.
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace kvl::test
