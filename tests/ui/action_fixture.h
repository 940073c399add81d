#pragma once

#include "ui/mainwindow/action_module.h"
#include "ui_fixture.h"

#include <QAction>
#include <QFile>

namespace kvl::test {

// The main window with the command module attached, started on files of a
// temporary folder, with settings written to the ini file first.
class ActionTest : public UiTest {
protected:
    explicit ActionTest(const QString& homeName = QString()) : UiTest(homeName) {}
    void WriteIni(const QString& text) {
        QFile ini(Home() + QStringLiteral("/kavolin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text.toUtf8());
    }
    void Start(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        window = StartWindow(paths, &module);
        edit = window->Editor();
    }
    QAction* Act(const char* name) const { return module.Action(QString::fromLatin1(name)); }
    QStringList Lines() const {
        QStringList out;
        for (int i = 0; i < edit->lines(); ++i)
            out << LineText(edit, i);
        return out;
    }

    TempTree tree{{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}};
    TDtmAction module;
    std::unique_ptr<TFrmMain> window;
    TKvlSynEdit* edit = nullptr;
};

} // namespace kvl::test
