/*
 * Parses the command line, then runs the program or exits early.
 */
#include "app/app_options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    pel::AppOptions options;
    if (auto exit = pel::ParseCommandLine(argc, argv, options)) return *exit;
    return pel::RunApp(options);
}
