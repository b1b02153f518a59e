#pragma once
// Every command of the editor, defined once: identifier, French and English label, icon, key,
// enabled test and action. The menu bar, the key map and the context menu are built from this one
// table, so a label, a key or an enabled state cannot differ between them. Where the context menu
// words or enables a command differently, it has a row of its own.

#include "ui/theme/editor_icons.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace lumetra {

class CanvasLink;
class EditorController;
class FileFlows;
class PageOperations;

struct EditorCommand {
    QString id;
    QString french;
    QString english;
    std::optional<EditorIcon> icon;
    QKeySequence key;              // empty: no key
    std::function<bool()> enabled; // empty: always enabled
    std::function<void()> action;
    std::function<QString()> changingLabel = {}; // when set, the label it gives replaces the pair
    std::function<bool()> checked = {};          // when set, menus show the item as a tick that is on when it says so
    QKeySequence otherKey = {};                   // a second key some users reach for; menus show key

    QString label() const;
    bool isEnabled() const { return !enabled || enabled(); }
};

struct CommandTargets {
    EditorController &controller;
    FileFlows &files;
    PageOperations &page;
    CanvasLink &canvas;
};

class EditorCommands {
public:
    explicit EditorCommands(const CommandTargets &targets);
    // A table given as it is (tests build views of a table of their own).
    explicit EditorCommands(std::vector<EditorCommand> commands) : m_commands(std::move(commands)) {}

    const std::vector<EditorCommand> &all() const { return m_commands; }
    // The command with that identifier; throws std::out_of_range for an unknown one (a table fault).
    const EditorCommand &at(const QString &id) const;

private:
    std::vector<EditorCommand> m_commands;
};

// The key as menus show it, in the interface language: "Ctrl+Shift+N", "Ctrl+Enter" in English,
// "Ctrl+Maj+N", "Ctrl+Entrée" in French.
QString shortcutText(const QKeySequence &key);

// The identifier of a filter's command.
QString filterCommandId(const QString &key);

} // namespace lumetra
