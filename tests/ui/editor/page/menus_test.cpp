/*
 * Checks the page's menu bar and context menu against a live controller: which items they show, in
 * which order and language, when an item is enabled, and what it runs. A menu-bar item is found by
 * its command id through actionsOf, then read or triggered, and the outcome is looked up in the
 * controller, the settings or the toast. Small helpers turn a menu into plain strings, so that a
 * whole menu is compared at once. The fixture starts each test in French, so French labels hold
 * until updateLanguage is called.
 */
#include "page_fixture.h"

#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"
#include "ui/editor/context_menu.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/editor_menu_bar.h"
#include "ui/editor/page_operations.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/editor/canvas_link.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace lumetra::test {
namespace {

using MenusTest = PageTest;

// The enabled state of every menu-bar item showing that command (they must agree).
bool enabled(EditorPage *page, const char *id)
{
    const std::vector<QAction *> actions = page->menuBar()->actionsOf(QLatin1String(id));
    EXPECT_FALSE(actions.empty()) << id;
    // EXPECT_FALSE lets the function go on, so emptiness is tested again here before front() is
    // read; a command shown nowhere counts as disabled.
    bool on = !actions.empty() && actions.front()->isEnabled();
    for (QAction *action : actions)
        EXPECT_EQ(action->isEnabled(), on) << id;
    return on;
}

Image pixels(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds uninitialised memory until it is filled.
    image.fill(Qt::red);
    return Image(image);
}

// A menu as its lines: separators "—", submenus "Title ▸" with their items after them as "· Item".
QStringList lines(QMenu *menu, const QString &indent = {})
{
    QStringList shown;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            shown << indent + QStringLiteral("—");
        else if (action->menu())
            shown << indent + action->text() + QStringLiteral(" ▸") << lines(action->menu(), QStringLiteral("· "));
        else
            shown << indent + action->text();
    }
    return shown;
}

