/*
 * Starts a program that lies beside the running executable, with its standard output on a pipe,
 * and collects its lines and exit status. Pid is positive until the child has been waited for and
 * -1 afterwards; Terminate, Kill and the destructor go by that. RunTool reads all the output
 * before it waits, since a child blocked on a full pipe would never exit.
 */
#include "tests/support/ToolProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

extern char** environ;

std::string ToolPath(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

TToolProcess::TToolProcess(const std::string& name, const std::vector<std::string>& arguments) {
  const std::string path = ToolPath(name);
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not change or go away before the spawn.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Both ends close on exec, so a tool started meanwhile holds no copy that would keep another
  // tool's output open; dup2 makes the child's standard output inheritable again.
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  const int failure = posix_spawn(&Pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent kept this write end open, reading would never meet the end of the output.
  close(pipeEnds[1]);
  if (failure != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot start " + path);
  }
  Output = fdopen(pipeEnds[0], "r");
}

TToolProcess::~TToolProcess() {
  if (Pid > 0) Kill();
  if (Output != nullptr) std::fclose(Output);
}

bool TToolProcess::ReadLine(std::string& line) {
  line.clear();
  // An int keeps EOF apart from a byte of 0xFF.
  for (int c; (c = std::fgetc(Output)) != EOF;) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  // A line cut short by a kill was never finished, so it does not count.
  return false;
}

std::vector<std::string> TToolProcess::ReadLines() {
  std::vector<std::string> lines;
  for (std::string line; ReadLine(line);) lines.push_back(line);
  return lines;
}

int TToolProcess::Wait() {
  int status = 0;
  while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
  }
  Pid = -1;
  // Death by SIGKILL, signal 9, gives 137; a plain exit with 2 gives 2.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int TToolProcess::Terminate() {
  if (Pid <= 0) return -1;
  kill(Pid, SIGTERM);
  return Wait();
}

int TToolProcess::Kill() {
  // A pid of -1 would make kill signal every process it may reach.
  if (Pid <= 0) return -1;
  kill(Pid, SIGKILL);
  return Wait();
}

TToolResult RunTool(const std::string& name, const std::vector<std::string>& arguments) {
  TToolProcess tool(name, arguments);
  TToolResult result;
  result.Lines = tool.ReadLines();
  result.ExitCode = tool.Wait();
  return result;
}
