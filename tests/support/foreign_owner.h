#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {

// An owner and a group that are neither the user's nor root's.
constexpr uid_t kOtherUser = 1234;
constexpr gid_t kOtherGroup = 1234;

// Gives path (not followed through a link) an owner, a group and a mode
// (the tests run as root).
inline void SetOwnerAndMode(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

} // namespace kvl::test
