// The percussion layout: forward and reverse tables, defaults, clones and
// the flat image.
#include <gtest/gtest.h>

#include <vector>

#include "seqeng/model/tracks/PercLayout.h"

namespace
{
// Checks a table that maps real percussion pitches to display pitches with a head, an articulation
// and a circled flag, and back again. The fixture hands each test an empty layout of its own and
// destroys it afterwards; a layout that a test loads or clones itself has to be destroyed in that
// test. RealsAt turns the reverse side into a vector, so that contents and order compare in one
// step.
class PercLayout : public ::testing::Test
{
protected:
    void TearDown() override { CPercLayout::Destroy(layout); }
    CPercLayout* layout = CPercLayout::Create();

    static std::vector<int> RealsAt(const CPercLayout* l, int display)
    {
        std::vector<int> reals;
        // An unmapped display pitch still reports one real pitch, the default, so without the
        // mapped check the result would hold that default instead of being empty.
        for (int i = 0; l->IsMappedDisplayPitch(display) && i < l->GetRealPitchCount(display); ++i)
            reals.push_back(l->GetRealPitch(display, i, nullptr, nullptr, nullptr));
        return reals;
    }
};
}

TEST_F(PercLayout, UnmappedPitchesUseTheDefaults)
{
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(0, layout->GetCount());
    int head = -1, artic = -1, circled = -1;
    EXPECT_EQ(60, layout->GetDisplayPitch(42, &head, &artic, &circled));
    EXPECT_EQ(CPercLayout::HeadTriangle, head);
    EXPECT_EQ(0, artic);
    EXPECT_EQ(0, circled);
    // With articulation and circled at 0, what is left over the display pitch is the head's share:
    // 572 - 60 = 512.
    EXPECT_EQ(572u, CPercLayout::Pack(60, CPercLayout::HeadTriangle, 0, 0));
    EXPECT_EQ(1, layout->GetRealPitchCount(60));
    EXPECT_EQ(58, layout->GetRealPitch(60, 0, &head, nullptr, nullptr));
    EXPECT_EQ(CPercLayout::HeadTriangle, head);
}

TEST_F(PercLayout, ReverseTableListsTheMostRecentFirstAndFollowsRemapping)
{
    ASSERT_EQ(1, layout->SetMapping(42, 79, 1, 0, 0));
    ASSERT_EQ(1, layout->SetMapping(44, 79, 1, 0, 0));
    EXPECT_EQ(2, layout->GetRealPitchCount(79));
    EXPECT_EQ((std::vector<int>{44, 42}), RealsAt(layout, 79));

    // Mapping 42 a second time has to take it out of the list of 79 as it joins the list of 77;
    // otherwise 79 would go on listing {44, 42}.
    ASSERT_EQ(1, layout->SetMapping(42, 77, 3, 2, 1));
    EXPECT_EQ((std::vector<int>{44}), RealsAt(layout, 79));
    EXPECT_EQ((std::vector<int>{42}), RealsAt(layout, 77));
    int head, artic, circled;
    EXPECT_EQ(77, layout->GetDisplayPitch(42, &head, &artic, &circled));
    EXPECT_EQ(3, head);
    EXPECT_EQ(2, artic);
    EXPECT_EQ(1, circled);

    EXPECT_EQ(1, layout->DeleteMapping(44));
    EXPECT_EQ(0, layout->DeleteMapping(44));
    EXPECT_FALSE(layout->IsMappedDisplayPitch(79));
    EXPECT_EQ(1, layout->GetCount());
}

TEST_F(PercLayout, RefusedMappingsChangeNothingAndOnlyOneMeansCircled)
{
    layout->SetMapping(40, 60, 0, 0, 0);
    // The last two rows name real pitch 40, which is already mapped: a refusal must come before
    // the old mapping is touched.
    const struct
    {
        int real, display;
    } refused[] = {{128, 60}, {-1, 60}, {40, 128}, {40, -5}};
    for (const auto& r : refused)
        EXPECT_EQ(0, layout->SetMapping(r.real, r.display, 0, 0, 0)) << r.real << "->" << r.display;
    EXPECT_EQ(1, layout->GetCount());
    EXPECT_EQ(60, layout->GetDisplayPitch(40, nullptr, nullptr, nullptr));

    layout->SetMapping(41, 62, 0, 0, 2);
    int circled = -1;
    layout->GetDisplayPitch(41, nullptr, nullptr, &circled);
    EXPECT_EQ(0, circled);
}

