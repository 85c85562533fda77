// The names of the clips' material types, from the engine's string
// resources: types wrap around the table, negative ones show dashes.
#include <gtest/gtest.h>

#include "audio/engine/clips/AudEvent.h"

namespace {

TEST(ClipMaterialTypeName, EachTypeHasTheNameOfItsResourceString)
{
  const struct
  {
    int type;
    const char* name;
  } cases[] = {{0, "Unknown"}, {1, "Generic"}, {13, "<Unstretchable>"}, {15, "Generic"},
               {28, "Unknown"}, {-1, "---"}, {-14, "Unknown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    char name[64] = "x";
    EXPECT_EQ(1, CAudEvent::GetMaterialTypeName(c.type, name, sizeof name));
    EXPECT_STREQ(c.name, name);
  }
}

}  // namespace
