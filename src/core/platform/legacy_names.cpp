/*
 * Reads file names that are not valid UTF-8 in a legacy encoding while holding on to their bytes.
 * A path is split into components, and one that is not UTF-8 but decodes cleanly is held byte by
 * byte, its high bytes as code units from U+DC80 to U+DCFF. The other functions start from such
 * text: it goes back to bytes for system calls, is decoded for display, or is written with marks
 * for logs. The functions share no state; the caller passes the encoding where one is needed.
 */
#include "core/platform/legacy_names.h"

#include "core/text/hex_digit.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace kvl {

namespace {

constexpr char16_t kRecordMark = 0x10;

// None would come out as CP932 here, so DecodeLegacyName turns it away before asking.
const char* IconvName(TLegacyEncoding encoding) {
    return encoding == TLegacyEncoding::EucJp ? "EUC-JP" : "CP932";
}

// The bytes converted by iconv from one encoding to another; nothing when a
// byte does not convert.
std::optional<QByteArray> Convert(const QByteArray& bytes, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    char buffer[1024];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    bool ok = true;
    // iconv moves in and inLeft forward itself. E2BIG only means that the buffer is full, so what
    // it holds is appended and the next round goes on with an empty one; any other error, such as
    // a character cut off at the end, fails the whole conversion.
    while (ok && inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc == size_t(-1) && errno != E2BIG)
            ok = false;
    }
    if (ok) {
        // The end of a stateful encoding.
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        ok = iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1);
        out.append(buffer, dst - buffer);
    }
    iconv_close(cd);
    return ok ? std::optional<QByteArray>(out) : std::nullopt;
}

} // namespace

bool IsKeptByte(QChar c) {
    return c.unicode() >= KeptByteChar(0x80) && c.unicode() <= KeptByteChar(0xFF);
}

std::optional<TLegacyEncoding> ParseLegacyEncoding(QStringView value) {
    if (value.compare(u"cp932", Qt::CaseInsensitive) == 0)
        return TLegacyEncoding::Cp932;
    if (value.compare(u"euc-jp", Qt::CaseInsensitive) == 0)
        return TLegacyEncoding::EucJp;
    return std::nullopt;
}

std::optional<QString> DecodeLegacyName(const QByteArray& name, TLegacyEncoding encoding) {
    if (encoding == TLegacyEncoding::None || name.isEmpty())
        return std::nullopt;
    if (std::any_of(name.cbegin(), name.cend(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so hasError is asked after it. Being
    // stateless, the decoder also counts a sequence cut off at the end as an error.
    if (const QString asUtf8 = utf8.decode(name); !utf8.hasError())
        return std::nullopt;
    const std::optional<QByteArray> decoded = Convert(name, "UTF-8", IconvName(encoding));
    if (!decoded)
        return std::nullopt;
    // The name must come back as the same bytes: a decoding that folds two
    // spellings into one would not tell the item's name.
    const std::optional<QByteArray> back = Convert(*decoded, IconvName(encoding), "UTF-8");
    if (!back || *back != name)
        return std::nullopt;
    QString text = QString::fromUtf8(*decoded);
    // The bytes were checked for control characters above, but a legacy byte sequence may still
    // decode to one from U+0080 to U+009F, so the text is checked too.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) ||
                   c == QChar::ReplacementCharacter;
        }))
        return std::nullopt;
    return text;
}

QString NameKeepingBytes(const QByteArray& name) {
    QString text(name.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // One code unit for each byte: 0x83 0x65 becomes U+DC83 followed by "e".
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : KeptByteChar(b));
    }
    return text;
}

std::optional<QString> LegacyPathText(const QByteArray& path, TLegacyEncoding encoding) {
    QString text;
    text.reserve(path.size());
    // The byte of '/' is never the second byte of a character in CP932 or EUC-JP, so the split
    // cuts no character in two. A leading or doubled '/' gives empty parts, which count as valid
    // UTF-8 and add nothing.
    const QList<QByteArray> parts = path.split('/');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QByteArray& part = parts[k];
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(part);
        const bool control = std::any_of(part.cbegin(), part.cend(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        // This comes before the UTF-8 test, so a control character refuses the whole path even in
        // a component that is valid UTF-8.
        if (control)
            return std::nullopt;
        if (!utf8.hasError())
            text += decoded;
        else if (DecodeLegacyName(part, encoding))
            text += NameKeepingBytes(part);
        else
            return std::nullopt;
        if (k + 1 < parts.size())
            text += u'/';
    }
    return text;
}

bool HoldsKeptBytes(QStringView text) {
    return std::any_of(text.cbegin(), text.cend(), IsKeptByte);
}

QByteArray LegacyPathBytes(QStringView text) {
    QByteArray bytes;
    bytes.reserve(3 * text.size());
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype run = 0;
    // The loop runs one step past the end so that the text after the last kept byte is encoded as
    // well. For "a", U+DC83, "e": "a" is encoded and 0x83 added at i = 1, then "e" is encoded at i
    // = 3.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsKeptByte(text[i]))
            continue;
        bytes += utf8.encode(text.sliced(run, i - run));
        if (i < text.size())
            bytes += char(KeptByteOf(text[i]));
        run = i + 1;
    }
    return bytes;
}

QString RepairedText(QStringView text, TLegacyEncoding encoding) {
    if (!HoldsKeptBytes(text))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    // With <=, a text ending in '/' gets one last round with an empty part; start then passes the
    // size and the loop ends.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'/', start);
        if (end < 0)
            end = text.size();
        const QStringView part = text.sliced(start, end - start);
        const std::optional<QString> decoded =
            HoldsKeptBytes(part) ? DecodeLegacyName(LegacyPathBytes(part), encoding) : std::nullopt;
        out += decoded ? QStringView(*decoded) : part;
        if (end < text.size())
            out += u'/';
        start = end + 1;
    }
    return out;
}

QString RecordFormOf(const QString& text) {
    if (!HoldsKeptBytes(text))
        return text;
    static const char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (!IsKeptByte(c)) {
            out += c;
            continue;
        }
        // A kept byte is at least 0x80, so the first digit is 8 to f: U+DC83 is written as U+0010,
        // "8", "3".
        const int b = KeptByteOf(c);
        out += QChar(kRecordMark);
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 0xF]);
    }
    return out;
}

QString FromRecordForm(const QString& text) {
    if (!text.contains(QChar(kRecordMark)))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(kRecordMark) && i + 2 < text.size()) {
            const int hi = HexDigitValue(text[i + 1]);
            const int lo = HexDigitValue(text[i + 2]);
            // A first digit below 8 would mean an ASCII byte, which is never kept, so the mark is
            // then copied as plain text. For "8" and "3" the result is U+DC83, and i skips both
            // digits.
            if (hi >= 8 && lo >= 0) {
                out += QChar(KeptByteChar(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace kvl
