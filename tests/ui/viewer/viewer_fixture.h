#pragma once
// A temporary folder of small pictures and a viewer page opened in it.

#include "settings/settings.h"
#include "ui/viewer/image_view.h"
#include "ui/viewer/viewer_page.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

class ViewerFolder : public ::testing::Test {
protected:
    void SetUp() override { lumetra::Settings::instance().lang = QStringLiteral("en"); }
    // A decoder of a test refers to the test's variables: none may still run after it.
    void TearDown() override { lumetra::DisplayCache::pool().waitForDone(10000); }

    // A picture of the given size; the colour tells pictures apart.
    QString picture(const QString &name, QSize size = QSize(4, 3), const char *format = nullptr)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 200));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    std::unique_ptr<lumetra::ViewerPage> open(const QString &path, lumetra::ViewerOptions options = {})
    {
        lumetra::ViewerCallbacks callbacks;
        callbacks.onEdit = [this](const QString &p) { edited.append(p); };
        callbacks.onClose = [this] { ++closed; };
        callbacks.onSettings = [this] { ++settingsShown; };
        auto page = std::make_unique<lumetra::ViewerPage>(path, callbacks, std::move(options));
        page->resize(900, 600);
        page->show();
        return page;
    }

    // Waits until the current picture has decoded.
    static bool decoded(lumetra::ViewerPage &page)
    {
        return QTest::qWaitFor([&] { return page.dimensions().has_value(); }, 5000);
    }
    // Waits until no decode of the page is left on a worker: a test's decoder may refer to the
    // test's own variables.
    static bool settled(lumetra::ViewerPage &page)
    {
        return QTest::qWaitFor([&] { return page.displayCache().isIdle(); }, 10000);
    }
    // Waits until the picture area shows its error text.
    static bool unreadable(lumetra::ViewerPage &page)
    {
        auto *view = page.findChild<lumetra::ImageView *>();
        return QTest::qWaitFor([&] { return view->isShowingError(); }, 5000);
    }

    QTemporaryDir dir;
    QStringList edited;
    int closed = 0;
    int settingsShown = 0;
};
