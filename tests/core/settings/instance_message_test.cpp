/*
 * Checks the byte messages that carry command-line arguments to a running instance. HandOverText
 * turns the arguments into one line of paths, InstanceRecord wraps a text in a record,
 * TInstanceMessageReader rebuilds records from the bytes it is fed, and HandedOverPaths splits the
 * line into paths again. A reader keeps state between calls: it holds partial records until the
 * rest arrives and, once it has refused, stays refused.
 */
#include "core/settings/instance_message.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace kvl;

namespace {

QByteArray Header(quint32 type, quint32 count) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(type, bytes.data());
    qToLittleEndian(count, bytes.data() + 4);
    return bytes;
}

TEST(InstanceMessageTest, ARecordIsTypeCountTextAndAZeroByte) {
    // The count is in UTF-8 bytes and includes the zero byte: a, the blank and two bytes for é
    // make 4, plus 1 gives 5.
    EXPECT_EQ(InstanceRecord(irArguments, QStringLiteral("a é")),
              Header(1, 5) + QByteArray("a \xc3\xa9") + QByteArray(1, '\0'));
    EXPECT_EQ(InstanceRecord(irArguments, QString()), Header(1, 1) + QByteArray(1, '\0'))
        << "no arguments still make a message";
}

TEST(InstanceMessageTest, PathsWithBlanksCommasAndQuotesArriveWhole) {
    test::TempTree tree;
    const QString work = tree.Path();
    const QStringList arguments = {"photo one.jpg", "a,b.txt", "/abs/say \"hi\".txt", "./sub/"};
    const QString text = HandOverText(arguments, work);
    // A blank or a quote puts the path in quotes, with inner quotes doubled; a comma alone does
    // not. ./sub/ is also cleaned, losing its dot and its last slash.
    EXPECT_EQ(text, "\"" + work + "/photo one.jpg\" " + work +
                        "/a,b.txt \"/abs/say \"\"hi\"\".txt\" " + work + "/sub");

    // Fed a byte at a time, behind the token record.
    const QByteArray message =
        InstanceRecord(irActivationToken, "token-1") + InstanceRecord(irArguments, text);
    TInstanceMessageReader reader;
    for (char byte : message)
        ASSERT_TRUE(reader.Feed(QByteArray(1, byte)));
    const QList<TInstanceMessageReader::TRecord> records = reader.TakeRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].Type, quint32(irActivationToken));
    EXPECT_EQ(records[0].Text, "token-1");
    EXPECT_EQ(records[1].Type, quint32(irArguments));
    EXPECT_EQ(HandedOverPaths(records[1].Text),
              QStringList({work + "/photo one.jpg", work + "/a,b.txt", "/abs/say \"hi\".txt",
                           work + "/sub"})
                  .join('\n'));

    // A working folder without a name leaves relative paths as they were
    // given, for the running instance to refuse.
    EXPECT_EQ(HandOverText({".", "/abs/./x"}, QString()), ". /abs/x");
}

TEST(InstanceMessageTest, TheReaderRefusesWhatIsNoMessage) {
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"over the cap", Header(1, kMaxInstanceRecord + 1)},
        {"no room for the zero byte", Header(1, 0)},
        {"invalid UTF-8", Header(1, 3) + "\xff\xfe" + QByteArray(1, '\0')},
        {"an overlong form", Header(1, 3) + "\xc0\xaf" + QByteArray(1, '\0')},
    };
    for (const auto& r : refused) {
        TInstanceMessageReader reader;
        // A good record follows the bad one in the same feed and must not come out either.
        EXPECT_FALSE(reader.Feed(r.bytes + InstanceRecord(irArguments, "/x"))) << r.what;
        EXPECT_TRUE(reader.Refused()) << r.what;
        EXPECT_TRUE(reader.TakeRecords().isEmpty()) << r.what;
        EXPECT_FALSE(reader.Feed(InstanceRecord(irArguments, "/y"))) << "refused for good";
    }
}

TEST(InstanceMessageTest, OtherTypesAreSkippedAndTheTextEndsAtItsZeroByte) {
    TInstanceMessageReader reader;
    // The length 6 is passed because a literal with a zero byte inside would otherwise be cut
    // after /a. The count covers the zzz as well, so they belong to this record and not to a next
    // one.
    const QByteArray tail = Header(1, 6) + QByteArray("/a\0zzz", 6);
    ASSERT_TRUE(reader.Feed(InstanceRecord(7, "ignored") + tail));
    const QList<TInstanceMessageReader::TRecord> records = reader.TakeRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].Text, "/a");
}

} // namespace
