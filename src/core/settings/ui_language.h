#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

// The language of the user interface. The program is written in Japanese;
// any other language is a translation file "kavolin_<code>.qm".

// Takes "--lang CODE" or "--lang=CODE" out of the arguments when it follows
// the program name (arguments[0]) and puts the code into language. Returns
// false when "--lang" has no code; it is taken out all the same.
bool TakeLanguageOption(QStringList& arguments, QString& language);

// The language chosen: the command line's code when given, else the
// environment variable KAVOLIN_LANG, else the setting Language of the ini
// file. Empty means Japanese.
QString UiLanguage(const QString& option);

// The folder of the translation files: share/kavolin/translations beside the
// executable's bin folder in an installed program, else the folder
// "translations" beside the executable (a build tree or a portable folder).
QString TranslationsFolder();

// Installs the application's translators for the language: the program's own
// translation and Qt's own texts (standard buttons, command-line help). An
// empty code or "ja" keeps the Japanese texts. Returns false, installing only
// Qt's Japanese texts, when the program has no translation into the language.
bool InstallTranslations(const QString& language);
// The language the texts are shown in, as a language code ("en"); empty for
// Japanese (also when no translation could be installed).
QString LanguageInForce();

// The message for a language without a translation, and for "--lang"
// without a code.
QString MsgNoTranslation(const QString& language);
QString MsgLanguageMissing();
// Told by a second start given "--lang" that handed its paths to the
// running window, which keeps its own language.
QString MsgLanguageOfRunningWindow();

} // namespace kvl
