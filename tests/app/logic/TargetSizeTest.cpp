#include "app/logic/TargetSize.h"

#include <gmock/gmock.h>

namespace app {

inline void PrintTo(PixelSize size, std::ostream* out)
{
    *out << size.Width << " x " << size.Height;
}

namespace {

using enum SizeMode;
using namespace testing;

PixelSize SizeOf(PixelSize source, const SizeSettings& settings)
{
    SizeTarget target;
    ChooseTarget(settings, source, target);
    return DecideSize(settings, source, target);
}

TEST(TargetSize, FollowsTheModeAndTheOptions)
{
    const struct {
        PixelSize Source;
        SizeSettings Settings;
        PixelSize Expected;
    } cases[] = {
        {{4000, 3000}, {}, {640, 480}},
        {{3000, 4000}, {}, {480, 640}},
        {{1000, 500}, {}, {640, 320}},
        {{500, 500}, {}, {480, 480}},
        {{3000, 4000}, {.TellPortraitFromLandscape = false}, {360, 480}},
        {{300, 200}, {.ResizeSmaller = false}, {300, 200}},
        {{400, 600}, {.ResizeSmaller = false}, {400, 600}},
        {{400, 600}, {.TellPortraitFromLandscape = false, .ResizeSmaller = false}, {320, 480}},
        {{640, 100}, {.PresetKeepsProportions = false, .ResizeSmaller = false}, {640, 480}},
        {{500, 700}, {.ResizeLarger = false}, {500, 700}},
        {{320, 240}, {.ResizeLarger = false}, {640, 480}},
        {{320, 240}, {.ResizeLarger = false, .ResizeSmaller = false}, {320, 240}},
        {{30, 40}, {.Mode = Custom, .Custom = {"800", "600", false}}, {600, 800}},
        {{40, 30}, {.Mode = Custom, .Custom = {"800", "Custom..", false}}, {800, 30}},
        {{5, 3},
         {.Mode = Percent, .Percent = {"50", "50", false}, .TellPortraitFromLandscape = false},
         {2, 2}},
        {{5, 3}, {.Mode = Percent, .Percent = {"50", "50", true}}, {2, 1}},
        {{90, 60}, {.Mode = Factor, .Factor = " 2 "}, {180, 120}},
        {{90, 60}, {.Mode = Factor, .Factor = "2/3"}, {60, 40}},
        {{90, 60}, {.Mode = Factor, .Factor = "3:1"}, {30, 20}},
        {{90, 60}, {.Mode = Factor, .Factor = "/3"}, {90, 60}},
        {{90, 60}, {.Mode = Factor, .Factor = "1.5"}, {90, 60}},
        {{4000, 3000}, {.Mode = Factor, .Factor = "1000000/2000000"}, {2000, 1500}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SizeOf(each.Source, each.Settings), each.Expected) << "case " << &each - cases;
}

TEST(TargetSize, ThatIsOutOfRangeFails)
{
    // In 32 bits the first of these would wrap around to 704 pixels.
    for (const char* factor : {"1073742", "2/0", "0:1"})
        EXPECT_ANY_THROW(SizeOf({4000, 4000}, {.Mode = Factor, .Factor = factor})) << factor;
    EXPECT_ANY_THROW(SizeForFileSize(-1, {10, 10}, 1024, [](PixelSize) { return 1; }));
}

TEST(TargetSize, ForAFileSizeTakesTwoToElevenTrials)
{
    std::vector<int> widths;
    const auto aByteAPixel = [&](PixelSize size) {
        widths.push_back(size.Width);
        return size.Width * size.Height;
    };
    EXPECT_EQ(SizeForFileSize(16, {1024, 1024}, 1024 * 1024, aByteAPixel), (PixelSize{128, 128}));
    EXPECT_THAT(widths, testing::ElementsAre(128, 128));

    int trials = 0;
    SizeForFileSize(16, {1024, 1024}, 1024 * 1024, [&](PixelSize) { return 17 * 1024 + ++trials; });
    EXPECT_EQ(trials, 11);
}

/// Saves four bytes a pixel, as an icon does, and notes the sizes that it is given.
struct FourBytesAPixel {
    std::variant<std::int64_t, TrialFault> operator()(PixelSize size)
    {
        Tried.push_back(size);
        if (std::max(size.Width, size.Height) > Holds)
            return TrialFault::TooLarge;
        return 4 * size.Width * size.Height;
    }

    int Holds = std::numeric_limits<int>::max(); ///< The longest side that it saves.
    std::vector<PixelSize> Tried;
};

TEST(TargetSize, ForAFileSizeTriesNoSideLongerThanTheFormatHolds)
{
    // A 640 x 480 JPEG of 20 KB asks for a first trial of about 900 x 680.
    FourBytesAPixel icon;
    EXPECT_EQ(SizeForFileSize(40, {640, 480}, 20 * 1024, std::ref(icon), 256), (PixelSize{117, 88}));
    EXPECT_THAT(icon.Tried, ElementsAre(PixelSize{256, 192}, PixelSize{117, 88}));

    // Only a larger icon would come closer, and to try the largest again tells nothing new. So it is
    // with a small strip, whose largest icon is not 40 KB.
    icon.Tried.clear();
    EXPECT_EQ(SizeForFileSize(400, {640, 480}, 20 * 1024, std::ref(icon), 256), (PixelSize{256, 192}));
    EXPECT_THAT(icon.Tried, ElementsAre(PixelSize{256, 192}, PixelSize{256, 192}));
    icon.Tried.clear();
    EXPECT_EQ(SizeForFileSize(40, {2000, 20}, 1024, std::ref(icon), 256), (PixelSize{256, 3}));
    EXPECT_THAT(icon.Tried, SizeIs(2));
}

TEST(TargetSize, ForAFileSizeTriesNoImageWithMorePixelsThanOneHolds)
{
    // The first guess is 4,000 x 3,000; the most that an image holds is 10,000 pixels.
    FourBytesAPixel format;
    const PixelSize size = SizeForFileSize(8'000'000, {400, 300}, 160'000, std::ref(format),
                                           std::numeric_limits<int>::max(), 10'000);
    for (const PixelSize tried : format.Tried)
        EXPECT_LE(tried.Width * tried.Height, 10'000) << PrintToString(tried);
    EXPECT_EQ(format.Tried.front(), size);
    EXPECT_EQ(size, (PixelSize{115, 86}));
}

TEST(TargetSize, ForAFileSizeTakesASizeThatTheFormatRefusesAsTooLarge)
{
    // The formats hold less than they say, which the search learns only from their refusals. Each
    // needs 117 x 88 pixels for 40 KB.
    for (const int holds : {60, 80, 90, 99, 100, 101, 110, 115, 150}) {
        FourBytesAPixel format{.Holds = holds};
        const PixelSize size = SizeForFileSize(40, {640, 480}, 20 * 1024, std::ref(format));
        EXPECT_THAT(size.Width, AllOf(Le(holds), Ge(std::min(holds, 117) * 9 / 10)))
            << holds << ": " << PrintToString(size);
        EXPECT_EQ(format.Tried.front(), (PixelSize{905, 679}));
        EXPECT_THAT(format.Tried, SizeIs(Le(11)));
        for (auto refused = format.Tried.begin(); refused != format.Tried.end(); ++refused) {
            if (refused->Width <= holds)
                continue;
            for (auto later = std::next(refused); later != format.Tried.end(); ++later)
                EXPECT_LT(later->Width, refused->Width)
                    << PrintToString(*later) << " after " << PrintToString(*refused);
        }
    }

    // Down to a single pixel, which then fails the file as the save refuses it too.
    FourBytesAPixel nothing{.Holds = 0};
    EXPECT_EQ(SizeForFileSize(40, {640, 480}, 20 * 1024, std::ref(nothing)), (PixelSize{1, 1}));
    EXPECT_EQ(nothing.Tried.back(), (PixelSize{1, 1}));
    EXPECT_THAT(nothing.Tried, SizeIs(Le(11)));
}

} // namespace
} // namespace app
