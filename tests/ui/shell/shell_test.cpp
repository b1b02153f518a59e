/*
 * Checks how the shell switches between one lasting editor and viewers that come and go. The shell
 * is given two factories; the fakes here return plain labels and keep the callbacks they receive,
 * so a test can act as the editor or the viewer by calling openViewer, onClose or onEdit. A path
 * meant for the editor travels through the shell's OpenRequest, which holds it until it is taken.
 */
#include "ui/settings_reset.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/shell/open_request.h"
#include "ui/shell/shell.h"
#include "ui/title_bar/title_bar.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Stands in for the viewer page: remembers what the shell handed it.
struct FakeViewers {
    QStringList paths;
    ViewerCallbacks last;
    // Becomes null by itself once the widget is deleted, which is how the tests see that a viewer
    // is gone.
    QPointer<QWidget> lastWidget;

    // The returned function captures this, so the object must outlive the shell that uses it. As a
    // fixture member it outlives a shell local to a test.
    ViewerFactory factory()
    {
        return [this](const QString &path, ViewerCallbacks callbacks) -> QWidget * {
            paths << path;
            last = std::move(callbacks);
            lastWidget = new QLabel(path);
            return lastWidget;
        };
    }
};

class ShellTest : public ::testing::Test {
protected:
    std::unique_ptr<Shell> makeShell(std::optional<QString> initialPath)
    {
        auto shell = std::make_unique<Shell>(
            std::move(initialPath),
            [this](OpenRequest *request, std::function<void(const QString &)> onOpenViewer) -> QWidget * {
                editorsMade++;
                // Kept so that a test can ask for a viewer just as the editor would.
                openViewer = std::move(onOpenViewer);
                return new QLabel(QStringLiteral("editor"));
            },
            viewers.factory());
        shell->resize(600, 400);
        shell->show();
        return shell;
    }
    // Deferred deletions wait for an event loop, which these tests do not run, so they are
    // delivered by hand. Without this the closed viewer would still exist when checked.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeViewers viewers;
    int editorsMade = 0;
    std::function<void(const QString &)> openViewer;
};

TEST_F(ShellTest, StartsInTheViewerWithAnInitialPath)
{
    auto shell = makeShell(QStringLiteral("a.png"));
    ASSERT_EQ(viewers.paths, QStringList{QStringLiteral("a.png")});
    EXPECT_TRUE(shell->viewer()->isVisible());
    EXPECT_FALSE(shell->editor()->isVisible());
    EXPECT_EQ(shell->viewer()->geometry(), shell->rect());
}

TEST_F(ShellTest, StartsInTheEditorWithoutOne)
{
    auto shell = makeShell(std::nullopt);
    EXPECT_TRUE(viewers.paths.isEmpty());
    EXPECT_EQ(shell->viewer(), nullptr);
    EXPECT_TRUE(shell->editor()->isVisible());
}

TEST_F(ShellTest, TripsThroughTheViewerKeepTheOneEditor)
{
    auto shell = makeShell(std::nullopt);
    QWidget *editor = shell->editor();

    openViewer(QStringLiteral("b.png")); // the editor's "open in viewer"
    EXPECT_EQ(shell->viewerPath(), QStringLiteral("b.png"));
    EXPECT_FALSE(editor->isVisible());

    viewers.last.onClose();
    flushDeletes();
    EXPECT_EQ(viewers.lastWidget, nullptr); // the viewer is destroyed
    EXPECT_EQ(shell->viewerPath(), std::nullopt);
    EXPECT_EQ(shell->editor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(shell->openRequest()->value(), std::nullopt); // closing opens nothing

    openViewer(QStringLiteral("c.png"));
    // The viewer was opened on c.png but hands over d.png: the request must carry the path given
    // to onEdit, not the one the viewer started with.
    viewers.last.onEdit(QStringLiteral("d.png"));
    flushDeletes();
    EXPECT_EQ(viewers.lastWidget, nullptr);
    EXPECT_EQ(shell->viewerPath(), std::nullopt);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(shell->openRequest()->value(), QStringLiteral("d.png"));
    EXPECT_EQ(viewers.paths, (QStringList{QStringLiteral("b.png"), QStringLiteral("c.png")}));
    // Two viewers were made, but the editor factory ran once, so the editor's state survives the
    // trips.
    EXPECT_EQ(editorsMade, 1);
}

TEST_F(ShellTest, OpenRequestNotifiesTheEditor)
{
    auto shell = makeShell(QStringLiteral("a.png"));
    int notified = 0;
    QObject::connect(shell->openRequest(), &OpenRequest::changed, [&] { ++notified; });
    viewers.last.onEdit(QStringLiteral("a.png"));
    // Checked before take(), so a signal sent by taking the value would not be counted.
    EXPECT_EQ(notified, 1);
    // Taking returns the path and clears it, so the same request cannot be served twice.
    EXPECT_EQ(shell->openRequest()->take(), QStringLiteral("a.png"));
    EXPECT_EQ(shell->openRequest()->value(), std::nullopt);
}

TEST(ShellWithoutViewer, StaysInTheEditor)
{
    // The viewer factory is an empty function, so the shell must test it before calling it, even
    // with an initial path.
    Shell shell(QStringLiteral("a.png"), [](OpenRequest *, auto) -> QWidget * { return new QLabel; }, ViewerFactory{});
    EXPECT_EQ(shell.viewer(), nullptr);
    EXPECT_EQ(shell.viewerPath(), std::nullopt);
}

} // namespace
} // namespace lumetra

namespace lumetra {
namespace {

// A project named on the command line, or handed to the viewer, is a document: it goes to the
// editor and no viewer is made for it.
TEST_F(ShellTest, ProjectsGoToTheEditorNotTheViewer)
{
    // The upper-case extension shows that projects are recognised whatever the case.
    const auto shell = makeShell(QStringLiteral("/somewhere/work.ORA"));
    EXPECT_TRUE(viewers.paths.isEmpty());
    EXPECT_EQ(shell->openRequest()->value(), QStringLiteral("/somewhere/work.ORA"));
    // Clears the first request, so the next value can come just from openViewer.
    shell->openRequest()->take();
    openViewer(QStringLiteral("/somewhere/other.ora"));
    EXPECT_TRUE(viewers.paths.isEmpty());
    EXPECT_EQ(shell->openRequest()->value(), QStringLiteral("/somewhere/other.ora"));
}

} // namespace
} // namespace lumetra
