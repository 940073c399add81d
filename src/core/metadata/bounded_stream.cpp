#include "core/metadata/bounded_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace kvl {

namespace {

// What even a small or empty read costs of the budget: a parser that scans
// a damaged file block by block runs out soon, a large tag read at once does
// not.
constexpr long kLeastReadCost = 4096;

} // namespace

TBoundedStream::TBoundedStream(int fd, const QByteArray& name, long size, long budget)
    : m_fd(fd), m_name(name), m_size(size), m_budget(budget) {}

TagLib::FileName TBoundedStream::name() const {
    return m_name.constData();
}

TagLib::ByteVector TBoundedStream::readBlock(unsigned long length) {
    const long wanted = long(std::min<unsigned long>(length, static_cast<unsigned long>(LONG_MAX)));
    const long count = std::max(0L, std::min({wanted, m_size - m_position, m_budget}));
    m_budget -= std::max(count, kLeastReadCost);
    if (count <= 0 || m_position < 0)
        return TagLib::ByteVector();
    // Allocated only for what the file and the budget can give, never for
    // the length a damaged header asks for.
    TagLib::ByteVector block(static_cast<unsigned int>(count), '\0');
    long got = 0;
    while (got < count) {
        const ssize_t n = ::pread(m_fd, block.data() + got, size_t(count - got), m_position + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += long(n);
    }
    m_position += got;
    block.resize(static_cast<unsigned int>(got));
    return block;
}

void TBoundedStream::seek(long offset, Position p) {
    long base = 0;
    if (p == Current)
        base = m_position;
    else if (p == End)
        base = m_size;
    long position = 0;
    if (__builtin_add_overflow(base, offset, &position))
        position = offset < 0 ? 0 : LONG_MAX;
    m_position = std::max(0L, position);
}

} // namespace kvl
