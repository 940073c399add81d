/*
 * Settles the interface language in steps that a start-up can chain: strip the option from the
 * arguments, choose a code from option, environment or settings, then load translators for it.
 * InstallTranslations records the outcome in g_languageInForce, which LanguageInForce returns, so
 * that answer stays empty until an installation succeeds for a language other than Japanese. The
 * messages are looked up when called, so their language depends on the translators installed by
 * then.
 */
#include "core/settings/ui_language.h"

#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvl {

namespace {

const QString kOption = QStringLiteral("--lang");

bool IsJapanese(const QString& language) {
    return language.isEmpty() || QLocale(language).language() == QLocale::Japanese;
}

// Loads one translation into a translator owned by the application.
QString g_languageInForce;

// Both loading and registering must succeed; otherwise the translator is deleted at once instead
// of lingering as a child of the application.
bool Install(const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

bool TakeLanguageOption(QStringList& arguments, QString& language) {
    if (arguments.size() < 2)
        return true;
    const QString first = arguments[1];
    if (first.startsWith(kOption + u'=')) {
        language = first.mid(kOption.size() + 1);
        arguments.removeAt(1);
        return !language.isEmpty();
    }
    if (first != kOption)
        return true;
    // With prog --lang en a.txt, this removal moves en to index 1, where takeAt picks it up,
    // leaving prog a.txt.
    arguments.removeAt(1);
    if (arguments.size() < 2)
        return false;
    language = arguments.takeAt(1);
    return !language.isEmpty();
}

QString UiLanguage(const QString& option) {
    if (!option.isEmpty())
        return option;
    const QString environment = qEnvironmentVariable("KAVOLIN_LANG");
    if (!environment.isEmpty())
        return environment;
    // A local record is filled, so the shared MainConfig() stays untouched.
    TMainConfig config;
    config.LoadFromIni(TIniFile(IniFilePath()));
    return config.Language;
}

QString TranslationsFolder() {
    const QString exeFolder = ExecutableFolder();
    // From /usr/bin, cleanPath folds this to /usr/share/kavolin/translations.
    const QString installed =
        QDir::cleanPath(exeFolder + QStringLiteral("/../share/kavolin/translations"));
    if (QDir(installed).exists())
        return installed;
    return exeFolder + QStringLiteral("/translations");
}

bool InstallTranslations(const QString& language) {
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (IsJapanese(language)) {
        Install(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), qtFolder);
        g_languageInForce.clear();
        return true;
    }
    const QLocale locale(language);
    // The program's own translation decides: without it Qt's texts go back to Japanese too, so
    // buttons do not appear in a language the rest lacks.
    if (!Install(locale, QStringLiteral("kavolin"), TranslationsFolder())) {
        Install(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), qtFolder);
        g_languageInForce.clear();
        return false;
    }
    // Keeps only the part before the underscore: pt_BR is recorded as pt.
    g_languageInForce = locale.name().section(u'_', 0, 0);
    // Qt's own texts are English already; other languages have their own.
    if (locale.language() != QLocale::English)
        Install(locale, QStringLiteral("qtbase"), qtFolder);
    return true;
}

QString MsgNoTranslation(const QString& language) {
    return QCoreApplication::translate("Language",
                                       "言語 %1 の翻訳がありません。日本語で表示します。")
        .arg(language);
}

QString LanguageInForce() {
    return g_languageInForce;
}

QString MsgLanguageOfRunningWindow() {
    return QCoreApplication::translate(
        "Language", "実行中のウィンドウに渡しました。--lang はそのウィンドウの言語を変えません。");
}

QString MsgLanguageMissing() {
    return QCoreApplication::translate("Language",
                                       "--lang には言語を指定してください (例: --lang en)");
}

} // namespace kvl