// Compares the title as displayed, so it has to be passed in the page's current language. Null
// when no top-level menu matches.
QMenu *topMenu(EditorPage *page, const QString &title)
{
    for (QAction *action : page->menuBar()->menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// The Adjust and Filter menus, item by item, in both languages.
TEST_F(MenusTest, TheFilterItemsStandInTheirGroupsInOrder)
{
    const struct {
        const char *lang, *adjust, *filter;
        QStringList adjustLines, filterLines;
    } cases[] = {
        {"fr", "Réglage", "Filtre",
         {"Correction gamma…", "Appliquer les réglages au calque", "—", "Niveaux automatiques", "Contraste automatique",
          "Renforcer les tons sombres", "Renforcer les tons clairs", "—", "Niveaux de gris", "Sépia", "Négatif",
          "Postérisation", "Solarisation"},
         {"Atténuation ▸", "· Flou", "· Flou important", "· Adoucir", "Netteté ▸", "· Netteté", "· Netteté importante",
          "Bruit ▸", "· Ajouter du bruit", "Relief et contours ▸", "· Relief", "· Contours", "· Lueur des contours",
          "Artistique ▸", "· Croquis", "· Trame couleur", "· Trame de points", "· Postérisation", "Pixelisation ▸",
          "· Mosaïque", "· Mosaïque hexagonale", "Effet d'optique ▸", "· Aberration chromatique", "· Bombé",
          "· Vignette"}},
        {"en", "Adjust", "Filter",
         {"Gamma correction…", "Apply adjustments to layer", "—", "Auto levels", "Auto contrast", "Deepen shadows",
          "Boost highlights", "—", "Grayscale", "Sepia", "Negative", "Posterize", "Solarize"},
         {"Blur ▸", "· Blur", "· Strong blur", "· Smooth", "Sharpen ▸", "· Sharpen", "· Strong sharpen", "Noise ▸",
          "· Add noise", "Emboss and edges ▸", "· Emboss", "· Edges", "· Edge glow", "Artistic ▸", "· Sketch",
          "· Color halftone", "· Dot screen", "· Posterize", "Pixelate ▸", "· Pixelate", "· Hexagon pixelate",
          "Optical effects ▸", "· Chromatic aberration", "· Bulge", "· Vignette"}},
    };
    for (const auto &k : cases) {
        // The switch comes before the lookup because topMenu matches translated titles: "Filter"
        // is found only once the page is in English.
        updateLanguage(QLatin1String(k.lang));
        QMenu *adjust = topMenu(page, QString::fromUtf8(k.adjust)), *filter = topMenu(page, QString::fromUtf8(k.filter));
        ASSERT_TRUE(adjust && filter) << k.lang;
        EXPECT_EQ(lines(adjust), k.adjustLines) << k.lang;
        EXPECT_EQ(lines(filter), k.filterLines) << k.lang;
    }
}

// Every filter item the menus are built with runs a filter of the table that changes a picture,
// and every filter with a label shows once for each of its places.
TEST_F(MenusTest, EveryFilterItemHasAKernelThatChangesAPicture)
{
    QByteArray picture(12 * 12 * 4, '\0');
    // The first pixel comes out as 40, 77, 114, 255 and the second starts at 40 + 148 = 188.
    // Colour bytes stay between 40 and 189, which leaves room to lighten and to darken, and
    // neighbours differ, which gives blurs and edge filters something to act on.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i % 4 == 3 ? 255 : 40 + (i * 37) % 150); // opaque, coloured, edges everywhere
    std::map<QString, int> shown;
    // Held in a std::function captured by reference so that the lambda can call itself down the
    // submenus. The prefix "filter." has 7 characters, so "filter.flou" is counted under "flou".
    std::function<void(const MenuNode &)> walk = [&](const MenuNode &node) {
        if (node.kind == MenuNode::Kind::item && node.id.startsWith(QLatin1String("filter.")))
            ++shown[node.id.mid(7)];
        for (const MenuNode &child : node.children)
            walk(child);
    };
    for (const MenuNode &menu : menuBarLayout())
        walk(menu);

    for (const auto &[key, count] : shown) {
        const filters::FilterEntry *filter = filters::findFilter(key);
        ASSERT_NE(filter, nullptr) << key.toStdString();
        EXPECT_NE(runFilterKernel({picture, 12, 12, key, 1}), picture) << key.toStdString();
    }
    int labelled = 0;
    for (const filters::FilterEntry &filter : filters::filterTable()) {
        if (!filter.french)
            continue;
        ++labelled;
        // Each place with a group counts as 1, so a filter listed in two menus must have been met
        // twice by the walk.
        const int places = (filter.places[0].group != filters::FilterGroup::none) +
                           (filter.places[1].group != filters::FilterGroup::none);
        // operator[] adds a 0 for a key the walk never met, so a labelled filter that has a place
        // but no item fails here.
        EXPECT_EQ(shown[QLatin1String(filter.key)], places) << filter.key;
    }
    // By now the map holds a key for every labelled filter, so a larger size means that the menus
    // show one without a label.
    EXPECT_EQ(shown.size(), size_t(labelled));
}

TEST_F(MenusTest, EnabledStatesFollowTheController)
{
    struct Case {
        const char *state;
        std::function<void(EditorController &)> make;
        std::vector<const char *> on;
        std::vector<const char *> off;
    };
    // On even before a layer exists, and checked in the fresh case only. Filters belong here
    // because one without an image layer is refused when it runs, not by a greyed item.
    const std::vector<const char *> alwaysOn{"edit.copyMerged", "select.invert", "edit.strokeFill", "edit.fill",
                                             "filter.flou", "filter.posterisation", "image.crop", "layer.toFront"};
    // The lists pin down some easily missed rules: one layer alone already enables
    // layer.mergeDown, and a text layer can be copied and cleared but not cut.
    const std::vector<Case> cases{
        {"fresh", [](EditorController &) {}, alwaysOn,
         {"edit.undo", "edit.redo", "edit.repeatFilter", "edit.paste", "select.none", "select.grow", "select.shrink",
          "edit.cut", "edit.copy", "edit.clear", "layer.duplicate", "layer.delete", "layer.rename", "layer.options",
          "layer.rasterize", "layer.center", "layer.fit", "layer.mergeDown", "select.layer", "adjust.gamma", "adjust.bake"}},
        {"image layer", [](EditorController &c) { c.addImage(pixels(), QStringLiteral("a")); },
         {"edit.undo", "edit.cut", "edit.copy", "edit.clear", "adjust.gamma", "adjust.bake", "layer.mergeDown"},
         {"edit.redo", "edit.paste", "select.none"}},
        {"text layer", [](EditorController &c) { c.addText(QStringLiteral("t")); },
         {"edit.copy", "edit.clear", "layer.duplicate"}, {"edit.cut", "adjust.gamma", "adjust.bake"}},
        {"selection, clip and redo",
         [](EditorController &c) {
             // Undoing the text leaves the image step to undo and the text step to redo, so both
             // commands are on. Selecting and copying afterwards must not drop the redo step.
             c.addImage(pixels(), QStringLiteral("a"));
             c.addText(QStringLiteral("t"));
             c.undo();
             c.selectAll();
             c.copy();
         },
         {"select.none", "select.grow", "select.shrink", "edit.paste", "edit.redo", "edit.undo"}, {"edit.repeatFilter"}},
    };
    for (const Case &k : cases) {
        // The cases share one page, so each starts over. The clip is reset separately, since one
        // left behind would turn edit.paste on.
        c().newDocument({200, 100}, 0xFFFFFFFF);
        c().clip.reset();
        k.make(c());
        for (const char *id : k.on)
            EXPECT_TRUE(enabled(page, id)) << k.state << ": " << id;
        for (const char *id : k.off)
            EXPECT_FALSE(enabled(page, id)) << k.state << ": " << id;
    }
}

TEST_F(MenusTest, AMenuTakesItsStatesWhenItOpens)
{
    QAction *undo = page->menuBar()->actionsOf(QStringLiteral("edit.undo")).front();
    c().checkpoint(steps::layerMoved()); // a change made without a notification
    EXPECT_FALSE(undo->isEnabled());
    QMenu *edit = page->menuBar()->menuTitled(QStringLiteral("Édition"));
    ASSERT_NE(edit, nullptr);
    // exec() blocks in an event loop of its own, so the close is queued first and fires once that
    // loop runs.
    QTimer::singleShot(0, edit, &QMenu::close);
    edit->exec(page->mapToGlobal(QPoint(20, 60)));
    EXPECT_TRUE(undo->isEnabled());
}

TEST_F(MenusTest, LabelsShowKeysAndFollowTheLanguage)
{
    const auto textOf = [&](const char *id) { return page->menuBar()->actionsOf(QLatin1String(id)).front()->text(); };
    QAction *newLayer = page->menuBar()->actionsOf(QStringLiteral("layer.new")).front();
    EXPECT_TRUE(newLayer->shortcut().isEmpty()); // the key map owns the key
    // The keys by their French names in French, as the hints name them.
    const struct {
        const char *id;
        const char *french, *english;
    } keyed[] = {{"layer.new", "Nouveau calque\tCtrl+Maj+N", "New layer\tCtrl+Shift+N"},
                 {"layer.mergeDown", "Fusionner avec le calque inférieur\tCtrl+Entrée", "Merge down\tCtrl+Enter"},
                 {"layer.flatten", "Fusionner tous les calques\tMaj+Entrée", "Flatten image\tShift+Enter"},
                 {"layer.delete", "Supprimer\tCtrl+Suppr", "Delete\tCtrl+Delete"},
                 {"view.zoomIn", "Zoom avant\tCtrl+=", "Zoom in\tCtrl+="}};
    for (const auto &k : keyed)
        EXPECT_EQ(textOf(k.id).toStdString(), k.french);
    QAction *sideBar = page->menuBar()->actionsOf(QStringLiteral("view.sideBar")).front();
    EXPECT_EQ(sideBar->text(), QStringLiteral("Masquer la barre latérale"));
    sideBar->trigger();
    EXPECT_FALSE(Settings::instance().sidebar);
    EXPECT_EQ(sideBar->text(), QStringLiteral("Afficher la barre latérale"));

    // sideBar was fetched before the switch and is read again through the same pointer, so the
    // page has to retitle its actions in place; rebuilding them would leave the pointer dangling.
    updateLanguage(QStringLiteral("en"));
    EXPECT_EQ(sideBar->text(), QStringLiteral("Show sidebar"));
    for (const auto &k : keyed)
        EXPECT_EQ(textOf(k.id).toStdString(), k.english);
    QStringList titles;
    for (QAction *menu : page->menuBar()->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Image", "Layer", "Select", "Adjust", "Filter", "View"}));
    // Unlike topMenu, menuTitled also finds a submenu: this one stands inside Filter.
    ASSERT_NE(page->menuBar()->menuTitled(QStringLiteral("Optical effects")), nullptr);
    QStringList optics;
    for (QAction *item : page->menuBar()->menuTitled(QStringLiteral("Optical effects"))->actions())
        optics << item->text();
    EXPECT_EQ(optics, (QStringList{"Chromatic aberration", "Bulge", "Vignette"}));
}

// View › Pixel grid: a tick kept in the settings, also on its key. The canvas draws the lines
// between document pixels from 800 % on while it is ticked, and nothing otherwise.
TEST_F(MenusTest, PixelGridIsATickWithItsKeyAndShowsFromEightHundredPercent)
{
    // A plain white page, so a difference between neighbouring pixels can only come from the grid.
    c().newDocument(QSizeF(40, 30), 0xFFFFFFFF);
    CanvasViewState &view = *page->canvas().state();
    QWidget *canvas = page->canvas().widget();
    // The origin is set last, so the page's corner sits on canvas pixel (10, 10) at each zoom; the
    // 10s in linesShown rely on it.
    auto placeAt = [&](double zoom) {
        view.zoomTo(zoom);
        view.setOrigin(QPointF(10, 10));
    };
    // A line on the first canvas pixel of document column 3 (and row 2), none inside the squares.
    auto linesShown = [&](double zoom) {
        const QImage shot = canvas->grab().toImage();
        // At zoom 16 the left edge of column 3 is 10 + 48 = 58 and row is 10 + 32 + 3 = 45. The
        // offset of 3 keeps each probe off the crossing line: the column test compares (58, 45)
        // with (59, 45), the other (61, 42) with (61, 43).
        const int edge = 10 + int(3 * zoom), row = 10 + int(2 * zoom) + 3;
        const bool column = shot.pixel(edge, row) != shot.pixel(edge + 1, row);
        const bool across = shot.pixel(edge + 3, 10 + int(2 * zoom)) != shot.pixel(edge + 3, 10 + int(2 * zoom) + 1);
        EXPECT_EQ(column, across) << zoom;
        EXPECT_EQ(shot.pixel(edge + 1, row), shot.pixel(edge + 2, row)) << "inside a square, at " << zoom;
        return column;
    };
    QAction *grid = page->menuBar()->actionsOf(QStringLiteral("view.pixelGrid")).front();
    EXPECT_TRUE(grid->isCheckable());
    EXPECT_EQ(grid->text(), QStringLiteral("Grille de pixels\tCtrl+'"));
    placeAt(16);
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(linesShown(16));

    grid->trigger();
    EXPECT_TRUE(Settings::instance().showsPixelGrid());
    EXPECT_TRUE(grid->isChecked());
    // The comma operator places the view first and passes on only the result of linesShown. 8.0 is
    // the 800 % limit itself, which still shows the grid; 7.5 below lies just under it.
    for (double zoom : {16.0, 8.0, 32.0})
        EXPECT_TRUE((placeAt(zoom), linesShown(zoom))) << zoom;
    placeAt(7.5);
    EXPECT_FALSE(linesShown(7.5));

    placeAt(16);
    QTest::keyClick(page, Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_FALSE(Settings::instance().showsPixelGrid());
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(linesShown(16));
    updateLanguage(QStringLiteral("en"));
    EXPECT_EQ(grid->text(), QStringLiteral("Pixel grid\tCtrl+'"));
}

TEST_F(MenusTest, FiltersNeedAnImageLayer)
{
    c().addText(QStringLiteral("t"));
    const int steps = int(c().history().undoStack().size());
    // Works only while the item is enabled: QAction::trigger() does nothing on a disabled one, and
    // no toast would come.
    page->menuBar()->actionsOf(QStringLiteral("filter.flou")).front()->trigger();
    EXPECT_EQ(toastText(), QStringLiteral("Choisissez un calque image."));
    EXPECT_EQ(int(c().history().undoStack().size()), steps);

    QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier); // nothing to repeat yet
    EXPECT_EQ(int(c().history().undoStack().size()), steps);

    c().addImage(pixels(), QStringLiteral("a"));
    page->menuBar()->actionsOf(QStringLiteral("filter.flou")).front()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c().busy; }, 5000));
    EXPECT_TRUE(enabled(page, "edit.repeatFilter"));
    const size_t afterFirst = c().history().undoStack().size();
    QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier);
    // Waits for the new step itself rather than for busy, so a key that started nothing ends in a
    // timeout and not in a pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().history().undoStack().size() == afterFirst + 1; }, 5000));
    EXPECT_EQ(c().lastFilter, QStringLiteral("flou"));
}

