#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace kvl {

// The user declined a question that an operation needed (the date-format
// prompt): the operation ends without a message and changes nothing.
class EUserCancelException : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(EUserCancelException)

public:
    EUserCancelException() : std::runtime_error(Text().toStdString()) {}
    QString Message() const { return Text(); }

private:
    static QString Text() { return tr("操作を中止しました。"); }
};

} // namespace kvl
