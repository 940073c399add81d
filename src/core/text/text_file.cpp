/*
 * Reads files and turns their bytes into text and lines. Decoding tries UTF-8 first and falls back
 * to code page 932, either replacing bad bytes or refusing the whole input. ReadRecordFile returns
 * raw bytes after checking the file's kind and size, leaving decoding to its caller, while
 * ReadTextFile creates a missing file and decodes what it reads.
 */
#include "core/text/text_file.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

// Decodes code page 932 with the C library's iconv. A byte that starts no
// valid sequence becomes U+FFFD and decoding goes on after it; with strict,
// it ends decoding with nothing.
std::optional<QString> DecodeCp932(const QByteArray& bytes, bool strict) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Without a converter the lenient mode still returns text, one Latin-1 character per byte;
    // DecodeText relies on getting a value.
    if (cd == iconv_t(-1))
        return strict ? std::nullopt : std::optional<QString>(QString::fromLatin1(bytes));
    QByteArray out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // iconv advances in and dst and lowers both counts, so output written before an error is
        // kept. E2BIG only means the buffer is full, and the next pass continues from there.
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc == size_t(-1) && errno != E2BIG) {
            if (strict) {
                iconv_close(cd);
                return std::nullopt;
            }
            out.append("\xEF\xBF\xBD"); // U+FFFD
            // Just one byte is skipped, so a valid character right after it survives. A sequence
            // cut off at the end of the input also comes here, which lets the loop finish.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

} // namespace

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
    // Stateless makes an incomplete sequence at the end count as an error instead of being held
    // back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString DecodeText(const QByteArray& bytes) {
    // The order matters: many UTF-8 sequences also decode as code page 932, but to other
    // characters.
    if (std::optional<QString> text = DecodeUtf8(bytes))
        return *text;
    return *DecodeCp932(bytes, false);
}

std::optional<QString> DecodeTextStrictly(const QByteArray& bytes) {
    if (std::optional<QString> text = DecodeUtf8(bytes))
        return text;
    return DecodeCp932(bytes, true);
}

std::optional<QByteArray> ReadRecordFile(const QString& path, TReadRefusal* refusal) {
    auto refuse = [refusal](TReadRefusal why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer. O_NOFOLLOW makes a link as
    // the last path component fail with ELOOP, reported as NotRegular.
    const int fd = open(path.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ENOENT  ? TReadRefusal::Missing
                      : errno == ELOOP ? TReadRefusal::NotRegular
                                       : TReadRefusal::Unreadable);
    struct stat st;
    // Checking the open descriptor, not the path, ensures that the file examined is the one read,
    // even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refuse(TReadRefusal::NotRegular);
    }
    if (st.st_size > kMaxRecordFileSize) {
        close(fd);
        return refuse(TReadRefusal::TooLarge);
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return refuse(TReadRefusal::Unreadable);
        }
        // The file became shorter after fstat; the buffer is cut to the bytes received. Growth
        // beyond the measured size is not read.
        if (n == 0)
            break;
        done += n;
    }
    close(fd);
    bytes.truncate(done);
    if (refusal)
        *refusal = TReadRefusal::None;
    return bytes;
}

std::optional<QString> ReadTextFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists()) {
        QFile created(fileName);
        // NewOnly fails if the file appeared after the first check, so its content is kept; the
        // second exists() then lets reading go on.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns no error itself, so a failed read would otherwise pass for a short or empty
    // file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeText(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype begin = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(begin, i - begin));
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", "", "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        lines.append(text.mid(begin));
    return lines;
}

} // namespace kvl
