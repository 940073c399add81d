/*
 * Reads the metadata of a list of files ahead of need: one thread goes through the list in
 * batches, splits each into tasks and publishes a count once the whole batch is in. Readings below
 * that count are no longer written, so another thread may use them without a lock.
 */
#include "core/search/metadata_prefetch.h"

#include "core/metadata/metadata_reader.h"
#include "core/platform/parallel.h"

#include <algorithm>

namespace kvl {

namespace {

// Files a batch takes, and files one task of a batch takes.
constexpr size_t kBatch = 64;
constexpr size_t kFilesPerTask = 8;

} // namespace

TMetadataPrefetch::TMetadataPrefetch(std::vector<TWanted> wanted, std::function<void()> onProgress)
    : m_wanted(std::move(wanted)), m_readings(m_wanted.size()),
      m_onProgress(std::move(onProgress)) {
    PrepareMetadataReaders();
    m_thread = std::thread([this] { Run(); });
}

TMetadataPrefetch::~TMetadataPrefetch() {
    m_cancelled = true;
    m_thread.join();
}

void TMetadataPrefetch::Run() {
    const size_t n = m_wanted.size();
    for (size_t begin = 0; begin < n && !m_cancelled; begin += kBatch) {
        const size_t end = std::min(n, begin + kBatch);
        TTaskGroup tasks;
        for (size_t from = begin; from < end; from += kFilesPerTask) {
            tasks.Start([this, from, to = std::min(end, from + kFilesPerTask)] {
                for (size_t i = from; i < to && !m_cancelled; ++i)
                    m_readings[i] =
                        ReadFileMetadata(m_wanted[i].Path, m_wanted[i].Request, m_wanted[i].Cached);
            });
        }
        tasks.Wait();
        // A cancelled batch may have gaps, so it is not counted.
        if (m_cancelled)
            return;
        // Pairs with the acquire in Done(). For 100 files the count goes to 64, then 100.
        m_done.store(end, std::memory_order_release);
        if (m_onProgress)
            m_onProgress();
    }
}

} // namespace kvl