TEST_F(MenusTest, ContextMenuEntriesAndTheirStates)
{
    const auto entries = [&] {
        std::unique_ptr<QMenu> menu(buildContextMenu(page->commands(), contextMenuLayout(), page));
        QStringList shown;
        for (QAction *action : menu->actions())
            shown << (action->isSeparator() ? QStringLiteral("—") : (action->isEnabled() ? "+" : "-") + action->text());
        return shown;
    };
    EXPECT_EQ(entries(), (QStringList{"-Couper", "-Copier", "-Coller", "-Effacer", "—", "+Tout sélectionner",
                                      "-Désélectionner", "+Inverser la sélection", "-Recadrer",
                                      "-Contour et remplissage…", "—", "-Dupliquer le calque", "-Supprimer le calque",
                                      "-Premier plan", "-Arrière-plan", "-Fusionner avec le calque inférieur", "—",
                                      "-Rotation 90°", "-Symétrie horizontale",
                                      "-Symétrie horizontale de la sélection", "-Symétrie verticale de la sélection",
                                      "-Centrer le calque", "-Options du calque…"}));
    c().addImage(pixels(), QStringLiteral("a"));
    c().selectAll();
    c().copy();
    for (const QString &entry : entries())
        EXPECT_TRUE(entry == QStringLiteral("—") || entry.startsWith(QLatin1Char('+'))) << entry.toStdString();
}

