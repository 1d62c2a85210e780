// The signal editor.
#include "shell/shell.h"

int main(int argc, char **argv) { return wavsmith::WavsmithMain(argc, argv); }
