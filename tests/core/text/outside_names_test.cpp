/*
 * Feeds file names as raw bytes and as encoded URLs to the decoders and compares the accepted
 * names, in input order, and the number refused.
 */
#include "core/text/outside_names.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Bytes that are not UTF-8 are refused, never turned into U+FFFD (which
// names another file).
TEST(OutsideNames, OnlyValidUtf8IsTaken) {
    // 0xFF and the encoded surrogate ED A0 80 are invalid UTF-8 and make up the 2 refused, while
    // EF BF BD is a real U+FFFD and stays.
    const TOutsideNames names = DecodeOutsideNames(
        {QByteArray("/tmp/a.txt"), QByteArray("/tmp/x\xff.txt"),
         QByteArray("/tmp/\xe3\x81\x82.txt"), QByteArray("/tmp/\xef\xbf\xbd.txt"),
         QByteArray("/tmp/\xed\xa0\x80.txt")});
    EXPECT_EQ(names.Names, QStringList({"/tmp/a.txt", QString::fromUtf8("/tmp/\xe3\x81\x82.txt"),
                                        QString::fromUtf8("/tmp/\xef\xbf\xbd.txt")}));
    EXPECT_EQ(names.Refused, 2);
    EXPECT_TRUE(MsgUndecodableNames(2).contains("2"));
}

TEST(OutsideNames, DroppedUrlsAreDecodedFromTheirBytes) {
    // The web URL lands in neither result, so four URLs give two names and one refusal.
    const TOutsideNames names = DecodeDroppedUrls(
        {QUrl::fromEncoded("file:///tmp/x%FF.txt"), QUrl::fromEncoded("file:///tmp/%E3%81%82.txt"),
         QUrl::fromEncoded("file:///tmp/a%20b.txt"), QUrl::fromEncoded("https://example.org/x")});
    EXPECT_EQ(names.Names,
              QStringList({QString::fromUtf8("/tmp/\xe3\x81\x82.txt"), "/tmp/a b.txt"}));
    EXPECT_EQ(names.Refused, 1);
}

} // namespace
