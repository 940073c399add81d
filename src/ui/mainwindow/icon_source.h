#pragma once

#include "core/model/file_helpers.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace kvl {

// File icons for the core from the desktop's icon theme, by the file's type,
// with the selected look drawn in the highlight colour.
class TQtIconSource : public TIconSource {
public:
    QIcon Icon(const QString& path, bool isDirectory, bool large, bool selected) override;

private:
    QFileIconProvider m_provider;
    QMimeDatabase m_mime;
};

} // namespace kvl
