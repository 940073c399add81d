#pragma once

#include <QCoreApplication>
#include <QThread>

namespace kvl {

// True on the thread that owns the widgets.
inline bool OnUiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace kvl

// Every function that touches a widget of the rename dialogs states that it
// runs on the widgets' thread; a worker reaching one stops the program here.
#define KVL_ASSERT_UI_THREAD()                                                                     \
    Q_ASSERT_X(::kvl::OnUiThread(), Q_FUNC_INFO, "widget touched off the UI thread")
