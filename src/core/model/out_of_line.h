#pragma once

#include <memory>

namespace kvl {

// A value that most holders never set, kept out of line: one pointer until
// it is set, the value's default (shared, read only) while it is not.
template <class T> class TOutOfLine {
public:
    TOutOfLine() = default;
    TOutOfLine(const TOutOfLine& other)
        : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    TOutOfLine(TOutOfLine&&) noexcept = default;
    TOutOfLine& operator=(const TOutOfLine& other) {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    TOutOfLine& operator=(TOutOfLine&&) noexcept = default;
    TOutOfLine& operator=(T value) {
        if (m_value)
            *m_value = std::move(value);
        else
            m_value = std::make_unique<T>(std::move(value));
        return *this;
    }
    // Back to the default, freeing the value.
    void reset() { m_value.reset(); }

    const T& operator*() const { return m_value ? *m_value : Default(); }
    const T* operator->() const { return &**this; }

private:
    static const T& Default() {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> m_value;
};

} // namespace kvl
