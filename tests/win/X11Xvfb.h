// A private X server for tests and benchmarks of the X11 back end: starts Xvfb
// on a free display number, waits until it accepts connections and stops it
// again. Header-only, so the benchmark program can use it too.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace qx::test {

class TXvfb {
 public:
  TXvfb() = default;
  ~TXvfb() { Stop(); }
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  static std::string Program() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (access(path, X_OK) == 0) return path;
    return {};
  }

  // Starts the server; false when Xvfb is missing or did not come up.
  bool Start(const std::string& geometry = "1024x768x24") {
    const std::string program = Program();
    if (program.empty()) return false;
    for (int number = 90 + int(getpid() % 200); number < 600; ++number) {
      const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
      if (Launch(program, number, geometry, socket)) return true;
    }
    return false;
  }

  // Starts a program on this server (e.g. a window manager); it is stopped with the server.
  bool Spawn(const std::string& program, const std::string& argument = {}) {
    if (FPid <= 0 || access(program.c_str(), X_OK) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      setenv("DISPLAY", FName.c_str(), 1);
      if (argument.empty()) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      } else {
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    FChildren.push_back(pid);
    return true;
  }

  void Stop() {
    for (pid_t child : FChildren) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    FChildren.clear();
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = -1;
  }

  // ":N"
  const std::string& Name() const { return FName; }
  bool Running() const { return FPid > 0; }

 private:
  bool Launch(const std::string& program, int number, const std::string& geometry, const std::string& socket) {
    const std::string display = ":" + std::to_string(number);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      // The server goes with us, even when we die without stopping it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execl(program.c_str(), program.c_str(), display.c_str(), "-screen", "0", geometry.c_str(), "-nolisten",
            "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The server is up once its socket exists; a server that lost the race for the number exits.
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
      struct stat st{};
      // Another test may have raced us to the number: the lock file names the server that won.
      if (stat(socket.c_str(), &st) == 0 && LockOwner(number) == pid) {
        FPid = pid;
        FName = display;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }

  static pid_t LockOwner(int number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const int fd = open(lock.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    char text[32] = {};
    const ssize_t length = read(fd, text, sizeof(text) - 1);
    close(fd);
    return length > 0 ? pid_t(std::atoi(text)) : -1;
  }

  pid_t FPid = -1;
  std::string FName;
  std::vector<pid_t> FChildren;
};

}  // namespace qx::test