TEST_F(MenusTest, ContextMenuRunsTheChoiceAfterClosing)
{
    c().addImage(pixels(), QStringLiteral("a"));
    bool menuGoneWhenRun = false;
    // Connected after the image is added, so that change does not count. The flag is written again
    // on each change, so the last one decides.
    QObject::connect(&c(), &EditorController::changed, page, [&] { menuGoneWhenRun = !QApplication::activePopupWidget(); });
    // contextMenu returns only when the menu has closed and the choice has run, which the check
    // right after it relies on. The keystroke therefore has to be queued first, to fire while the
    // menu is open.
    QTimer::singleShot(50, page, [] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Dupliquer le calque"))
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    page->contextMenu(page->mapToGlobal(QPoint(400, 300)));
    EXPECT_EQ(c().doc.layers.size(), 2u);
    EXPECT_TRUE(menuGoneWhenRun);
}

TEST_F(MenusTest, TheHistoryListOpensFromTheEditMenuAndF8)
{
    const std::vector<QAction *> items = page->menuBar()->actionsOf(QStringLiteral("edit.history"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->text(), QStringLiteral("Historique…\tF8"));
    // The menu item and the key must reach the same dialog, whose fake adds one to dialogsShown
    // each time: 1 + 1 = 2. No modal window opens, so the key press can follow at once.
    items.front()->trigger();
    QTest::keyClick(page, Qt::Key_F8);
    EXPECT_EQ(dialogsShown, 2);
}

} // namespace
} // namespace lumetra::test
