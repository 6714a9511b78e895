#pragma once
// The command line of cafe-audiogen, callable in-process so tests can drive it.
#include <ostream>
#include <string>
#include <vector>

namespace audiogen {

// Runs the tool with `args` (without the program name). Writes into `defaultOutDir` unless
// --out says otherwise. Returns the exit status: 0 done, 1 a file differs or could not be
// written, 2 bad usage.
int runCli(const std::vector<std::string>& args, const std::string& defaultOutDir,
           std::ostream& out, std::ostream& err);

}  // namespace audiogen
