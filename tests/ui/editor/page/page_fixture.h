#pragma once
// An editor page in a window of its own, with the file dialogs, confirmations, document dialogs
// and quitting answered by the test.

#include "controller/editor_controller.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/file_flows.h"
#include "ui/editor/toast_bar.h"
#include "ui/file_dialogs.h"
#include "ui/settings_reset.h"
#include "ui/shell/open_request.h"
#include "ui/window/window_service.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace lumetra::test {

inline void updateLanguage(const QString &lang)
{
    SettingsUpdate update;
    update.lang = lang;
    Settings::instance().update(update);
}

struct FakePrompts : FilePrompts {
    // What the user answers, in order; an empty queue cancels.
    std::deque<std::optional<QString>> openAnswers;
    std::optional<QString> exportAnswer;
    std::optional<QString> projectAnswer;
    bool confirmAnswer = false;
    CloseAnswer closeAnswer = CloseAnswer::cancel;
    QString exportFolder; // where the last export was proposed

    // What was asked, in order: "confirm:<message>", "confirmOrSaveProject:<message>", "open",
    // "export:<name>", "project:<name>".
    QStringList asked;

    std::optional<QString> openDocumentPath(QWidget *parent) override { return openImagePath(parent); }
    std::optional<QString> projectPath(QWidget *, const QString &suggestedName, const QString &) override
    {
        asked << QStringLiteral("project:") + suggestedName;
        return projectAnswer;
    }
    std::optional<QString> openImagePath(QWidget *) override
    {
        asked << QStringLiteral("open");
        if (openAnswers.empty())
            return std::nullopt;
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::optional<QString> exportPath(QWidget *, const QString &suggestedName, const QString &folder) override
    {
        asked << QStringLiteral("export:") + suggestedName;
        exportFolder = folder;
        return exportAnswer;
    }
    bool confirm(QWidget *, const QString &message) override
    {
        asked << QStringLiteral("confirm:") + message;
        return confirmAnswer;
    }
    CloseAnswer confirmOrSaveProject(QWidget *, const QString &message) override
    {
        asked << QStringLiteral("confirmOrSaveProject:") + message;
        return closeAnswer;
    }
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings(QStringLiteral("fr"));
        WindowService::instance().initialise(&window);
        EditorPageOptions options;
        options.prompts = prompts;
        options.quit = [this] { ++quits; };
        options.dialogs = fakeDialogs();
        adjustOptions(options);
        page = new EditorPage(&request, [this](const QString &path) { viewerPaths << path; }, std::move(options), &window);
        window.resize(1400, 880);
        page->resize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        delete page;
        WindowService::instance().initialise(nullptr);
    }

    // What a fixture of its own changes in the page's options before the page is made.
    virtual void adjustOptions(EditorPageOptions &) {}

    EditorController &c() { return page->controller(); }

    // A picture file of that size in the test folder.
    QString picture(const QString &name, QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Waits until every decode and export has come back.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return page->files().running() == 0; }, 10000)); }
    void modify() { c().addText(QStringLiteral("x")); }
    // The transient message shown, empty when none is.
    QString toastText() const { return page->toastBar()->isVisible() ? page->toastBar()->text() : QString(); }

    // Dialogs that answer what the test put in newDocument / the counters, never a modal window.
    EditorDialogs fakeDialogs()
    {
        EditorDialogs d;
        d.newDocument = [this](QWidget *) { ++dialogsShown; return newDocumentAnswer; };
        d.resize = [this](QWidget *, QSizeF, bool) { ++dialogsShown; return std::optional<ResizeResult>(); };
        d.outerFrame = [this](QWidget *, Color, QSizeF) { ++dialogsShown; return std::optional<FrameResult>(); };
        d.gamma = [this](QWidget *) { ++dialogsShown; return std::optional<GammaResult>(); };
        d.strokeFill = [this](QWidget *, Color, Color) { ++dialogsShown; return std::optional<StrokeFillResult>(); };
        d.documentBackground = [this](QWidget *, EditorController &) { ++dialogsShown; };
        d.rename = [this](QWidget *, EditorController &) { ++dialogsShown; };
        d.layerOptions = [this](QWidget *, EditorController &) { ++dialogsShown; };
        d.editText = [this](QWidget *, EditorController &, const std::shared_ptr<TextLayer> &) { ++dialogsShown; };
        d.history = [this](QWidget *, EditorController &, std::function<void(int)>) { ++dialogsShown; };
        return d;
    }

    std::optional<NewDocumentResult> newDocumentAnswer;
    int dialogsShown = 0;
    QTemporaryDir dir;
    QWidget window;
    OpenRequest request;
    std::shared_ptr<FakePrompts> prompts = std::make_shared<FakePrompts>();
    EditorPage *page = nullptr;
    QStringList viewerPaths;
    int quits = 0;
};

} // namespace lumetra::test
