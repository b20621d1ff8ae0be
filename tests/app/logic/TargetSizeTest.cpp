#include "app/logic/TargetSize.h"

#include <gmock/gmock.h>

namespace app {
namespace {

using enum SizeMode;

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

} // namespace
} // namespace app
