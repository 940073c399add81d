#pragma once

#include "core/model/file_list.h"
#include "core/settings/main_config.h"
#include "temp_tree.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kvl::test {

// Each test runs with its own program folder and the designed settings. The
// program folder is a temporary folder, or a folder of the given name in it.
class UiTest : public ::testing::Test {
protected:
    explicit UiTest(const QString& homeName = QString())
        : m_homePath(homeName.isEmpty() ? m_home.path() : m_home.filePath(homeName)) {
        qputenv("KAVOLIN_HOME", QFile::encodeName(m_homePath));
        MainConfig() = TMainConfig();
    }
    ~UiTest() override { qunsetenv("KAVOLIN_HOME"); }

    QString Home() const { return m_homePath; }

    // The main window started with the paths as its command line, shown;
    // with the command module when one is given.
    std::unique_ptr<TFrmMain> StartWindow(const QStringList& paths, TDtmAction* module = nullptr) {
        auto window = std::make_unique<TFrmMain>(
            m_list, QStringList{QStringLiteral("kavolin")} + paths, module);
        window->AfterCreate();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        return window;
    }

    static QString LineText(const TMSynEdit* edit, int line) {
        QString text = edit->text(line);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        return text;
    }

    TKvlFileList m_list;

private:
    QTemporaryDir m_home;
    QString m_homePath;
};

} // namespace kvl::test
