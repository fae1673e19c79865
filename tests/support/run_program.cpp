#include "test_paths.h"
#include "tests/support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pel::test {

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}
}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& env);

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& cwd) {
    return RunProgramFile(PELMORIX_BINARY, args, cwd);
}

ProgramResult RunProgramWithEnv(const std::string& env, const std::vector<std::string>& args,
                                const std::string& cwd) {
    return RunProgramFile(PELMORIX_BINARY, args, cwd, env);
}

ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd) {
    return RunProgramFile(program, args, cwd, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
}

ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& env) {
    static int counter = 0;
    // The pid keeps tests that run at the same time (one process each) from sharing files.
    std::string base = cwd + "/.run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string cmd = "cd " + Quote(cwd) + " && env " + env + " " + Quote(program);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote(base + ".out") + " 2>" + Quote(base + ".err");
    int raw = std::system(cmd.c_str());
    ProgramResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(base + ".out");
    r.err = ReadFile(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

}  // namespace pel::test
