#pragma once

#include <memory>

namespace kvl {

struct TFileMetadata;

// Where a file entry keeps the metadata last read from its item: one
// pointer, set only once a reading was made, so that an entry without
// metadata (nearly every entry of a plain rename) carries no more.
class TMetadataSlot {
public:
    using TReading = std::shared_ptr<const TFileMetadata>;

    TMetadataSlot() = default;
    TMetadataSlot& operator=(TReading reading) {
        if (!reading)
            m_reading.reset();
        else if (m_reading)
            *m_reading = std::move(reading);
        else
            m_reading = std::make_unique<TReading>(std::move(reading));
        return *this;
    }
    void reset() { m_reading.reset(); }

    explicit operator bool() const { return m_reading != nullptr; }
    const TFileMetadata* operator->() const { return m_reading->get(); }
    const TFileMetadata& operator*() const { return **m_reading; }
    // The reading itself (none when empty), to be handed on.
    operator TReading() const { return m_reading ? *m_reading : TReading(); }

private:
    std::unique_ptr<TReading> m_reading;
};

} // namespace kvl
