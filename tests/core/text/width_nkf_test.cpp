// The letters-only width conversions next to nkf, the converter Japanese
// users reach for: every character where the two part is listed with the
// reason.
#include "core/text/width_conversion.h"

#include <QChar>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Each text through nkf with the arguments, one text a line.
QStringList Nkf(const QStringList& args, const QStringList& texts) {
    QProcess nkf;
    nkf.start(QStandardPaths::findExecutable(QStringLiteral("nkf")), args);
    nkf.write((texts.join(u'\n') + u'\n').toUtf8());
    nkf.closeWriteChannel();
    EXPECT_TRUE(nkf.waitForFinished());
    QStringList lines = QString::fromUtf8(nkf.readAllStandardOutput()).split(u'\n');
    lines.removeLast();
    return lines;
}

QStringList Characters(std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    QStringList texts;
    for (const auto& [first, last] : ranges) {
        for (char32_t c = first; c <= last; ++c) {
            if (QChar::category(c) != QChar::Other_NotAssigned &&
                QChar::category(c) != QChar::Other_Control)
                texts << QString::fromUcs4(&c, 1);
        }
    }
    return texts;
}

struct Difference {
    QString Ours, Nkf;
};

// Compares the conversion with nkf over the texts: they agree except on the
// texts of the table, where each gives what the table says.
void ExpectAgreement(QString (*conversion)(const QString&), const QStringList& nkfArgs,
                     const QStringList& texts, const QHash<QString, Difference>& differences) {
    const QStringList theirs = Nkf(nkfArgs, texts);
    ASSERT_EQ(theirs.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString ours = conversion(texts[i]);
        const auto known = differences.constFind(texts[i]);
        if (known == differences.cend()) {
            EXPECT_EQ(ours, theirs[i]) << texts[i].toStdString();
        } else {
            EXPECT_EQ(ours, known->Ours) << texts[i].toStdString();
            EXPECT_EQ(theirs[i], known->Nkf) << texts[i].toStdString();
        }
    }
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class WidthNkf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("nkf")).isEmpty())
            GTEST_SKIP() << "nkf is not installed";
    }
};

TEST_F(WidthNkf, HalfWidthAsciiAgreesWithNkfZ1ButOnTheListedCharacters) {
    const QStringList texts = Characters({{0x20, 0x7E},
                                          {0xA0, 0xFF},
                                          {0x2010, 0x2044},
                                          {0x2100, 0x22FF},
                                          {0x3000, 0x30FF},
                                          {0xFF01, 0xFFEF}}) +
                              QStringList{U("ＡＢＣ　１２３.txt"), U("ｶﾞｷﾞ"), U("写真（１）")};
    const QHash<QString, Difference> differences = {
        // Folder separators as ASCII: kept full width so that no line turns
        // into a move into a new folder.
        {U("／"), {U("／"), U("/")}},
        {U("＼"), {U("＼"), U("\\")}},
        // The full-width forms of " ' ~, missing from JIS X 0208 and so left
        // by nkf.
        {U("＂"), {U("\""), U("＂")}},
        {U("＇"), {U("'"), U("＇")}},
        {U("～"), {U("~"), U("～")}},
        // Characters of their own that nkf takes for ASCII look-alikes: the
        // conversion changes width, never one character into another.
        {U("´"), {U("´"), U("'")}},
        {U("—"), {U("—"), U("-")}},
        {U("―"), {U("―"), U("-")}},
        {U("‘"), {U("‘"), U("`")}},
        {U("’"), {U("’"), U("'")}},
        {U("“"), {U("“"), U("\"")}},
        {U("”"), {U("”"), U("\"")}},
        {U("−"), {U("−"), U("-")}},
        {U("〈"), {U("〈"), U("<")}},
        {U("〉"), {U("〉"), U(">")}},
        // nkf's JIS round trip gives the double vertical line another code.
        {U("∥"), {U("∥"), U("‖")}},
        // Full-width currency and other signs: their narrow forms are no
        // ASCII.
        {U("￠"), {U("￠"), U("¢")}},
        {U("￡"), {U("￡"), U("£")}},
        {U("￢"), {U("￢"), U("¬")}},
        {U("￣"), {U("￣"), U("‾")}},
        {U("￤"), {U("￤"), U("¦")}},
        {U("￥"), {U("￥"), U("¥")}},
    };
    ExpectAgreement(ToHalfWidthAscii, {"-W", "-w", "-x", "-m0", "-Z1"}, texts, differences);
}

TEST_F(WidthNkf, FullWidthKanaAgreesWithNkfXButOnTheListedTexts) {
    QStringList texts = Characters({{0x20, 0x7E}, {0xFF01, 0xFF5E}, {0xFF61, 0xFF9F}});
    // Every letter with each mark after it, spacing and combining.
    for (char16_t c = 0xFF66; c <= 0xFF9D; ++c) {
        for (char16_t mark : {u'\uFF9E', u'\uFF9F'})
            texts << QString(QChar(c)) + QChar(mark);
    }
    texts << U("ｶ\u3099") << U("ﾊ\u309A") << U("ﾃﾞｰﾀ 2009.txt");
    const QHash<QString, Difference> differences = {
        // ヷ and ヺ are letters of their own; nkf knows no voiced ワ or ヲ.
        {U("ﾜﾞ"), {U("ヷ"), U("ワ゛")}},
        {U("ｦﾞ"), {U("ヺ"), U("ヲ゛")}},
        // Composed as the half-width marks are; nkf leaves the combining mark.
        {U("ｶ\u3099"), {U("ガ"), U("カ\u3099")}},
        {U("ﾊ\u309A"), {U("パ"), U("ハ\u309A")}},
        // nkf's JIS round trip gives the full-width hyphen-minus as the minus
        // sign; only half-width kana are converted here.
        {U("－"), {U("－"), U("−")}},
    };
    ExpectAgreement(ToFullWidthKana, {"-W", "-w", "-m0", "-X"}, texts, differences);
}

} // namespace
