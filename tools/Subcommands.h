#pragma once

#include "Subcommand.h"

// Every subcommand of nivora-tool, each defined in its own file; main.cpp lists them.
namespace tool {

extern const Subcommand normalizeCommand;
extern const Subcommand isMobileCommand;
extern const Subcommand scrambleCommand;
extern const Subcommand unscrambleCommand;
extern const Subcommand callTimeCommand;
extern const Subcommand durationCommand;
extern const Subcommand recordsCommand;
extern const Subcommand syncCommand;
extern const Subcommand contactsExportCommand;
extern const Subcommand contactsImportCommand;
extern const Subcommand contactsListCommand;
extern const Subcommand promotionPendingCommand;
extern const Subcommand pushLedgerCommand;

}  // namespace tool
