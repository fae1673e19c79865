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
// The same with `setup`, shell text put before the program's command line as it is
// ("ulimit -f 16;", "printf x |"), and `runAs`, a command that runs the program
// ("setpriv ... ", ending with a space), with SDL's dummy drivers.
ProgramResult RunProgramShell(const std::string& setup, const std::string& runAs, const std::vector<std::string>& args,
                              const std::string& cwd = ".");

// The program started in the background (several copies at once, a run to stop later).
class StartedProgram {
public:
    StartedProgram(const std::vector<std::string>& args, const std::string& cwd);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // What it printed so far.
    std::string Err() const;
    // Waits up to `seconds` for standard error to hold `fragment`; false when it never did (or
    // the program ended without it).
    bool WaitForErr(const std::string& fragment, double seconds);
    // Asks it to quit as a window manager would (SIGTERM, which SDL turns into a quit event) and
    // waits; returns its exit status, -1 when it did not end in `seconds` (it is then killed).
    int Stop(double seconds);
    bool Running();
    int Pid() const { return pid_; }

private:
    int pid_ = -1;
    int status_ = -1;
    std::string errFile_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace pel::test
