/*
 * Checks the message box that ShowFileProperties falls back to.
 */
#include "platform/desktop/FileManager.h"

#include "tests/support/Files.h"

#include <QMessageBox>
#include <gmock/gmock.h>

namespace platform {
namespace {

using testing::HasSubstr;

TEST(FileManager, WithoutOneThePropertiesComeInABoxOfOurOwn)
{
    const support::TempFolder folder;
    QWidget owner;
    ShowFileProperties(&owner, support::WriteFile(folder / "photo.jpg", "12345"));

    // The call has returned with the box still open. It is a child of the owner, which finds it
    // here and destroys it at the end.
    const auto* box = owner.findChild<QMessageBox*>();
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_THAT(box->text().toStdString(),
                AllOf(HasSubstr((folder / "photo.jpg").native()), HasSubstr("Size: 5 bytes")));
}

} // namespace
} // namespace platform
