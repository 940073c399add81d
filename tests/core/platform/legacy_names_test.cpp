#include "core/platform/legacy_names.h"

#include "core/platform/file_sys.h"

#include <gtest/gtest.h>
#include <optional>

using namespace kvl;

namespace {

// Which names decode, and as what: only names that are not UTF-8, read
// whole, with no control character, and that encode back to the same bytes.
TEST(LegacyNames, DecodesOnlyCleanLegacyNames) {
    struct Case {
        QByteArray name;
        TLegacyEncoding encoding;
        std::optional<QString> decoded;
    } cases[] = {
        {"\x82\xa9\x82\xc8.txt", TLegacyEncoding::Cp932, QStringLiteral("かな.txt")},
        {"\x8a\xbf\x8e\x9a", TLegacyEncoding::Cp932, QStringLiteral("漢字")},
        {"abc\x83\x65\x83\x58\x83\x67", TLegacyEncoding::Cp932, QStringLiteral("abcテスト")},
        {"\xa4\xab\xa4\xca", TLegacyEncoding::EucJp, QStringLiteral("かな")},
        {"\xb4\xc1\xbb\xfa", TLegacyEncoding::EucJp, QStringLiteral("漢字")},
        // Valid UTF-8 (ASCII, or a name valid in both) is left alone.
        {"plain.txt", TLegacyEncoding::Cp932, std::nullopt},
        {"\xe3\x81\x82", TLegacyEncoding::Cp932, std::nullopt},
        // A lead byte without its trail byte, a control character.
        {"bad\x81", TLegacyEncoding::Cp932, std::nullopt},
        {"\x82\xa9\x01", TLegacyEncoding::Cp932, std::nullopt},
        // CP932 read as EUC-JP gives C1 control characters.
        {"\x83\x65\x83\x58", TLegacyEncoding::EucJp, std::nullopt},
        {"\x82\xa9", TLegacyEncoding::None, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toHex().toStdString());
        EXPECT_EQ(DecodeLegacyName(c.name, c.encoding), c.decoded);
    }
    EXPECT_EQ(ParseLegacyEncoding(u"EUC-JP"), TLegacyEncoding::EucJp);
    EXPECT_FALSE(ParseLegacyEncoding(u"sjis"));
}

// A path that keeps bytes gives the system exactly those bytes, is shown
// decoded, and is recorded losslessly; ordinary paths are not touched.
TEST(LegacyNames, KeptBytesGoToTheSystemAsTheyAre) {
    const QByteArray raw = "/tmp/\x8a\xbf\x8e\x9a/x\x82\xa9.txt";
    const QString kept =
        "/tmp/" + NameKeepingBytes("\x8a\xbf\x8e\x9a") + "/" + NameKeepingBytes("x\x82\xa9.txt");
    EXPECT_TRUE(HoldsKeptBytes(kept));
    EXPECT_EQ(EncodePath(kept), raw);
    EXPECT_EQ(TPathBytes(kept).View(), QByteArrayView(raw));
    EXPECT_EQ(RepairedText(kept, TLegacyEncoding::Cp932), "/tmp/漢字/xか.txt");
    EXPECT_FALSE(RecordFormOf(kept).contains(QChar(0xDC82)));
    EXPECT_EQ(FromRecordForm(RecordFormOf(kept)), kept);
    for (const QString& ordinary : {QStringLiteral("/tmp/かな.txt"), QString(QChar(0xD800))}) {
        EXPECT_EQ(EncodePath(ordinary), ordinary.toUtf8());
        EXPECT_EQ(RecordFormOf(ordinary), ordinary);
    }
}

} // namespace
