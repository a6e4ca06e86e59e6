#include "web/system_colours.h"

#include <gtest/gtest.h>

namespace pylons::web {
namespace {

// The system's colours a page reads under forced colours, as it hands them to the game: all
// eight or none, each a byte.
TEST(SystemColours, AreTakenWholeOrNotAtAll) {
    const auto read = SystemColoursFrom(
        "0,0,0;255,255,255;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255;255,255,0");
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0], (Rgb{0, 0, 0}));
    EXPECT_EQ((*read)[3], (Rgb{26, 235, 255}));
    EXPECT_EQ((*read)[7], (Rgb{255, 255, 0}));
    for (const char* refused :
         {"", "0,0,0", "0,0,0;255,255,255;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255",
          "0,0,0;255,255,255;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255;255,255,0;1,2,3",
          "0,0,0;255,255,256;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255;255,255,0",
          "0,0,0;255,255,-1;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255;255,255,0",
          "0,0,0;;255,255,255;63,242,63;26,235,255;0,0,0;0,0,0;255,255,255;255,255,0",
          "rgb(0, 0, 0)"}) {
        EXPECT_FALSE(SystemColoursFrom(refused)) << refused;
    }
}

} // namespace
} // namespace pylons::web
