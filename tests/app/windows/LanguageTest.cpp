#include "app/windows/Form.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace app {
namespace {

struct Greeting : QWidget, Form {
    Greeting() : Form(*this, Language::English) {}

    QLabel* Label = Add<QLabel>("Label1", {"Hallo", "Hello"});
};

TEST(Form, CaptionsFollowTheLanguage)
{
    Greeting window;
    EXPECT_EQ(window.Label->text(), "Hello");
    window.Sprache(Language::German);
    EXPECT_EQ(window.Label->text(), "Hallo");
}

} // namespace
} // namespace app
