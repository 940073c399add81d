#pragma once

#include "delay_mount.h"

#include <gtest/gtest.h>

namespace kvl::test {

// A suite of tests on one mount of the delaying passthrough, made for the
// suite at 1 ms a round trip; SetUp skips a test when it could not be
// mounted (IsSkipped() then tells a derived SetUp to stop).
template <class Base = ::testing::Test> class DelayMountSuite : public Base {
protected:
    using Base::Base;

    static void SetUpTestSuite() { s_mount = new DelayMount(1000); }
    static void TearDownTestSuite() {
        delete s_mount;
        s_mount = nullptr;
    }
    void SetUp() override {
        Base::SetUp();
        if (s_mount->Path().isEmpty())
            GTEST_SKIP() << "passthrough test skipped: " << s_mount->Reason().toStdString();
    }

    inline static DelayMount* s_mount = nullptr;
};

} // namespace kvl::test
