// The window in English: every caption and hint translated, menus built as
// in Japanese.
#include "action_fixture.h"

#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>

namespace kvl::test {

namespace {

// Lines holds no captions, so it can be compared between two languages; Texts is what gets
// searched for Japanese left over.
struct TMenuShape {
    QStringList Lines;          // one per item, indented by depth
    QStringList Texts;          // every caption and hint shown
    int DuplicateMnemonics = 0; // items whose accelerator letter another item of their menu has
};

void Describe(const QMenu* menu, int depth, TMenuShape& shape) {
    // One list per call, so a letter used again in a submenu is no duplicate.
    QList<QChar> letters;
    for (const QAction* a : menu->actions()) {
        QString kind = a->isSeparator() ? QStringLiteral("-")
                       : a->menu()      ? QStringLiteral("menu")
                                        : QStringLiteral("item");
        shape.Lines << QString(depth * 2, u' ') + kind;
        if (a->isSeparator())
            continue;
        shape.Texts << a->text() << a->toolTip() << a->statusTip();
        // The pattern needs a character after the ampersand, so reading amp + 1 stays within the
        // text. "&File" gives the letter "f".
        const qsizetype amp = a->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (amp >= 0) {
            const QChar letter = a->text()[amp + 1].toLower();
            // Adds 1 for each repeat: three items with the same letter count as 2.
            shape.DuplicateMnemonics += letters.contains(letter);
            letters << letter;
        }
        if (a->menu())
            Describe(a->menu(), depth + 1, shape);
    }
}

class Translation : public UiTest {
protected:
    // The main menu and the header of a window started now.
    TMenuShape Shape() {
        // Declared before the window, so the window is destroyed first.
        TDtmAction module;
        auto window = StartWindow({});
        module.Attach(window.get());
        TMenuShape shape;
        for (const QMenu* menu : {module.MmnMain(), module.TextAreaPopup(), module.CoolBarPopup()})
            Describe(menu, 0, shape);
        QHeaderView* header = window->Header();
        for (int i = 0; i < header->count(); ++i)
            shape.Texts << header->model()->headerData(i, Qt::Horizontal).toString();
        shape.Texts << window->windowTitle();
        return shape;
    }
};

TEST_F(Translation, EnglishWindowHasEveryTextTranslatedAndTheMenusOfTheJapaneseOne) {
    const TMenuShape japanese = Shape();
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("kavolin_en"), QStringLiteral(KVL_QM_DIR)));
    QCoreApplication::installTranslator(&english);
    const TMenuShape shape = Shape();
    QCoreApplication::removeTranslator(&english);

    EXPECT_EQ(shape.Lines, japanese.Lines);
    EXPECT_LE(shape.DuplicateMnemonics, japanese.DuplicateMnemonics);
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    for (const QString& text : shape.Texts) {
        EXPECT_FALSE(text.contains(kana)) << text.toStdString();
        // English mnemonics sit in the word, and every conversion has one arrow.
        EXPECT_FALSE(text.contains(QLatin1String("(&"))) << text.toStdString();
        EXPECT_FALSE(text.contains(u'→')) << text.toStdString();
    }
    EXPECT_TRUE(shape.Texts.contains(QStringLiteral("&File")));
    EXPECT_TRUE(shape.Texts.contains(QStringLiteral("Edited name")));
}

} // namespace

} // namespace kvl::test
