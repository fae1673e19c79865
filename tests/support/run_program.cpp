/*
 * Runs the program in two ways. The RunProgram functions all end in RunCommand, which builds a
 * shell command line, blocks until it ends and reads the output back from temporary files.
 * StartedProgram forks and execs without a shell, so pid_ is the program itself and can be
 * signalled. Its methods learn of the program's end through Running, which reaps it and keeps the
 * exit status for later calls.
 */
#include "test_paths.h"
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace pel::test {

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, so that one
// is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}
}  // namespace

// A file that cannot be opened reads as an empty string, just like an empty file.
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

// Declared here because the header lacks this overload and the functions below call it before its
// definition.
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

namespace {
// Runs `program` with `args` in `cwd`, `before` (shell text) ahead of it on its command line.
ProgramResult RunCommand(const std::string& before, const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd) {
    static int counter = 0;
    // The pid keeps tests that run at the same time (one process each) from sharing files.
    std::string base = cwd + "/.run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string cmd = "cd " + Quote(cwd) + " && " + before + Quote(program);
    for (auto& a : args) cmd += " " + Quote(a);
    // The redirections come last, so with `before` text such as "printf x |" they apply to the
    // program and not to the setup command.
    cmd += " >" + Quote(base + ".out") + " 2>" + Quote(base + ".err");
    int raw = std::system(cmd.c_str());
    ProgramResult r;
    // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 means
    // there was no normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(base + ".out");
    r.err = ReadFile(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}
}  // namespace

ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& env) {
    return RunCommand("env " + env + " ", program, args, cwd);
}

ProgramResult RunProgramShell(const std::string& setup, const std::string& runAs, const std::vector<std::string>& args,
                              const std::string& cwd) {
    return RunCommand(setup + " env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + runAs, PELMORIX_BINARY, args, cwd);
}


namespace {
int counterForStarts = 0;
}

StartedProgram::StartedProgram(const std::vector<std::string>& args, const std::string& cwd) {
    errFile_ = cwd + "/.started-" + std::to_string(::getpid()) + "-" + std::to_string(counterForStarts++) + ".err";
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> argv{PELMORIX_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    // Inherited driver settings are left out, as a second entry of the same name would make it
    // unclear which one the program reads.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0 && std::string_view(*e).rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> rawArgs, rawEnv;
    // These pointers refer to the strings in argv and env, so both vectors must be complete by now
    // and outlive the exec.
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    for (auto& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    // Opened before the fork, so a relative path is resolved in the parent's directory and not
    // after the child's chdir. Close-on-exec drops these descriptors in the program, while the
    // dup2 copies on 0, 1 and 2 stay open.
    const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ == 0) {
        // A failed open or chdir shows up as exit status 127, as a failed exec does.
        if (err < 0 || null < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        ::execve(rawArgs[0], rawArgs.data(), rawEnv.data());
        ::_exit(127);
    }
    if (err >= 0) ::close(err);
    if (null >= 0) ::close(null);
}

StartedProgram::~StartedProgram() {
    if (Running()) Stop(30.0);
    std::remove(errFile_.c_str());
}

std::string StartedProgram::Err() const { return ReadFile(errFile_); }

bool StartedProgram::Running() {
    // A status of 0 or more means the program was already reaped; waiting for that pid again would
    // fail or hit another process. A failed fork leaves pid_ at -1 and counts as not running.
    if (pid_ <= 0 || status_ >= 0) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        // Exit code 3 is stored as 3, and an end by SIGTERM (15) as 128 + 15 = 143.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        return false;
    }
    return true;
}

bool StartedProgram::WaitForErr(const std::string& fragment, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (Err().find(fragment) != std::string::npos) return true;
        // The program may write the fragment and end between the two checks, so the file is read
        // once more after its end.
        if (!Running()) return Err().find(fragment) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int StartedProgram::Stop(double seconds) {
    if (Running()) ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            status_ = -1;
            // Clearing the pid keeps the destructor from signalling a process that has been
            // reaped.
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

}  // namespace pel::test
