// The headless front end's entry point.
#pragma once

// Runs the game under the headless harness; never returns.
int headless_main(int argc, char** argv, const char* default_lib);
