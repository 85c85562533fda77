// The two small arrays the engine exports.
#include <gtest/gtest.h>

#include "audio/engine/settings/AudLongArray.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "util/strings/String.h"

namespace {

// These tests pin down the edges of the two arrays: where inserts land, what reads outside the
// range answer, and what is left after removal or copying. The pointer array is filled with
// addresses of local strings, which must still be usable once it is deleted. The long array is
// grown, copied, lengthened and flushed, and the copy must keep its elements throughout.
TEST(SettingsStringPtrArray, HoldsStringsItDoesNotOwn)
{
  CString first("first");
  CString second("second");
  CString third("third");
  CStringPtrArray* array = new CStringPtrArray;
  ASSERT_NE(nullptr, array);
  EXPECT_TRUE(array->IsEmpty());
  EXPECT_TRUE(array->InsertAt(-1, &first));
  EXPECT_TRUE(array->InsertAt(-1, &third));
  // Index -1 appended first and third, so inserting at 1 moves third to index 2.
  EXPECT_TRUE(array->InsertAt(1, &second));
  ASSERT_EQ(3, array->GetCount());
  EXPECT_EQ(&second, array->GetAt(1));
  const CStringPtrArray& constArray = *array;
  EXPECT_EQ(&third, constArray[2]);
  EXPECT_EQ(nullptr, constArray[3]);

  int index = 0;
  EXPECT_TRUE(array->Find(&third, &index));
  EXPECT_EQ(2, index);
  (*array)[0] = &third;
  // The array now holds third, second, third; only the first match goes, which leaves second at
  // index 0.
  EXPECT_TRUE(array->Remove(&third));
  EXPECT_EQ(&second, array->GetAt(0));
  EXPECT_TRUE(array->RemoveAt(0));
  EXPECT_FALSE(array->RemoveAt(5));
  array->RemoveAll();
  EXPECT_EQ(0, array->GetCount());
  delete array;
  EXPECT_STREQ("first", first) << "the strings outlive the array";
}

TEST(SettingsAudLongArray, GrowsCopiesAndAnswersMinusOneOutside)
{
  CAudLongArray array;
  EXPECT_EQ(0, array.GetLength());
  EXPECT_EQ(-1, array[0]);
  for (long v = 0; v < 20; ++v)
    ASSERT_TRUE(array.Add(v * 1000 - 5));
  ASSERT_EQ(20, array.GetLength());
  EXPECT_EQ(-5, array[0]);
  // The last value added is 19 * 1000 - 5 = 18995.
  EXPECT_EQ(18995, array[19]);
  EXPECT_EQ(-1, array[20]);
  EXPECT_EQ(18995, static_cast<long*>(array)[19]);

  CAudLongArray copy;
  // Gives the copy an element of its own, to show that Copy replaces the contents and doesn't
  // append.
  ASSERT_TRUE(copy.Add(7));
  ASSERT_TRUE(copy.Copy(array));
  ASSERT_EQ(20, copy.GetLength());
  EXPECT_EQ(4995, copy[5]);

  ASSERT_TRUE(array.SetLength(25));
  EXPECT_EQ(0, array[24]) << "added elements read 0";
  array.Flush();
  EXPECT_EQ(0, array.GetLength());
  EXPECT_EQ(20, copy.GetLength());
}

} // namespace
