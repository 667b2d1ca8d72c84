#include "CommandLine/SetupCommands.h"

#include <QtCore/QTextStream>

#include <array>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "CommandLine/CommandReport.h"

namespace {

using Command = std::function<int(const QStringList&)>;

struct SetupCommand {
  const char* name;
  Command run;
  // Every option the command reads; any other is refused before it runs.
  std::vector<const char*> options;
};

// In the order of precedence: exactly one command runs even when several are named.
const std::array<SetupCommand, 6> kCommands{{
    {"--verify-payload", &SetupCommands::VerifyPayload, {"--root", "--manifest", "--out"}},
    {"--install-proof", &SetupCommands::InstallProof, {"--project", "--purpose", "--nonce", "--seed", "--out"}},
    {"--sweep-models", &SetupCommands::SweepModels, {"--root", "--dry-run", "--out"}},
    {"--prepare-model", &SetupCommands::PrepareModel, {"--dir", "--out"}},
    {"--uninstall-plan", &SetupCommands::UninstallPlan, {"--out"}},
    {"--uninstall", &SetupCommands::Uninstall, {"--models", "--out"}},
}};

const std::array<const char*, 9> kValueOptions{"--dir",   "--out",   "--root", "--manifest", "--project",
                                               "--purpose", "--nonce", "--seed", "--models"};
const QString kFlag = QStringLiteral("--dry-run");

bool IsCommand(const QString& argument) {
  for (const SetupCommand& command : kCommands) {
    if (argument == QLatin1String(command.name)) return true;
  }
  return false;
}

// The value option `argument` names, alone or joined to its value with "=".
std::optional<QString> ValueOptionOf(const QString& argument) {
  for (const char* name : kValueOptions) {
    const QLatin1String option(name);
    if (argument == option || argument.startsWith(option + QLatin1Char('='))) return QString(option);
  }
  return std::nullopt;
}

void Say(const QString& sentence) { QTextStream(stderr) << QStringLiteral("pelkovox: ") << sentence << Qt::endl; }

bool Takes(const SetupCommand& command, const QString& option) {
  for (const char* name : command.options) {
    if (option == QLatin1String(name)) return true;
  }
  return false;
}

// Whether a command named among the arguments takes the option: only the first of them runs, and
// the options of the others are left unread.
bool TakenByANamedCommand(const QStringList& arguments, const QString& option) {
  for (const SetupCommand& command : kCommands) {
    if (arguments.contains(QLatin1String(command.name)) && Takes(command, option)) return true;
  }
  return false;
}

// Why the arguments cannot be run as `command` (an argument no command takes, an option no named
// command takes, a switch given twice, a command or an option given as a value); empty when they
// can. A value option at the end or joined to nothing has no value: the command then takes its
// default, and the standard error says so.
QString ArgumentProblem(const QStringList& arguments, const SetupCommand& command) {
  QStringList seen;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const std::optional<QString> option = ValueOptionOf(argument);
    const QString name = option.value_or(argument);
    if (!option && !IsCommand(argument) && argument != kFlag) {
      return QStringLiteral("unknown argument \"%1\"; pelkovox --help lists the setup commands and their options")
          .arg(argument);
    }
    if (!IsCommand(argument) && !TakenByANamedCommand(arguments, name)) {
      return QStringLiteral("%2 takes no option \"%1\"; pelkovox --help lists the options of each command")
          .arg(name, QLatin1String(command.name));
    }
    if (seen.contains(name)) return QStringLiteral("\"%1\" is given twice; give it once").arg(name);
    seen.append(name);
    if (option && argument == *option) {
      if (i + 1 < arguments.size()) {
        // A command or an option where a value belongs is a value forgotten, never a path to use.
        const QString& value = arguments[++i];
        if (IsCommand(value) || ValueOptionOf(value) || value == kFlag) {
          return QStringLiteral("\"%1\" stands where the value of \"%2\" belongs; give \"%2\" a value").arg(value, *option);
        }
      } else {
        Say(QStringLiteral("\"%1\" has no value: its default is taken").arg(*option));
      }
    } else if (option && argument == *option + QLatin1Char('=')) {
      Say(QStringLiteral("\"%1\" has no value: its default is taken").arg(*option));
    }
  }
  // The model folders are kept or removed ("ask", the kinds' own word, keeps them). A choice the
  // command does not know would keep them silently.
  const std::optional<QString> models = SetupCommands::Arg(arguments, QStringLiteral("--models"));
  if (models && !QStringList{QStringLiteral("keep"), QStringLiteral("remove"), QStringLiteral("ask")}.contains(*models)) {
    return QStringLiteral("--models %1: the choice is keep or remove; nothing was run").arg(*models);
  }
  return {};
}

}  // namespace

std::optional<QString> SetupCommands::Arg(const QStringList& arguments, const QString& name) {
  const qsizetype at = arguments.indexOf(name);
  std::optional<QString> value;
  if (at >= 0 && at + 1 < arguments.size()) {
    value = arguments[at + 1];
  } else {
    const QString joined = name + QLatin1Char('=');
    for (const QString& argument : arguments) {
      if (argument.startsWith(joined)) {
        value = argument.mid(joined.size());
        break;
      }
    }
  }
  return value && !value->isEmpty() ? value : std::nullopt;
}

std::optional<int> SetupCommands::TryRun(const QStringList& arguments) {
  for (const SetupCommand& command : kCommands) {
    if (!arguments.contains(QLatin1String(command.name))) continue;
    if (const QString problem = ArgumentProblem(arguments, command); !problem.isEmpty()) {
      Say(problem);
      return 2;
    }
    try {
      CommandReport::TakeFailure();
      const int code = command.run(arguments);
      // A report that did not reach its file is a failed command, whatever it did.
      if (const QString lost = CommandReport::TakeFailure(); !lost.isEmpty()) {
        Say(QStringLiteral("%1: %2").arg(QLatin1String(command.name), lost));
        return 1;
      }
      return code;
    } catch (const std::exception& failure) {
      Say(QStringLiteral("%1 не доведена до конца: %2").arg(QLatin1String(command.name), QString::fromUtf8(failure.what())));
      return 1;
    }
  }
  return std::nullopt;
}
