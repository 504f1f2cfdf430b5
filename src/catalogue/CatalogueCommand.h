#pragma once
// gridlock catalogue generate --out FILE [--seed N] [--threads N] [--pool FILE]
// gridlock catalogue check FILE
// argv[0] is the subcommand's own name.
int RunCatalogueCommand(int argc, char** argv);
