#include "app/logic/WebAddress.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(WebAddress, DropsAcceleratorsAndDescriptionAndKeepsTheReferralOutOfTheHost)
{
    EXPECT_EQ(AddressWithReferral("e&xample.com/support - Help - and more", LinkContext::Menu),
              "https://www.example.com/support&rf=skm");
    EXPECT_EQ(AddressWithReferral("example.de - Bugs/Wishes", LinkContext::LinkLabel),
              "https://www.example.de/&rf=sks");
    EXPECT_EQ(AddressWithoutReferral("example.com/portal/a-b - FA&Q"), "https://www.example.com/portal/a-b");
}

} // namespace
} // namespace app
