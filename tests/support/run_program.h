#pragma once
// Runs the built program as a player or a tool would, capturing its output.

#include <string>
#include <vector>

namespace pel::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs PELMORIX_BINARY with `args` (shell-quoted here) in `cwd`, with SDL's dummy video and
// audio drivers.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& cwd = ".");
// The same for another program (an installed copy, a tool).
ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd = ".");
// The same with `env` (shell words before the program, as `env` takes them: "-u NAME",
// "NAME=VALUE") in place of the dummy drivers.
ProgramResult RunProgramWithEnv(const std::string& env, const std::vector<std::string>& args,
                                const std::string& cwd = ".");
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace pel::test
