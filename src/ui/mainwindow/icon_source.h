#pragma once

#include "core/model/file_helpers.h"

#include <QFileIconProvider>
#include <QHash>

namespace kvl {

// File icons for the core from the desktop's icon theme (QFileIconProvider),
// with the selected look drawn in the highlight colour.
class TQtIconSource : public TIconSource {
public:
    QIcon Icon(const QString& path, bool isDirectory, bool large, bool selected) override;

private:
    QFileIconProvider m_provider;
};

} // namespace kvl
