#pragma once
// `gridlock levels find-all-moves | sort-100 | sort-1000-hard [--data-dir DIR]`: the level
// statistics tools, run over the packaged puzzle catalogue. argv[0] is "levels".

int RunLevelsCommand(int argc, char** argv);
