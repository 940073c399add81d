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
    // Runs in workingFolder when one is given, else in the test's own.
    TCliResult Run(const QStringList& args, const QByteArray& input = {},
                   const QString& workingFolder = {}) const;
    QString Home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

} // namespace kvl::test
