// Child program of the process tests: sys_child OUT CODE SLEEP_MS [ARGS...]
// writes every argument it got (its own name first), one per line, to the
// host file OUT, then sleeps SLEEP_MS milliseconds and exits with CODE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 4) return 100;
  if (std::FILE* out = std::fopen(argv[1], "w")) {
    for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
  return std::atoi(argv[2]);
}
