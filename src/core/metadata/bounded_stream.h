#pragma once

#include <QByteArray>
#include <taglib/tiostream.h>

namespace kvl {

// A read-only TagLib stream over an open file that reads at most a budget of
// bytes in all: a damaged or hostile file (a huge sparse file, an absurd
// frame size that sends the parser scanning) then ends as if the file ended,
// within a bound of time and memory. Every read counts at least a little,
// so that endless small reads end too. Writing does nothing.
class TBoundedStream : public TagLib::IOStream {
public:
    // fd stays owned by the caller; name is the file's path (TagLib tells
    // the format by its extension); size is the file's size when opened.
    TBoundedStream(int fd, const QByteArray& name, long size, long budget);

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return m_position; }
    long length() override { return m_size; }
    void truncate(long) override {}

private:
    int m_fd;
    QByteArray m_name;
    long m_size;
    long m_budget;
    long m_position = 0;
};

} // namespace kvl
