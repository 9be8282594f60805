#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/PortableMath.h"

namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(PortableExp, AgreesWithTheLibraryToTheLastBitsOverTheWholeRange) {
    for (double x = -740; x <= 709; x += 0.37) {
        const double want = std::exp(x), got = engine::PortableExp(x);
        EXPECT_NEAR(got / want, 1.0, 1e-15) << "x = " << x;
    }
    const double cases[] = {0, 1e-300, -1e-9, 0.5, -0.5, 1, -1, 2.302585092994046, -20};
    for (double x : cases) EXPECT_NEAR(engine::PortableExp(x) / std::exp(x), 1.0, 1e-15) << x;
}

TEST(PortableExp, EdgesAndExactPoints) {
    EXPECT_EQ(engine::PortableExp(0), 1.0);
    EXPECT_EQ(engine::PortableExp(-800), 0.0);
    EXPECT_EQ(engine::PortableExp(800), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(engine::PortableExp(std::nan(""))));
    // The bits the browser build gives as well (the sum runs in a fixed order);
    // a change here changes which moves a bot draws in one build and not the other.
    EXPECT_EQ(Bits(engine::PortableExp(-0.5)), Bits(0.60653065971263365));
    EXPECT_EQ(Bits(engine::PortableExp(1)), Bits(2.7182818284590446));
}

}  // namespace
