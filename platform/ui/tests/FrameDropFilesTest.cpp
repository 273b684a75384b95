// Files dropped on a frame: refused until the frame accepts them, then
// delivered as WM_DROPFILES with the local files' paths, the first of which
// the application opens unless the frame handles the drop itself.
#include "UiTestSupport.h"

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/WinApp.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace {

// Records each path the framework asks the application to open and opens nothing, returning
// nullptr. This lets a test check which dropped file reached OpenDocumentFile.
class OpeningApp : public CWinApp {
public:
    OpeningApp() : CWinApp("DropTest") {}
    CDocument* OpenDocumentFile(LPCTSTR path) override {
        opened.emplace_back(path);
        return nullptr;
    }
    std::vector<std::string> opened;
};

// Notes every file of a drop, read back as a handler reads them.
class ListeningFrame : public CFrameWnd {
public:
    void OnDropFiles(HDROP hDropInfo) override {
        // An index of 0xFFFFFFFF with a null buffer asks for the number of files in the drop
        // rather than a path.
        const UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[260];
            const UINT length = DragQueryFile(hDropInfo, i, path, sizeof path);
            // The returned length must leave out the terminator, so it should equal strlen of the
            // path that was copied.
            EXPECT_EQ(length, std::string(path).size());
            heard.emplace_back(path);
        }
        // Index `count` is one past the last file, and it must yield 0 rather than a path.
        EXPECT_EQ(DragQueryFile(hDropInfo, count, nullptr, 0), 0u) << "past the end";
        char shortBuffer[5];
        // Five chars hold four characters plus the terminator. The test expects the full length
        // back anyway: for "/scans/plane.vkj" that is 16, while the buffer holds "/sca".
        EXPECT_EQ(DragQueryFile(hDropInfo, 0, shortBuffer, sizeof shortBuffer), heard[0].size());
        EXPECT_EQ(std::string(shortBuffer), heard[0].substr(0, 4)) << "cut and terminated";
    }
    std::vector<std::string> heard;
};

class FrameDropFilesTest : public UiTest {
protected:
    // Drags the URLs over the frame and drops them; whether the frame took the drag.
    bool Drop(CFrameWnd* frame, const QList<QUrl>& urls) {
        // The drag events go to the frame's top-level widget at the centre of its own rectangle,
        // so the point always falls inside the frame.
        QWidget* widget = ui::TopLevelWidgetOf(frame);
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = widget->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        // A refused enter means no drop event is sent, so a frame that does not accept files never
        // gets WM_DROPFILES.
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        return true;
    }

    OpeningApp app;
};

TEST_F(FrameDropFilesTest, AFrameHearsTheLocalFilesOnlyOnceItAcceptsThem) {
    auto* frame = new ListeningFrame();
    ASSERT_TRUE(frame->LoadFrame(700));
    // The https URL is not a local file, so `heard` expects only the two local paths. The space in
    // the third path must arrive as a plain space.
    const QList<QUrl> urls{QUrl::fromLocalFile("/scans/plane.vkj"),
                           QUrl("https://example.org/remote.vek"),
                           QUrl::fromLocalFile("/scans/with space.vek")};
    EXPECT_FALSE(Drop(frame, urls)) << "a frame takes no files unless it asks for them";
    EXPECT_TRUE(frame->heard.empty());

    frame->DragAcceptFiles(TRUE);
    EXPECT_TRUE(Drop(frame, urls));
    EXPECT_EQ(frame->heard,
              (std::vector<std::string>{"/scans/plane.vkj", "/scans/with space.vek"}));
    // Even a frame that accepts files refuses a drag whose URLs are all remote.
    EXPECT_FALSE(Drop(frame, {QUrl("https://example.org/only-remote.vkj")}))
        << "a drag without local files is refused";

    frame->DragAcceptFiles(FALSE);
    EXPECT_FALSE(Drop(frame, urls));
    frame->DestroyWindow();
}

TEST_F(FrameDropFilesTest, TheApplicationOpensTheFirstFileDropped) {
    // A plain CFrameWnd has no OnDropFiles override, so the drop gets the default handling. The
    // test expects that to pass only the first path to the fixture's OpeningApp.
    auto* frame = new CFrameWnd();
    ASSERT_TRUE(frame->LoadFrame(700));
    frame->DragAcceptFiles(TRUE);
    EXPECT_TRUE(Drop(frame, {QUrl::fromLocalFile("/scans/first.vkj"),
                             QUrl::fromLocalFile("/scans/second.vkj")}));
    EXPECT_EQ(app.opened, std::vector<std::string>{"/scans/first.vkj"});
    frame->DestroyWindow();
}

} // namespace
