#pragma once

#include "core/model/file_list.h"
#include "ui/dialogs/frm_rename.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace kvl::test {

// Each button the user sees together with the others (those of within that
// are not hidden in it) has a mnemonic of its own.
inline void ExpectOwnMnemonics(const QWidget* within, QList<QAbstractButton*> buttons,
                               const char* what) {
    QHash<QString, QString> owners;
    for (const QAbstractButton* button : buttons) {
        if (!button->isVisibleTo(within) || button->text().isEmpty())
            continue;
        const QString key = QKeySequence::mnemonic(button->text()).toString();
        EXPECT_FALSE(key.isEmpty()) << what << ": " << button->text().toStdString();
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(owners.contains(key)) << what << ": " << button->text().toStdString()
                                           << " and " << owners.value(key).toStdString();
        owners.insert(key, button->text());
    }
}

// Answers every message box that opens while it lives: the next of the
// given buttons, then OK. Keeps the texts the boxes showed.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers)) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start();
    }

    const QStringList& Texts() const { return m_texts; }
    void Add(QMessageBox::StandardButton answer) { m_answers.append(answer); }

private:
    void Answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // Marked on the box itself: a later box may take a freed one's address.
            if (!box || !box->isVisible() || box->property("kvlAnswered").toBool())
                continue;
            box->setProperty("kvlAnswered", true);
            m_texts.append(box->text());
            const QMessageBox::StandardButton answer =
                m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
            QTimer::singleShot(0, box, [box, answer] { box->button(answer)->click(); });
        }
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_texts;
};

// Runs the event loop until done() holds (true) or the time is up (false).
// Unlike QTest::qWaitFor it never sleeps, so a worker waiting for its row
// calls runs at full speed.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > ms)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

// How many rows show the given image.
inline int RowsWithImage(const TFrmRename& dialog, int image) {
    int n = 0;
    for (int row = 0; row < dialog.LsvRename()->topLevelItemCount(); ++row)
        n += dialog.RowImage(row) == image ? 1 : 0;
    return n;
}

// Lets a run go on until its worker has reached the row. Between two passes
// of the event loop the worker gets at most kMaxLag rows ahead of the
// window, so what the caller does next lands in the middle of a long run.
inline void AdvanceTo(const TFrmRename& dialog, int row) {
    while (dialog.GetWorker()->CurrentRow() < row && dialog.RunState() == rsRunning)
        QCoreApplication::processEvents();
}

// Runs the script on the modal dialog of type T once it is shown by call().
template <typename T, typename R>
R WithModal(const std::function<void(T&)>& script, const std::function<R()>& call) {
    QTimer::singleShot(0, [script] {
        T* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                dialog = d;
        }
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            dialog->done(QDialog::Rejected);
        }
    });
    return call();
}

} // namespace kvl::test