TEST_F(PercLayout, FlatImageRoundTripsAndCloneKeepsTheTables)
{
    layout->SetDefaultMapping(35, 64, 4, 1, 1);
    layout->SetMapping(36, 65, 0, 0, 0);
    layout->SetMapping(38, 72, 1, 2, 1);
    layout->SetMapping(42, 79, 1, 0, 0);
    // 7 header bytes and 5 for each of the three mappings give 22. The default mapping is kept in
    // the header and is not counted.
    ASSERT_EQ(22, layout->FlatLength());
    std::vector<unsigned char> image(layout->FlatLength());
    layout->SaveToFlat(image.data());
    EXPECT_EQ(35, image[0]);
    // The count takes bytes 5 and 6, low byte first, and the first mapping starts at byte 7.
    EXPECT_EQ(3, image[5]);
    EXPECT_EQ(36, image[7]);

    CPercLayout* loaded = CPercLayout::Create();
    ASSERT_EQ(1, loaded->LoadFromFlat(image.data(), static_cast<long>(image.size())));
    CPercLayout* clone = layout->CreateClone();
    ASSERT_NE(nullptr, clone);
    for (CPercLayout* other : {loaded, clone})
    {
        EXPECT_EQ(3, other->GetCount());
        EXPECT_EQ(35, other->GetDefaultRealPitch());
        // The range takes in unmapped real pitches such as 0, so the default display, head,
        // articulation and circled values are compared as well.
        for (int real = 0; real < 128; ++real)
        {
            int h1, a1, c1, h2, a2, c2;
            EXPECT_EQ(layout->GetDisplayPitch(real, &h1, &a1, &c1), other->GetDisplayPitch(real, &h2, &a2, &c2));
            EXPECT_EQ(h1, h2);
            EXPECT_EQ(a1, a2);
            EXPECT_EQ(c1, c2);
        }
        EXPECT_EQ(RealsAt(layout, 72), RealsAt(other, 72));
    }
    CPercLayout::Destroy(loaded);
    CPercLayout::Destroy(clone);
}

TEST_F(PercLayout, AnImageIsReadOnlyAsFarAsItsBytesGo)
{
    layout->SetMapping(36, 65, 0, 0, 0);
    layout->SetMapping(38, 72, 0, 0, 0);
    std::vector<unsigned char> image(layout->FlatLength());
    layout->SaveToFlat(image.data());

    CPercLayout* loaded = CPercLayout::Create();
    // Pitch 50 is not in the image, so it shows whether a load left the old table alone or
    // replaced it.
    loaded->SetMapping(50, 50, 0, 0, 0);
    EXPECT_EQ(0, loaded->LoadFromFlat(image.data(), 6)) << "shorter than the header";
    EXPECT_TRUE(loaded->IsMappedRealPitch(50)) << "nothing changed";

    // The count says two mappings, the bytes hold one and a half.
    EXPECT_EQ(0, loaded->LoadFromFlat(image.data(), 7 + 5 + 3));
    // Pitch 50 is gone: once the header is accepted the old mappings are dropped, and the whole
    // mappings read before the failure stay although the load returns 0.
    EXPECT_EQ(1, loaded->GetCount());
    EXPECT_TRUE(loaded->IsMappedRealPitch(36));

    // A count far beyond the bytes reads nothing past them.
    image[5] = 0xFF;
    // The count now asks for 65535 mappings, while the image of 7 + 2 * 5 = 17 bytes holds two.
    image[6] = 0xFF;
    EXPECT_EQ(0, loaded->LoadFromFlat(image.data(), static_cast<long>(image.size())));
    EXPECT_EQ(2, loaded->GetCount());

    // A stored mapping out of range stops the load there.
    image[5] = 2;
    image[6] = 0;
    // Byte 12 is the real pitch of the second mapping. 200 is above 127, so only the first mapping
    // is kept.
    image[7 + 5] = 200;
    EXPECT_EQ(0, loaded->LoadFromFlat(image.data(), static_cast<long>(image.size())));
    EXPECT_EQ(1, loaded->GetCount());
    CPercLayout::Destroy(loaded);
}
