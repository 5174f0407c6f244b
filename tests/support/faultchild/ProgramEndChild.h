#pragma once

/**
 * "end <data folder> <phase>": the program's composition root, with the termination signals taken over as the
 * program takes them, on the given data folder and a position source fed by hand. See ProgramEndChild.cpp.
 */
int runProgramEnd(int argc, char **argv);
