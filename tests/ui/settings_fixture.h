#pragma once

#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/settings/ini_file.h"
#include "ui/dialogs/frm_key_config.h"
#include "ui/dialogs/frm_main_config.h"
#include "ui/dialogs/toolbar_config_form.h"
#include "ui/mainwindow/action_module.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

namespace kvl::test {

// The program started on files of a temporary folder and closed again as a
// new start would do it (the settings record and the font begin from their
// designed values), with the settings and toolbar dialogs driven through
// their commands.
class SettingsTest : public UiTest {
protected:
    SettingsTest() {
        // Logs emptied by a rollback go to a trash of the test's own.
        qputenv("XDG_DATA_HOME", QString(Home() + QStringLiteral("/data")).toLocal8Bit());
    }
    ~SettingsTest() override { qunsetenv("XDG_DATA_HOME"); }

    TFrmMain& Open(const QStringList& names = {"a.txt", "b.txt"}) {
        MainConfig() = TMainConfig();
        MainFont() = TMainFont();
        module = std::make_unique<TDtmAction>();
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        window = StartWindow(paths, module.get());
        edit = window->Editor();
        return *window;
    }
    void Close() {
        ASSERT_TRUE(window->close());
        window.reset();
        module.reset();
        edit = nullptr;
    }
    QAction* Act(const char* name) const { return module->Action(QString::fromLatin1(name)); }
    void WriteIni(const QByteArray& text) {
        QFile ini(Home() + QStringLiteral("/kavolin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }
    TIniFile Ini() const { return TIniFile(Home() + QStringLiteral("/kavolin.ini")); }
    QStringList Lines() const {
        QStringList out;
        for (int i = 0; i < edit->lines(); ++i)
            out << LineText(edit, i);
        return out;
    }

    // Opens the settings dialog through its command, runs the script on it
    // and closes it with OK or with Cancel, unless the script closed it.
    void RunSettings(const std::function<void(TFrmMainConfig&)>& script, bool ok = true) {
        WithModal<TFrmMainConfig, bool>(
            [&](TFrmMainConfig& d) {
                script(d);
                if (!d.isVisible())
                    return;
                if (ok)
                    d.accept();
                else
                    d.reject();
            },
            [&] {
                Act("ActCnfConfig")->trigger();
                return true;
            });
    }
    void RunToolbarDialog(const std::function<void(TToolbarConfigForm&)>& script) {
        WithModal<TToolbarConfigForm, bool>(
            [&](TToolbarConfigForm& d) {
                script(d);
                d.BtnClose()->click();
            },
            [&] {
                Act("ActToolbarConfig")->trigger();
                return true;
            });
    }

    template <typename T> static T* Control(const QWidget& dialog, const char* name) {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The row of the key assignment whose first column reads so.
    static QTreeWidgetItem* KeyRow(const TFrmKeyConfig& frame, const QString& text) {
        QTreeWidget* view = frame.LsvActions();
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            if (view->topLevelItem(i)->text(0) == text)
                return view->topLevelItem(i);
        }
        ADD_FAILURE() << "no row " << text.toStdString();
        return nullptr;
    }
    static void SelectKeyRow(TFrmKeyConfig& frame, const QString& text) {
        frame.LsvActions()->setCurrentItem(KeyRow(frame, text));
    }

    TempTree tree{{"a.txt", "b.txt", "c.txt"}};
    std::unique_ptr<TDtmAction> module;
    std::unique_ptr<TFrmMain> window;
    TKvlSynEdit* edit = nullptr;
};

} // namespace kvl::test
