/*
 * Draws a progress line on standard error while a batch of moves runs. The constructor decides
 * whether there is anything to show and, if so, starts one thread, which counts from the value
 * MovesMade() had at that moment. The thread sleeps on the condition variable between redraws; the
 * destructor sets the stop flag under the shared mutex, wakes it and joins it, so the line is
 * erased before the destructor returns.
 */
#include "batch_progress.h"

#include "core/platform/move_file.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kvl::cli {

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);

// A short write is continued from where it stopped; an error drops the rest, as a progress line is
// not worth failing for.
void WriteErr(const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + at, size_t(bytes.size() - at));
        if (n <= 0)
            return;
        at += n;
    }
}

int TerminalColumns() {
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// "  1234/100000 [######..............]  12%  5678/s", no wider than the
// terminal.
QByteArray ProgressLine(qint64 done, qint64 total, double seconds) {
    // The constructor starts no thread for a total of zero or less, so this cannot divide by zero.
    const int percent = int(done * 100 / total);
    const qint64 rate = seconds > 0 ? qint64(double(done) / seconds) : 0;
    const QByteArray counts = QByteArray::number(done) + '/' + QByteArray::number(total);
    const QByteArray tail = ' ' + QByteArray::number(percent).rightJustified(3) + "%  " +
                            QByteArray::number(rate) + "/s";
    // Leaves the last column free and takes off 3 for the space and brackets of the bar. With 50
    // columns, 11 characters of counts and 13 of tail, 50 - 1 - 24 - 3 = 22 cells remain; below 10
    // the bar is dropped.
    const int room = TerminalColumns() - 1 - int(counts.size() + tail.size()) - 3;
    const int width = std::min(40, room);
    QByteArray line = '\r' + counts;
    if (width >= 10) {
        const int filled = int(done * width / total);
        line += " [" + QByteArray(filled, '#') + QByteArray(width - filled, '.') + ']';
    }
    return line + tail + "\x1b[K";
}

} // namespace

TBatchProgress::TBatchProgress(TCliIo& io, const std::function<qint64()>& total) {
    if (io.Quiet || !::isatty(STDERR_FILENO))
        return;
    const qint64 count = total();
    if (count <= 0)
        return;
    io.err.flush();
    m_thread = std::thread([this, base = MovesMade(), count] { Show(base, count); });
}

TBatchProgress::~TBatchProgress() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the change cannot fall between the thread's check of the flag
        // and its going to sleep.
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void TBatchProgress::Show(quint64 base, qint64 total) {
    const TClock::time_point start = TClock::now();
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, kQuietStart, [this] { return m_stop; }))
        return;
    do {
        // Capped at the total, so the percentage stays within 100 and the bar within its width.
        const qint64 done = qint64(std::min<quint64>(MovesMade() - base, quint64(total)));
        const std::chrono::duration<double> seconds = TClock::now() - start;
        WriteErr(ProgressLine(done, total, seconds.count()));
    } while (!m_wake.wait_for(lock, kRedraw, [this] { return m_stop; }));
    WriteErr("\r\x1b[K");
}

} // namespace kvl::cli
