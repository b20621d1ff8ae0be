/*
 * Checks both directions between paths and file URIs: reading a list, and writing the two
 * clipboard formats. Paths are treated as bytes, so one that isn't valid UTF-8 survives.
 */
#include "platform/desktop/FileUris.h"

#include "platform/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gmock/gmock.h>

namespace platform {
namespace {

using testing::ElementsAre;

TEST(FileUris, OnlyLocalFilesAreTakenFromAList)
{
    // An empty host and "localhost" both mean this computer. The entry with %00 is dropped, since
    // a zero byte would end the path early.
    EXPECT_THAT(FilesOfUriList("# comment\r\nfile:///a%20b/%FF.jpg\r\nhttps://example.com/c.jpg\r\n"
                               "file://elsewhere.invalid/d.jpg\nfile://localhost/e.jpg\nfile:/f.jpg\n"
                               "file:///g.jpg%00.png\nfile://\n"),
                ElementsAre("/a b/\xFF.jpg", "/e.jpg", "/f.jpg"));
}

TEST(Clipboard, OffersFilesInBothFormsThatFileManagersRead)
{
    CopyFilesToClipboard({"/a b/\xFF.jpg", "/line\nbreak#.png"});

    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(content->data("text/uri-list").toStdString(),
              "file:///a%20b/%FF.jpg\r\nfile:///line%0Abreak%23.png\r\n");
    // Unlike the list above, this form starts with the action and has no line break at the end.
    EXPECT_EQ(content->data("x-special/gnome-copied-files").toStdString(),
              "copy\nfile:///a%20b/%FF.jpg\nfile:///line%0Abreak%23.png");
}

} // namespace
} // namespace platform
