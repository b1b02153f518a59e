#pragma once
// lumetra-cli commands. Each command lives in its own file and registers itself with a static
// CommandRegistration. A command throws CliError (or any std::exception) to fail: main prints one
// line naming the problem and exits non-zero.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace lumetra::cli {

class CliError : public std::runtime_error {
public:
    explicit CliError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct Command {
    QString name;
    QString usage; // arguments after the command name
    std::function<int(const QStringList &args)> run;
    // Most commands may draw text and get the bundled fonts before they run; one that rarely
    // does registers them itself when it must, and starts faster.
    bool registersFontsItself = false;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command> &commands();

} // namespace lumetra::cli
