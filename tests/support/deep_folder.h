#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kvl::test {

// A chain of folders below a given one whose path is longer than the system
// allows (PATH_MAX): made, filled and removed through descriptors, since no
// call that takes the whole path can reach it.
class TDeepFolder {
public:
    explicit TDeepFolder(const QString& below);
    ~TDeepFolder();
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    // A descriptor of the deepest folder (-1 when it could not be made).
    int Fd() const { return m_fds.size() > 1 ? m_fds.back() : -1; }
    // The length in bytes of the deepest folder's path.
    qsizetype PathLength() const { return m_length; }
    // An empty file in the deepest folder.
    bool MakeFile(const QByteArray& name);

private:
    std::vector<int> m_fds;
    std::vector<QByteArray> m_files;
    qsizetype m_length = 0;
};

} // namespace kvl::test
