#pragma once

#include "core/metadata/file_metadata.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kvl {

// Reads the metadata of files on a thread of its own, in their order, a
// batch at a time (each batch on the worker threads), while the thread that
// started it goes on; that thread takes the readings as they are done.
class TMetadataPrefetch {
public:
    struct TWanted {
        QString Path;
        TMetadataRequest Request;
        // A reading kept from before, which serves while the file is the same.
        std::shared_ptr<const TFileMetadata> Cached;
    };

    // onProgress is called on the reading thread after each batch, the last
    // time when Done() reaches Count(): it must only hand the news to
    // another thread.
    TMetadataPrefetch(std::vector<TWanted> wanted, std::function<void()> onProgress);
    // Cancels and waits for the batch being read.
    ~TMetadataPrefetch();
    TMetadataPrefetch(const TMetadataPrefetch&) = delete;
    TMetadataPrefetch& operator=(const TMetadataPrefetch&) = delete;

    size_t Count() const { return m_wanted.size(); }
    const TWanted& Wanted(size_t i) const { return m_wanted[i]; }
    // How many readings, from the first on, are done.
    size_t Done() const { return m_done.load(std::memory_order_acquire); }
    // The reading of file i, for i below Done().
    const std::shared_ptr<const TFileMetadata>& Reading(size_t i) const { return m_readings[i]; }

private:
    void Run();

    std::vector<TWanted> m_wanted;
    std::vector<std::shared_ptr<const TFileMetadata>> m_readings;
    std::function<void()> m_onProgress;
    std::atomic<size_t> m_done{0};
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
};

} // namespace kvl
