#include <iostream>
#include <string>
#include <vector>

#include "cli/render_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return pexolar::RunRenderCommand(args, std::cout, std::cerr);
}
