// Runs one of the helper programs built next to the test executable as a separate process and
// reads its standard output line by line.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

// The full path of the helper program name, from the folder of the running test executable.
std::string ToolPath(const std::string& name);

class TToolProcess {
public:
  // Starts the tool name with arguments; its standard output comes back through a pipe.
  TToolProcess(const std::string& name, const std::vector<std::string>& arguments);
  // Kills the process if it still runs, so a failing test leaves nothing behind.
  ~TToolProcess();
  TToolProcess(const TToolProcess&) = delete;
  TToolProcess& operator=(const TToolProcess&) = delete;

  // The next line of output without its newline; false at the end of the output.
  bool ReadLine(std::string& line);
  // The rest of the output, one line an entry.
  std::vector<std::string> ReadLines();
  // Waits for the process to end; its exit code, or 128 plus the signal that ended it.
  int Wait();
  // Asks the process to end with SIGTERM and waits for it; as Wait.
  int Terminate();
  // Ends the process with SIGKILL, which it cannot catch, and waits for it; as Wait, so a
  // process that had already ended by itself can be told apart.
  int Kill();

private:
  pid_t Pid = -1;
  std::FILE* Output = nullptr;
};

// Runs the tool to its end: its output lines and exit code.
struct TToolResult {
  std::vector<std::string> Lines;
  int ExitCode = -1;
};
TToolResult RunTool(const std::string& name, const std::vector<std::string>& arguments);
