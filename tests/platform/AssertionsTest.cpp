// The tests rely on the program's assertions: a build that switches them off must not pass.

#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "platform/PlatformServices.h"

#ifdef NDEBUG
#error "the tests need assertions: build them without NDEBUG"
#endif

TEST(Assertions, AreOnInTheProgramsOwnCode)
{
    // The layer's libraries are built apart from the tests: one of their assertions must stop.
    EXPECT_DEATH(
        {
            InstallServices(PlatformServices());
            Graphics();
        },
        "no graphics backend");
}
